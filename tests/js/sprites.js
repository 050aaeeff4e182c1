// cc.Sprite, cc.SpriteBatchNode, cc.SpriteFrame, cc.SpriteFrameCache and
// cc.AtlasNode. sheet.plist holds three frames of sheet.png (64 x 32):
//   red.png    {0, 0, 16, 16}, offset (0, 0), untrimmed 16 x 16
//   green.png  {16, 0, 16, 24} stored turned, offset (2, -1), untrimmed 20 x 26
//   7          {40, 0, 12, 12}, offset (-1, 1), untrimmed 14 x 14
// other.png is 8 x 8.

var cache = cc.SpriteFrameCache.getInstance();

function rectText(r) { return [r.x, r.y, r.width, r.height].join(); }
function pointText(p) { return p.x + "," + p.y; }
function sizeText(s) { return s.width + "x" + s.height; }
function rect(x, y, w, h) { return {x: x, y: y, width: w, height: h}; }
// The texture cache's one texture of a file, as scripts reach it.
function texture(file) { return cc.Sprite.create(file).getTexture(); }

function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}

// The script's own methods of a prototype, by name.
function ownMethods(proto) {
    return Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && n !== "__nativeObj";
    });
}

var SHEET = {
    "red.png": {rect: "0,0,16,16", rotated: false, offset: "0,0", size: "16x16"},
    "green.png": {rect: "16,0,16,24", rotated: true, offset: "2,-1", size: "20x26"},
    "7": {rect: "40,0,12,12", rotated: false, offset: "-1,1", size: "14x14"},
};

function expectSheetFrames(how) {
    Object.keys(SHEET).forEach(function (name) {
        var want = SHEET[name];
        var frame = cache.getSpriteFrame(name);
        assert(frame instanceof cc.SpriteFrame, how + ": " + name);
        assertEq(rectText(frame.getRect()), want.rect, how + ": rect of " + name);
        assertEq(rectText(frame.getRectInPixels()), want.rect, how + ": pixels of " + name);
        assertEq(frame.isRotated(), want.rotated, how + ": rotation of " + name);
        assertEq(pointText(frame.getOffset()), want.offset, how + ": offset of " + name);
        assertEq(sizeText(frame.getOriginalSize()), want.size, how + ": size of " + name);
        assert(frame.getTexture() instanceof cc.Texture2D, how + ": texture of " + name);
    });
}

test("classes, parents, extend and method counts", function () {
    assert(new cc.Sprite() instanceof cc.Node);
    assert(new cc.SpriteBatchNode() instanceof cc.Node);
    assert(new cc.AtlasNode() instanceof cc.Node);
    assertEq(Object.getPrototypeOf(cc.SpriteFrame.prototype), Object.prototype);
    assertEq(Object.getPrototypeOf(cc.SpriteFrameCache.prototype), Object.prototype);
    ["Sprite", "SpriteBatchNode", "SpriteFrame"].forEach(function (name) {
        assertEq(cc[name].extend, cc.Class.extend, name);
        assert(cc[name].prototype.hasOwnProperty("ctor"), name + " has a ctor");
    });
    assertEq(cc.AtlasNode.extend, undefined);
    assert(!cc.AtlasNode.prototype.hasOwnProperty("ctor"), "AtlasNode's ctor is Node's");
    assertEq(cc.SpriteFrameCache.extend, undefined);
    // Own methods: the class's table, "ctor", and what the manual
    // registration adds (initWithPolygon, setPolygonInfo and textureLoaded;
    // getDescendants; retain and release).
    var counts = [
        [cc.Sprite, 33 + 3], [cc.SpriteBatchNode, 20 + 1], [cc.SpriteFrame, 20 + 2],
        [cc.SpriteFrameCache, 12], [cc.AtlasNode, 11],
    ];
    counts.forEach(function (c) { assertEq(ownMethods(c[0].prototype).length, c[1], c[0].name); });
    var statics = function (ctor) {
        return Object.getOwnPropertyNames(ctor).filter(function (n) {
            return typeof ctor[n] === "function" && n !== "extend";
        }).sort().join();
    };
    assertEq(statics(cc.Sprite), "create", "only the hand-written create");
    assertEq(statics(cc.SpriteBatchNode), "create,createWithTexture");
    assertEq(statics(cc.SpriteFrame), "create,createWithTexture");
    assertEq(statics(cc.SpriteFrameCache), "destroyInstance,getInstance");
    assertEq(statics(cc.AtlasNode), "create");
    var lengths = [
        [cc.Sprite.create, 0], [cc.Sprite.prototype.textureLoaded, 0], [cc.Sprite.prototype.initWithTexture, 1],
        [cc.Sprite.prototype.setTextureRect, 1], [cc.Sprite.prototype.setDisplayFrameWithAnimationName, 2],
        [cc.SpriteBatchNode.create, 1], [cc.SpriteBatchNode.prototype.initWithTexture, 1],
        [cc.SpriteBatchNode.prototype.addSpriteWithoutQuad, 3], [cc.SpriteBatchNode.prototype.getDescendants, 0],
        [cc.SpriteFrame.create, 2], [cc.SpriteFrame.prototype.initWithTexture, 2],
        [cc.SpriteFrameCache.prototype.addSpriteFrames, 1], [cc.AtlasNode.create, 4],
        [cc.AtlasNode.prototype.initWithTileFile, 4],
    ];
    lengths.forEach(function (c, i) { assertEq(c[0].length, c[1], "length " + i); });
});

test("sprites made with new and initialised from files", function () {
    var seen = null;
    cc.Sprite.prototype._ctor = function (file) { seen = file; };
    try {
        var sprite = new cc.Sprite("sheet.png");
        assertEq(seen, "sheet.png", "new passes its arguments to _ctor only");
        assertEq(sprite.getTexture(), null, "no initialiser ran");
        assertEq(sprite.textureLoaded(), false);
        assertEq(sprite.initWithFile("sheet.png"), true);
        assertEq(rectText(sprite.getTextureRect()), "0,0,64,32");
        assertEq(sprite.textureLoaded(), true);
        assertEq(sprite.initWithFile("sheet.png", rect(16, 0, 8, 8)), true);
        assertEq(rectText(sprite.getTextureRect()), "16,0,8,8");
        assertEq(sprite.initWithFile("missing.png"), false);
    } finally {
        delete cc.Sprite.prototype._ctor;
    }
    var Sub = cc.Sprite.extend({ ctor: function () { this._super(); this.made = true; } });
    var sub = new Sub();
    assert(sub.made && sub instanceof cc.Sprite);
    assertEq(sub.initWithFile("other.png"), true);
    assertEq(sizeText(sub.getContentSize()), "8x8");
    expectMessages([
        [function () { sprite.initWithFile("sheet.png", 5); }, "js_cocos2dx_Sprite_initWithFile : wrong number of arguments"],
        [function () { sprite.initWithFile(); }, "js_cocos2dx_Sprite_initWithFile : wrong number of arguments"],
    ]);
});

test("cc.Sprite.create and textureLoaded", function () {
    var plain = cc.Sprite.create();
    assert(plain instanceof cc.Sprite);
    assertEq(plain.textureLoaded(), false);
    var whole = cc.Sprite.create("sheet.png");
    assertEq(rectText(whole.getTextureRect()), "0,0,64,32");
    assertEq(whole.textureLoaded(), true);
    assertEq(whole.textureLoaded(1, 2), true, "arguments are ignored");
    assertEq(rectText(cc.Sprite.create("sheet.png", rect(0, 0, 16, 16)).getTextureRect()), "0,0,16,16");
    assertEq(cc.Sprite.create("missing.png"), null);
    assertEq(cc.Sprite.create("missing.png", rect(0, 0, 1, 1)), null);
    var wrong = "js_cocos2dx_Sprite_create : wrong number of arguments";
    expectMessages([
        [function () { cc.Sprite.create("sheet.png", rect(0, 0, 1, 1), true); }, wrong],
        [function () { cc.Sprite.create(undefined); }, wrong],
        [function () { cc.Sprite.create("sheet.png", 5); }, wrong],
        [function () { cc.Sprite.prototype.textureLoaded.call({}); }, "Invalid Native Object"],
        [function () { cc.Sprite.prototype.textureLoaded.call(new cc.Node()); }, "Invalid Native Object"],
    ]);
});

test("a sheet from its file, by name, and from its text", function () {
    cache.removeSpriteFrames();
    assertEq(cache.isSpriteFramesWithFileLoaded("sheet.plist"), false);
    cache.addSpriteFrames("sheet.plist");
    assertEq(cache.isSpriteFramesWithFileLoaded("sheet.plist"), true);
    expectSheetFrames("file");
    assert(cache.getSpriteFrame(7) === cache.getSpriteFrame("7"), "a number is its decimal text");
    assertEq(cache.getSpriteFrame("none.png"), null);

    // A sprite from a frame name shows that frame.
    var sprite = new cc.Sprite();
    assertEq(sprite.initWithSpriteFrameName("green.png"), true);
    assertEq(rectText(sprite.getTextureRect()), "16,0,16,24");
    assertEq(sprite.isTextureRectRotated(), true);
    assertEq(sizeText(sprite.getContentSize()), "20x26");
    assertEq(pointText(sprite.getOffsetPosition()), "4,0", "the offset from the centre of the untrimmed size");
    assert(sprite.getSpriteFrame() === cache.getSpriteFrame("green.png"));
    assert(sprite.isFrameDisplayed(cache.getSpriteFrame("green.png")));
    assert(!sprite.isFrameDisplayed(cache.getSpriteFrame("red.png")));
    assertEq(sprite.isFrameDisplayed(null), false);
    assertEq(new cc.Sprite().initWithSpriteFrameName("none.png"), false);

    var text = cc.FileUtils.getInstance().getStringFromFile("sheet.plist");
    cache.removeSpriteFramesFromFileContent(text);
    assertEq(cache.getSpriteFrame("red.png"), null);
    assertEq(cache.isSpriteFramesWithFileLoaded("sheet.plist"), false);
    cache.addSpriteFramesWithFileContent(text, texture("sheet.png"));
    expectSheetFrames("text");
    cache.removeSpriteFrameByName("red.png");
    assertEq(cache.getSpriteFrame("red.png"), null);
    cache.removeSpriteFramesFromTexture(sprite.getTexture());
    assertEq(cache.getSpriteFrame(7), null);
    assert(cache.getSpriteFrame("green.png") === null, "the sprite's frame left the cache");
    assertEq(rectText(sprite.getSpriteFrame().getRect()), "16,0,16,24", "but lives with the sprite");
    cache.addSpriteFrames("sheet.plist", texture("other.png"));
    assert(cache.getSpriteFrame("red.png").getTexture() === texture("other.png"), "the texture given");
    cache.removeUnusedSpriteFrames();
    assertEq(cache.getSpriteFrame("red.png"), null, "used by nothing but the cache");
    assertEq(cache.init(), true);
});

test("addSpriteFrames and addSpriteFrame by value kind", function () {
    cache.removeSpriteFrames();
    cache.addSpriteFrames("sheet.plist", 5);  // the texture file "5", which does not load
    assertEq(cache.getSpriteFrame("red.png"), null, "a number is a texture file name");
    cache.addSpriteFrames("sheet.plist", null);
    assertEq(cache.getSpriteFrame("red.png"), null, "a null texture adds no frames");
    cache.addSpriteFrames("sheet.plist", "other.png");
    assert(cache.getSpriteFrame("red.png").getTexture() === texture("other.png"));

    var frame = cc.SpriteFrame.create("other.png", rect(0, 0, 4, 4));
    cache.addSpriteFrame(frame, "mine");
    assert(cache.getSpriteFrame("mine") === frame);
    cache.addSpriteFrame(null, "none");
    assertEq(cache.getSpriteFrame("none"), null, "a null frame is refused");
    cache.addSpriteFrame(frame, 12);
    assert(cache.getSpriteFrame(12) === frame);
    var withFile = "js_cocos2dx_SpriteFrameCache_addSpriteFramesWithFile : wrong number of arguments";
    expectMessages([
        [function () { cache.addSpriteFrames("sheet.plist", undefined); }, withFile],
        [function () { cache.addSpriteFrames("sheet.plist", true); }, withFile],
        [function () { cache.addSpriteFrames(); }, withFile],
        [function () { cache.addSpriteFrames(undefined); }, withFile],
        [function () { cache.addSpriteFrames("sheet.plist", {}); }, "Invalid Native Object"],
        [function () { cache.addSpriteFrame(5, "x"); }, "js_cocos2dx_SpriteFrameCache_addSpriteFrame : Error processing arguments"],
        [function () { cache.addSpriteFrame(frame); },
         "js_cocos2dx_SpriteFrameCache_addSpriteFrame : wrong number of arguments: 1, was expecting 2"],
        [function () { cache.getSpriteFrame(); },
         "js_cocos2dx_SpriteFrameCache_getSpriteFrameByName : wrong number of arguments: 0, was expecting 1"],
        [function () { cache.getSpriteFrame(undefined); },
         "js_cocos2dx_SpriteFrameCache_getSpriteFrameByName : Error processing arguments"],
        [function () { cache.removeSpriteFramesFromTexture(5); },
         "js_cocos2dx_SpriteFrameCache_removeSpriteFramesFromTexture : Error processing arguments"],
        [function () { cc.SpriteFrameCache.getInstance(1); }, "js_cocos2dx_SpriteFrameCache_getInstance : wrong number of arguments"],
    ]);
    cache.removeSpriteFramesFromTexture(null);
    cache.removeSpriteFrames();
});

test("setSpriteFrame and setTexture by value kind", function () {
    cache.addSpriteFrames("sheet.plist");
    var sprite = cc.Sprite.create("sheet.png");
    var red = cache.getSpriteFrame("red.png");
    var forms = [
        // [call, texture rectangle after it]
        [function () { sprite.setSpriteFrame(red); }, "0,0,16,16"],
        [function () { sprite.setSpriteFrame("green.png"); }, "16,0,16,24"],
        [function () { sprite.setSpriteFrame(7); }, "40,0,12,12"],
        [function () { sprite.setSpriteFrame(null); }, "40,0,12,12"],
        [function () { sprite.setSpriteFrame("none.png"); }, "40,0,12,12"],
        [function () { sprite.setTexture("other.png"); }, "0,0,8,8"],
        [function () { sprite.setTexture(texture("sheet.png")); }, "0,0,8,8"],
        [function () { sprite.setTexture(null); }, "0,0,8,8"],
        [function () { sprite.setTexture(5); }, "0,0,0,0"],
    ];
    forms.forEach(function (f, i) {
        f[0]();
        assertEq(rectText(sprite.getTextureRect()), f[1], "form " + i);
    });
    assertEq(sprite.getTexture(), null, "the file \"5\" does not load");
    assertEq(sprite.textureLoaded(), false);
    sprite.setTexture(texture("other.png"));
    assertEq(sprite.textureLoaded(), true);
    expectMessages([
        [function () { sprite.setSpriteFrame(undefined); }, "js_cocos2dx_Sprite_setSpriteFrame : wrong number of arguments"],
        [function () { sprite.setSpriteFrame(true); }, "js_cocos2dx_Sprite_setSpriteFrame : wrong number of arguments"],
        [function () { sprite.setSpriteFrame(); }, "js_cocos2dx_Sprite_setSpriteFrame : wrong number of arguments"],
        [function () { sprite.setSpriteFrame(new cc.Node()); }, "js_cocos2dx_Sprite_setSpriteFrame : wrong number of arguments"],
        [function () { sprite.setSpriteFrame({}); }, "Invalid Native Object"],
        [function () { sprite.setTexture(undefined); }, "js_cocos2dx_Sprite_setTexture : wrong number of arguments"],
        [function () { sprite.setTexture(false); }, "js_cocos2dx_Sprite_setTexture : wrong number of arguments"],
        [function () { sprite.setTexture({}); }, "Invalid Native Object"],
        [function () { cc.Sprite.prototype.setTexture.call({}, null); }, "js_cocos2dx_Sprite_setTexture : Invalid Native Object"],
    ]);
    cache.removeSpriteFrames();
});

test("initWithTexture, setTextureRect, flips and blend function", function () {
    var sheet = texture("sheet.png");
    var sprite = new cc.Sprite();
    var forms = [
        // [call, rectangle, rotated]
        [function () { return sprite.initWithTexture(sheet); }, "0,0,64,32", false],
        [function () { return sprite.initWithTexture(sheet, rect(1, 2, 3, 4)); }, "1,2,3,4", false],
        [function () { return sprite.initWithTexture(sheet, rect(1, 2, 3, 4), "yes"); }, "1,2,3,4", true],
        [function () { return sprite.initWithTexture(null); }, "0,0,0,0", false],
        [function () { return sprite.initWithTexture(null, rect(0, 0, 5, 5), 1); }, "0,0,5,5", true],
    ];
    forms.forEach(function (f, i) {
        assertEq(f[0](), true, "form " + i);
        assertEq(rectText(sprite.getTextureRect()), f[1], "rect of form " + i);
        assertEq(sprite.isTextureRectRotated(), f[2], "rotation of form " + i);
    });
    assertEq(sprite.getTexture(), null);
    sprite.setTextureRect(rect(0, 0, 10, 20), 0, {width: 30, height: 40});
    assertEq(sprite.isTextureRectRotated(), false);
    assertEq(sizeText(sprite.getContentSize()), "30x40");
    assertEq(pointText(sprite.getOffsetPosition()), "10,10");
    sprite.setTextureRect(rect(0, 0, 6, 6));
    assertEq(sizeText(sprite.getContentSize()), "6x6");
    sprite.setVertexRect(rect(0, 0, 2, 2));
    assertEq(rectText(sprite.getTextureRect()), "0,0,2,2");

    sprite.setFlippedX(1);
    sprite.setFlippedY(0);
    assertEq(sprite.isFlippedX(), true);
    assertEq(sprite.isFlippedY(), false);
    sprite.setRotationSkewX(30);
    sprite.setRotationSkewY("40");
    assertEq(sprite.getRotationX() + "," + sprite.getRotationY(), "30,40");
    sprite.setBlendFunc({src: 770, dst: 771});
    assertEq(JSON.stringify(sprite.getBlendFunc()), '{"src":770,"dst":771}');
    sprite.setDirty(1);
    assertEq(sprite.isDirty(), true);
    sprite.removeAllChildrenWithCleanup(true);
    sprite.setDisplayFrameWithAnimationName("walk", 0);  // no such animation: nothing happens
    expectMessages([
        [function () { sprite.initWithTexture(sheet, 5); }, "js_cocos2dx_Sprite_initWithTexture : wrong number of arguments"],
        [function () { sprite.initWithTexture(5); }, "js_cocos2dx_Sprite_initWithTexture : wrong number of arguments"],
        [function () { sprite.initWithTexture({}); }, "Invalid Native Object"],
        [function () { sprite.setTextureRect(rect(0, 0, 1, 1), true); }, "js_cocos2dx_Sprite_setTextureRect : wrong number of arguments"],
        [function () { sprite.setTextureRect(5); }, "js_cocos2dx_Sprite_setTextureRect : wrong number of arguments"],
        [function () { sprite.setAtlasIndex("x"); }, "js_cocos2dx_Sprite_setAtlasIndex : Error processing arguments"],
        [function () { sprite.getAtlasIndex(1); }, "js_cocos2dx_Sprite_getAtlasIndex : wrong number of arguments: 1, was expecting 0"],
        [function () { sprite.setDisplayFrameWithAnimationName("walk"); },
         "js_cocos2dx_Sprite_setDisplayFrameWithAnimationName : wrong number of arguments: 1, was expecting 2"],
        [function () { sprite.setDisplayFrameWithAnimationName("walk", "x"); },
         "js_cocos2dx_Sprite_setDisplayFrameWithAnimationName : Error processing arguments"],
        [function () { sprite.setBlendFunc(5); }, "js_cocos2dx_Sprite_setBlendFunc : Error processing arguments"],
        [function () { sprite.setBatchNode(5); }, "js_cocos2dx_Sprite_setBatchNode : Error processing arguments"],
        [function () { sprite.isFrameDisplayed({}); }, "Invalid Native Object"],
        [function () { cc.Sprite.prototype.getTextureRect.call(new cc.Node()); }, "js_cocos2dx_Sprite_getTextureRect : Invalid Native Object"],
    ]);
});

test("texture atlases are never script objects", function () {
    var batch = cc.SpriteBatchNode.create("sheet.png");
    var sprite = cc.Sprite.create("sheet.png");
    batch.addChild(sprite);
    var atlas = cc.AtlasNode.create("sheet.png", 16, 16, 4);
    var holders = [["Sprite", sprite], ["SpriteBatchNode", batch], ["AtlasNode", atlas]];
    holders.forEach(function (h) {
        assertEq(h[1].getTextureAtlas(), null, h[0] + " with an atlas");
        expectMessages([
            [function () { h[1].setTextureAtlas({}); }, "Invalid Native Object"],
            [function () { h[1].setTextureAtlas(new cc.Node()); }, "js_cocos2dx_" + h[0] + "_setTextureAtlas : Error processing arguments"],
            [function () { h[1].setTextureAtlas(); },
             "js_cocos2dx_" + h[0] + "_setTextureAtlas : wrong number of arguments: 0, was expecting 1"],
        ]);
    });
    // Cleared atlases: every later operation treats them as none.
    holders.forEach(function (h) { h[1].setTextureAtlas(null); });
    var more = cc.Sprite.create("sheet.png");
    batch.addChild(more);
    batch.appendChild(cc.Sprite.create("sheet.png"));
    batch.insertQuadFromSprite(cc.Sprite.create("sheet.png"), 0);
    batch.removeChild(sprite, true);
    batch.removeChildAtIndex(0, true);
    batch.increaseAtlasCapacity();
    batch.setTexture(texture("sheet.png"));
    batch.visit();
    more.setPosition(3, 4);
    atlas.updateAtlasValues();
    atlas.setQuadsToDraw(1);
    assertEq(atlas.getQuadsToDraw(), 0, "no atlas, no quads");
    atlas.setTexture(texture("other.png"));
    assertEq(atlas.getTexture(), null);
});

test("batch nodes: forms, counts and null textures", function () {
    var batch = cc.SpriteBatchNode.create("sheet.png");
    assert(batch instanceof cc.SpriteBatchNode);
    assert(batch.getTexture() === texture("sheet.png"));
    assert(cc.SpriteBatchNode.create("sheet.png", 5) instanceof cc.SpriteBatchNode);
    assertEq(cc.SpriteBatchNode.create("missing.png"), null);
    var blank = cc.SpriteBatchNode.createWithTexture(null);
    assert(blank instanceof cc.SpriteBatchNode);
    assertEq(blank.getTexture(), null);
    assertEq(cc.SpriteBatchNode.createWithTexture(null, 3).getTexture(), null);
    var made = new cc.SpriteBatchNode();
    assertEq(made.initWithTexture(null), true);
    assertEq(made.initWithTexture(null, 2), true);
    assertEq(made.initWithFile("sheet.png"), true);
    assertEq(made.initWithFile("sheet.png", "4"), true);
    assertEq(made.initWithFile("missing.png"), false);
    assertEq(made.getTextureAtlas(), null, "an initialised batch node's atlas");
    blank.addChild(cc.Sprite.create());
    assertEq(blank.getChildrenCount(), 1, "a sprite of no texture joins a batch node of none");
    blank.visit();
    batch.setBlendFunc({src: 1, dst: 0});
    assertEq(JSON.stringify(batch.getBlendFunc()), '{"src":1,"dst":0}');
    var sheet = texture("sheet.png");
    expectMessages([
        [function () { cc.SpriteBatchNode.create("sheet.png", 1, 2); }, "js_cocos2dx_SpriteBatchNode_create : wrong number of arguments"],
        [function () { cc.SpriteBatchNode.create(); }, "js_cocos2dx_SpriteBatchNode_create : wrong number of arguments"],
        [function () { cc.SpriteBatchNode.create(undefined); }, "js_cocos2dx_SpriteBatchNode_create : Error processing arguments"],
        [function () { made.initWithFile("sheet.png", 1, 2); },
         "js_cocos2dx_SpriteBatchNode_initWithFile : wrong number of arguments: 3, was expecting 1"],
        [function () { made.initWithFile("sheet.png", "x"); }, "js_cocos2dx_SpriteBatchNode_initWithFile : Error processing arguments"],
        [function () { made.initWithTexture(); },
         "js_cocos2dx_SpriteBatchNode_initWithTexture : wrong number of arguments: 0, was expecting 1"],
        [function () { made.initWithTexture(sheet, "x"); }, "js_cocos2dx_SpriteBatchNode_initWithTexture : Error processing arguments"],
        [function () { cc.SpriteBatchNode.createWithTexture(5); },
         "js_cocos2dx_SpriteBatchNode_createWithTexture : Error processing arguments"],
        [function () { cc.SpriteBatchNode.createWithTexture({}); }, "Invalid Native Object"],
        [function () { cc.SpriteBatchNode.createWithTexture(sheet, 1, 2); },
         "js_cocos2dx_SpriteBatchNode_createWithTexture : wrong number of arguments"],
        [function () { batch.removeChildAtIndex("x", true); },
         "js_cocos2dx_SpriteBatchNode_removeChildAtIndex : Error processing arguments"],
        [function () { batch.appendChild(5); }, "js_cocos2dx_SpriteBatchNode_appendChild : Error processing arguments"],
        [function () { batch.appendChild(new cc.Node()); }, "js_cocos2dx_SpriteBatchNode_appendChild : Error processing arguments"],
        [function () { batch.addSpriteWithoutQuad(cc.Sprite.create(), 0); },
         "js_cocos2dx_SpriteBatchNode_addSpriteWithoutQuad : wrong number of arguments: 2, was expecting 3"],
        [function () { batch.setTexture(5); }, "js_cocos2dx_SpriteBatchNode_setTexture : Error processing arguments"],
        [function () { cc.SpriteBatchNode.prototype.getTexture.call(new cc.Sprite()); },
         "js_cocos2dx_SpriteBatchNode_getTexture : Invalid Native Object"],
    ]);
});

test("batch nodes: atlas indexes and descendants", function () {
    var batch = cc.SpriteBatchNode.create("sheet.png");
    var descendants = function () { return batch.getDescendants().map(function (s) { return s.tag; }).join(); };
    assert(Array.isArray(batch.getDescendants()));
    assertEq(batch.getDescendants().length, 0, "empty");
    function make(tag) {
        var s = cc.Sprite.create("sheet.png");
        s.tag = tag;
        return s;
    }
    var a = make("a"), b = make("b"), c = make("c"), d = make("d");
    batch.addChild(a, 1);
    batch.addChild(b, -1);
    batch.addChild(c, 2);
    assertEq(descendants(), "a,b,c", "in the order added");
    forceGC();  // the sprites' objects move; their pairings follow
    assert(batch.getDescendants()[0] === a, "the sprites' own objects");
    batch.visit();
    assertEq(descendants(), "b,a,c", "in drawing order after a visit");
    assertEq([b, a, c].map(function (s) { return s.getAtlasIndex(); }).join(), "0,1,2");
    assertEq(a.getBatchNode(), batch);
    assertEq(a.getTextureAtlas(), null);
    a.addChild(d, -1);
    batch.visit();
    assertEq(descendants(), "b,d,a,c", "a sprite's children join the atlas");
    assertEq(batch.lowestAtlasIndexInChild(a), 1);
    assertEq(batch.highestAtlasIndexInChild(a), 2);
    assertEq(batch.atlasIndexForChild(c, 2), 3);
    assertEq(batch.lowestAtlasIndexInChild(null), -1);
    assertEq(batch.rebuildIndexInOrder(a, 1), 3);

    batch.removeSpriteFromAtlas(b);
    assertEq(descendants(), "d,a,c");
    assertEq(b.getBatchNode(), null);
    var e = make("e");
    batch.appendChild(e);
    assertEq(descendants(), "d,a,c,e");
    assertEq(e.getParent(), null, "appended to the atlas only");
    var f = make("f");
    batch.insertQuadFromSprite(f, 0);
    assertEq(f.getAtlasIndex(), 0);
    var g = make("g");
    assert(batch.addSpriteWithoutQuad(g, 1, 7) === batch, "returns the batch node");
    assertEq(g.getTag(), 7);

    // Indexes out of range change nothing.
    var count = batch.getChildrenCount();
    batch.removeChildAtIndex(100, true);
    batch.removeChildAtIndex(-1, true);
    batch.insertQuadFromSprite(make("h"), 100);
    a.setAtlasIndex(1000);
    assertEq(batch.getChildrenCount(), count);
    batch.appendChild(null);
    batch.removeSpriteFromAtlas(null);
    batch.reorderBatch(true);
    batch.increaseAtlasCapacity();
    batch.removeChildAtIndex(0, "any value");
    assertEq(batch.getChildrenCount(), count - 1);
    batch.removeAllChildren();
    assertEq(batch.getDescendants().length, 0, "emptied again");
    expectMessages([
        [function () { batch.getDescendants(1); },
         "js_cocos2dx_SpriteBatchNode_getDescendants : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.SpriteBatchNode.prototype.getDescendants.call({}); },
         "js_cocos2dx_SpriteBatchNode_getDescendants : Invalid Native Object"],
    ]);
});

test("sprite frames", function () {
    var frame = cc.SpriteFrame.create("sheet.png", rect(16, 0, 16, 24), true, {x: 2, y: -1}, {width: 20, height: 26});
    assertEq(frame.isRotated(), true);
    assertEq(pointText(frame.getOffsetInPixels()), "2,-1");
    assertEq(sizeText(frame.getOriginalSizeInPixels()), "20x26");
    assert(frame.getTexture() === texture("sheet.png"), "the file through the texture cache");
    var copy = frame.clone();
    assert(copy instanceof cc.SpriteFrame && copy !== frame);
    assertEq(rectText(copy.getRect()), "16,0,16,24");
    var plain = cc.SpriteFrame.createWithTexture(null, rect(0, 0, 4, 4));
    assertEq(plain.getTexture(), null);
    assertEq(sizeText(plain.getOriginalSize()), "4x4");
    assertEq(plain.initWithTexture(texture("other.png"), rect(0, 0, 2, 2), 1, {x: 1, y: 1}, {width: 3, height: 3}), true);
    assertEq(plain.isRotated(), true);
    assertEq(plain.initWithTextureFilename("other.png", rect(0, 0, 8, 8)), true);
    assert(plain.getTexture() === texture("other.png"));
    var setters = [
        ["setRect", "getRect", rect(1, 2, 3, 4), rectText, "1,2,3,4"],
        ["setRectInPixels", "getRectInPixels", rect(5, 6, 7, 8), rectText, "5,6,7,8"],
        ["setOffset", "getOffset", {x: 1, y: 2}, pointText, "1,2"],
        ["setOffsetInPixels", "getOffsetInPixels", {x: 3, y: 4}, pointText, "3,4"],
        ["setOriginalSize", "getOriginalSize", {width: 9, height: 10}, sizeText, "9x10"],
        ["setOriginalSizeInPixels", "getOriginalSizeInPixels", {width: 11, height: 12}, sizeText, "11x12"],
        ["setRotated", "isRotated", "", String, "false"],
        ["setRotated", "isRotated", {}, String, "true"],
    ];
    setters.forEach(function (s) {
        plain[s[0]](s[2]);
        assertEq(s[3](plain[s[1]]()), s[4], s[0]);
    });
    plain.setTexture(null);
    var made = new cc.SpriteFrame();
    assertEq(made.getTexture(), null);
    assertEq(made.initWithTextureFilename("sheet.png", rect(0, 0, 1, 1), false, {x: 0, y: 0}, {width: 1, height: 1}), true);
    made.retain();
    made.release();
    expectMessages([
        [function () { cc.SpriteFrame.create("sheet.png", rect(0, 0, 1, 1), true); }, "js_cocos2dx_SpriteFrame_create : wrong number of arguments"],
        [function () { cc.SpriteFrame.create("sheet.png", 5); }, "js_cocos2dx_SpriteFrame_create : wrong number of arguments"],
        [function () { cc.SpriteFrame.createWithTexture({}, rect(0, 0, 1, 1)); }, "Invalid Native Object"],
        [function () { cc.SpriteFrame.createWithTexture(5, rect(0, 0, 1, 1)); },
         "js_cocos2dx_SpriteFrame_createWithTexture : wrong number of arguments"],
        [function () { plain.initWithTexture(null); }, "js_cocos2dx_SpriteFrame_initWithTexture : wrong number of arguments"],
        [function () { plain.initWithTextureFilename("a.png", rect(0, 0, 1, 1), true, {x: 0}, {width: 1, height: 1}); },
         "js_cocos2dx_SpriteFrame_initWithTextureFilename : wrong number of arguments"],
        [function () { plain.setOffset({x: 1}); }, "js_cocos2dx_SpriteFrame_setOffset : Error processing arguments"],
        [function () { plain.getRect(1); }, "js_cocos2dx_SpriteFrame_getRect : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.SpriteFrame.prototype.clone.call({}); }, "js_cocos2dx_SpriteFrame_clone : Invalid Native Object"],
    ]);
});

test("atlas nodes", function () {
    var atlas = cc.AtlasNode.create("sheet.png", 16, 16, 10);
    assert(atlas instanceof cc.AtlasNode);
    assertEq(atlas.getQuadsToDraw(), 10);
    atlas.setQuadsToDraw(3.7);
    assertEq(atlas.getQuadsToDraw(), 3, "an integer");
    atlas.setQuadsToDraw(1000);
    assertEq(atlas.getQuadsToDraw(), 3, "past the capacity: nothing happens");
    atlas.setQuadsToDraw(-1);
    assertEq(atlas.getQuadsToDraw(), 3);
    atlas.updateAtlasValues();
    assertEq(atlas.getTextureAtlas(), null, "an initialised node's atlas");
    assert(atlas.getTexture() === texture("sheet.png"));
    atlas.setTexture(texture("other.png"));
    assert(atlas.getTexture() === texture("other.png"));
    atlas.setBlendFunc({src: 770, dst: 1});
    assertEq(JSON.stringify(atlas.getBlendFunc()), '{"src":770,"dst":1}');
    assertEq(cc.AtlasNode.create("missing.png", 16, 16, 1), null);
    var made = new cc.AtlasNode();
    assertEq(made.getTexture(), null);
    assertEq(made.initWithTexture(null, 16, 16, 1), false, "a null texture is refused");
    assertEq(made.initWithTexture(texture("other.png"), 4, 4, 2), true);
    assertEq(made.initWithTileFile("sheet.png", 0, 16, 1), false);
    assertEq(made.initWithTileFile("sheet.png", 16, 16, 1), true);
    expectMessages([
        [function () { cc.AtlasNode.create("sheet.png", 16, 16); }, "js_cocos2dx_AtlasNode_create : wrong number of arguments"],
        [function () { cc.AtlasNode.create("sheet.png", 16, "x", 1); }, "js_cocos2dx_AtlasNode_create : Error processing arguments"],
        [function () { made.initWithTexture(5, 16, 16, 1); }, "js_cocos2dx_AtlasNode_initWithTexture : Error processing arguments"],
        [function () { made.initWithTileFile("sheet.png", 16, 16); },
         "js_cocos2dx_AtlasNode_initWithTileFile : wrong number of arguments: 3, was expecting 4"],
        [function () { atlas.setQuadsToDraw("x"); }, "js_cocos2dx_AtlasNode_setQuadsToDraw : Error processing arguments"],
        [function () { atlas.setTexture(5); }, "js_cocos2dx_AtlasNode_setTexture : Error processing arguments"],
        [function () { cc.AtlasNode.prototype.getQuadsToDraw.call({}); }, "js_cocos2dx_AtlasNode_getQuadsToDraw : Invalid Native Object"],
    ]);
});

// Last: the cache the other tests use goes.
test("the frame cache: one instance, and Invalid Native Object after destroyInstance", function () {
    forceGC();
    assert(cc.SpriteFrameCache.getInstance() === cache, "the same object");
    assert(cc.SpriteFrameCache.getInstance() === cc.SpriteFrameCache.getInstance());
    cache.addSpriteFrames("sheet.plist");
    var sprite = cc.Sprite.create("sheet.png");
    sprite.setSpriteFrame("red.png");
    cc.SpriteFrameCache.destroyInstance();
    expectMessages([
        [function () { cache.getSpriteFrame("red.png"); }, "js_cocos2dx_SpriteFrameCache_getSpriteFrameByName : Invalid Native Object"],
        [function () { cache.addSpriteFrames("sheet.plist"); }, "js_cocos2dx_SpriteFrameCache_addSpriteFramesWithFile : Invalid Native Object"],
        [function () { cache.init(); }, "js_cocos2dx_SpriteFrameCache_init : Invalid Native Object"],
    ]);
    assertEq(rectText(sprite.getSpriteFrame().getRect()), "0,0,16,16", "a frame in use outlives the cache");
    var fresh = cc.SpriteFrameCache.getInstance();
    assert(fresh instanceof cc.SpriteFrameCache && fresh !== cache, "a new cache");
    assertEq(fresh.getSpriteFrame("red.png"), null, "and empty");
    sprite.setSpriteFrame("red.png");
    assertEq(rectText(sprite.getTextureRect()), "0,0,16,16", "an unknown name changes nothing");
    cc.SpriteFrameCache.destroyInstance();
    cc.SpriteFrameCache.destroyInstance();
});

done();

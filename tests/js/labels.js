// cc.Label, cc.LabelTTF, cc.LabelBMFont, cc.LabelAtlas and cc.TextFieldTTF.
// font.fnt is a bitmap font of one page, font.png (64 x 32), line height 14:
//   ' ' no rectangle, advance 5
//   'A' {0, 0, 8, 10}, offset (0, 2), advance 9
//   'B' {8, 0, 8, 10}, offset (1, 2), advance 9; kerning A-B -1
//   'C' {16, 0, 7, 10}, offset (0, 2), advance 8
//   'D' lies outside the page and is dropped.
// digits.png (40 x 24) holds '0' to '9' in items of 8 x 12; digits.plist
// names it with those sizes and the first character 48.

var SYSTEM_FONT = "DejaVu Sans";
var TTF_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

function rectText(r) { return [r.x, r.y, r.width, r.height].join(); }
function sizeText(s) { return s.width + "x" + s.height; }
function colourText(c) { return [c.r, c.g, c.b, c.a].join(); }
function digitsTexture() { return cc.Sprite.create("digits.png").getTexture(); }
function ttfConfig(size) {
    return {fontFilePath: TTF_FILE, fontSize: size, outlineSize: 0, glyphs: 0, customGlyphs: "",
            distanceFieldEnable: false};
}
function ownMethods(proto) {
    return Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && n !== "__nativeObj";
    });
}
function statics(ctor) {
    return Object.getOwnPropertyNames(ctor).filter(function (n) {
        return typeof ctor[n] === "function" && n !== "extend";
    }).sort().join();
}

test("classes, parents, extend and method counts", function () {
    var classes = [
        // class, parent, own methods (table, ctor, manual ones), statics
        [cc.Label, cc.Node, 48 + 1, "create,createWithBMFont,createWithCharMap,createWithSystemFont,createWithTTF"],
        [cc.LabelTTF, cc.Node, 26, "create,createWithFontDefinition"],
        [cc.LabelBMFont, cc.Node, 12, "create"],
        [cc.LabelAtlas, cc.AtlasNode, 4, "_create"],
        [cc.TextFieldTTF, cc.Label, 11, "create"],
    ];
    classes.forEach(function (c) {
        var name = c[0].name;
        assertEq(Object.getPrototypeOf(c[0].prototype), c[1].prototype, name + " parent");
        assertEq(c[0].extend, cc.Class.extend, name + " extend");
        assert(c[0].prototype.hasOwnProperty("ctor"), name + " ctor");
        assertEq(ownMethods(c[0].prototype).length, c[2], name + " methods");
        assertEq(statics(c[0]), c[3], name + " statics");
    });
    assertEq(cc.LabelAtlas.create, undefined, "no create of its own");
    var lengths = [
        [cc.Label.createWithSystemFont, 3], [cc.Label.createWithCharMap, 1], [cc.Label.createWithTTF, 4],
        [cc.Label.prototype.enableShadow, 0], [cc.Label.prototype.enableOutline, 1],
        [cc.Label.prototype.setAlignment, 1], [cc.Label.prototype.setTTFConfig, 1],
        [cc.LabelTTF.create, 0], [cc.LabelTTF.prototype.initWithString, 3], [cc.LabelTTF.prototype.enableShadow, 3],
        [cc.LabelBMFont.prototype.initWithString, 2], [cc.LabelAtlas._create, 0],
        [cc.LabelAtlas.prototype.initWithString, 2], [cc.TextFieldTTF.create, 3],
        [cc.TextFieldTTF.prototype.setColorSpaceHolder, 1],
    ];
    lengths.forEach(function (c, i) { assertEq(c[0].length, c[1], "length " + i); });
});

test("failures and their messages", function () {
    var label = cc.Label.createWithSystemFont("a", SYSTEM_FONT, 12);
    var ttf = cc.LabelTTF.create("a", SYSTEM_FONT, 12);
    var bm = new cc.LabelBMFont();
    var atlas = new cc.LabelAtlas();
    var field = cc.TextFieldTTF.create("name", SYSTEM_FONT, 12);
    var noGlyphs = {fontFilePath: TTF_FILE, fontSize: 12, outlineSize: 0, glyphs: 0};
    var cases = [
        [function () { cc.Label.createWithSystemFont("a", SYSTEM_FONT, "big"); },
         "js_cocos2dx_Label_createWithSystemFont : Error processing arguments"],
        [function () { cc.Label.createWithSystemFont("a", SYSTEM_FONT); },
         "js_cocos2dx_Label_createWithSystemFont : wrong number of arguments"],
        [function () { label.enableShadow({r: 0, g: 0, b: 0}, {width: 1, height: 1}, 0, 1); },
         "js_cocos2dx_Label_enableShadow : wrong number of arguments: 4, was expecting 0"],
        [function () { cc.Label.createWithCharMap({}, 12, 32, 48); }, "Invalid Native Object"],
        [function () { cc.Label.createWithCharMap("digits.png", 8); },
         "js_cocos2dx_Label_createWithCharMap : wrong number of arguments"],
        [function () { cc.Label.createWithCharMap("digits.png", "wide", 12, 48); },
         "js_cocos2dx_Label_createWithCharMap : wrong number of arguments"],
        [function () { label.setCharMap({}, 8, 12, 48); }, "Invalid Native Object"],
        [function () { label.disableEffect("shadow"); }, "js_cocos2dx_Label_disableEffect : wrong number of arguments"],
        [function () { label.setLineHeight("tall"); }, "js_cocos2dx_Label_setLineHeight : Error processing arguments"],
        [function () { label.setAlignment(); }, "js_cocos2dx_Label_setAlignment : wrong number of arguments"],
        [function () { cc.Label.createWithTTF(noGlyphs, "t"); },
         "js_cocos2dx_Label_createWithTTF : Error processing arguments"],
        [function () { cc.Label.createWithTTF(ttfConfig(12), "t", "left"); },
         "js_cocos2dx_Label_createWithTTF : Error processing arguments"],
        [function () { cc.Label.createWithTTF(ttfConfig(12), "t", 0, 0, 0); },
         "js_cocos2dx_Label_createWithTTF : wrong number of arguments"],
        [function () { label.setTTFConfig(); }, "js_cocos2dx_Label_setTTFConfig : wrong number of arguments"],
        [function () { label.setTTFConfig(5); }, "js_cocos2dx_Label_setTTFConfig : Error processing arguments"],
        [function () { label.setTTFConfig(noGlyphs); }, "js_cocos2dx_Label_setTTFConfig : Error processing arguments"],
        [function () { cc.Label.prototype.setTTFConfig.call({}, ttfConfig(12)); },
         "js_cocos2dx_Label_setTTFConfig : Invalid Native Object"],
        [function () { cc.LabelTTF.create("a"); }, "js_cocos2dx_LabelTTF_create : wrong number of arguments"],
        [function () { cc.LabelTTF.create("a", SYSTEM_FONT); }, "js_cocos2dx_LabelTTF_create : wrong number of arguments"],
        [function () { cc.LabelTTF.create("a", SYSTEM_FONT, "big"); },
         "js_cocos2dx_LabelTTF_create : wrong number of arguments"],
        [function () { ttf.initWithString("a", SYSTEM_FONT); },
         "js_cocos2dx_LabelTTF_initWithString : wrong number of arguments: 2, was expecting 3"],
        [function () { ttf.initWithString("a", SYSTEM_FONT, "big"); },
         "js_cocos2dx_LabelTTF_initWithString : Error processing arguments"],
        [function () { ttf.disableShadow(true, true); },
         "js_cocos2dx_LabelTTF_disableShadow : wrong number of arguments: 2, was expecting 0"],
        [function () { ttf.setFontFillColor(5); }, "js_cocos2dx_LabelTTF_setFontFillColor : Error processing arguments"],
        [function () { ttf.setTextDefinition(null); }, "Not a valid JS object"],
        [function () { ttf.setTextDefinition(undefined); }, "Not a valid JS object"],
        [function () { cc.LabelTTF.createWithFontDefinition("a", null); }, "Not a valid JS object"],
        [function () { ttf.setTextDefinition({fillStyle: null}); },
         "js_cocos2dx_LabelTTF_setTextDefinition : Error processing arguments"],
        [function () { ttf.setTextDefinition({strokeEnabled: true, strokeStyle: null}); },
         "js_cocos2dx_LabelTTF_setTextDefinition : Error processing arguments"],
        [function () { ttf.setDimensions(10, 20); },
         "js_cocos2dx_LabelTTF_setDimensions : wrong number of arguments: 2, was expecting 1"],
        [function () { cc.LabelBMFont.create("a"); }, "js_cocos2dx_LabelBMFont_create : wrong number of arguments"],
        [function () { cc.LabelBMFont.create("a", "font.fnt", "wide"); },
         "js_cocos2dx_LabelBMFont_create : wrong number of arguments"],
        [function () { bm.initWithString("a"); },
         "js_cocos2dx_LabelBMFont_initWithString : wrong number of arguments: 1, was expecting 2"],
        [function () { bm.initWithString("a", "font.fnt", "wide"); },
         "js_cocos2dx_LabelBMFont_initWithString : Error processing arguments"],
        [function () { cc.LabelAtlas._create("1", "digits.png", 8); },
         "js_cocos2dx_LabelAtlas_create : wrong number of arguments"],
        [function () { cc.LabelAtlas._create("1", "digits.png", 8, 12); },
         "js_cocos2dx_LabelAtlas_create : wrong number of arguments"],
        [function () { atlas.initWithString("1", {}, 8, 12, 48); }, "Invalid Native Object"],
        [function () { atlas.initWithString("1", true, 8, 12, 48); },
         "js_cocos2dx_LabelAtlas_initWithString : wrong number of arguments"],
        [function () { cc.TextFieldTTF.create("a", SYSTEM_FONT, 12, 0); },
         "js_cocos2dx_TextFieldTTF_textFieldWithPlaceHolder : wrong number of arguments"],
        [function () { cc.TextFieldTTF.create("a", SYSTEM_FONT, "big"); },
         "js_cocos2dx_TextFieldTTF_textFieldWithPlaceHolder : wrong number of arguments"],
        [function () { field.initWithPlaceHolder("a", 5, 0, SYSTEM_FONT, 12); },
         "js_cocos2dx_TextFieldTTF_initWithPlaceHolder : wrong number of arguments"],
        [function () { field.setColorSpaceHolder(); },
         "js_cocos2dx_TextFieldTTF_setColorSpaceHolder : wrong number of arguments"],
        [function () { field.setColorSpaceHolder({r: 1, g: 2, b: 3}, {r: 1, g: 2, b: 3}); },
         "js_cocos2dx_TextFieldTTF_setColorSpaceHolder : wrong number of arguments"],
        [function () { field.setColorSpaceHolder(5); },
         "js_cocos2dx_TextFieldTTF_setColorSpaceHolder : wrong number of arguments"],
    ];
    cases.forEach(function (c, i) { assertThrows(c[0], c[1], "case " + i); });
});

test("defaults of the makers and the effects", function () {
    var system = cc.Label.createWithSystemFont("Hi", SYSTEM_FONT, 20);
    var made = new cc.Label();
    [system, made, cc.Label.create()].forEach(function (label, i) {
        assertEq(label.getHorizontalAlignment(), 0, "horizontal " + i);
        assertEq(label.getVerticalAlignment(), 0, "vertical " + i);
        assertEq(sizeText(label.getDimensions()), "0x0", "dimensions " + i);
        assertEq(label.getTTFConfig(), null, "no configuration " + i);
    });
    assertEq(system.getSystemFontName(), SYSTEM_FONT);
    assertEq(system.getSystemFontSize(), 20);
    assertEq(system.getString(), "Hi");
    assertEq(system.getStringLength(), 2);
    assertEq(system.getStringNumLines(), 1);
    // The effects take their defaults without failing; one or all go again.
    system.enableShadow();
    system.enableShadow({r: 1, g: 2, b: 3, a: 4});
    system.enableOutline({r: 255, g: 0, b: 0, a: 255});
    system.enableGlow({r: 0, g: 255, b: 0, a: 255});
    system.disableEffect(3);
    system.disableEffect();
    // A value outside the engine's effects or alignments is kept, not used.
    system.disableEffect(99);
    system.setAlignment(7, 9);
    assertEq(system.getHorizontalAlignment(), 7);
    assertEq(system.getVerticalAlignment(), 9);
    assert(system.getContentSize().width > 0, "laid out as the defaults");
});

test("alignment and dimension setters keep the other half", function () {
    var label = cc.Label.createWithSystemFont("Hi", SYSTEM_FONT, 12);
    label.setDimensions(100, 50);
    label.setWidth(200);
    assertEq(sizeText(label.getDimensions()), "200x50");
    label.setHeight(70);
    assertEq(sizeText(label.getDimensions()), "200x70");
    assertEq(label.getWidth(), 200);
    assertEq(label.getHeight(), 70);
    assertEq(sizeText(label.getContentSize()), "200x70", "the content size is the box");
    var steps = [
        // call, horizontal, vertical
        [function () { label.setAlignment(1, 2); }, 1, 2],
        [function () { label.setAlignment(2); }, 2, 2],
        [function () { label.setVerticalAlignment(1); }, 2, 1],
        [function () { label.setHorizontalAlignment(0); }, 0, 1],
        [function () { label.setAlignment(2, 0); }, 2, 0],
    ];
    steps.forEach(function (s, i) {
        s[0]();
        assertEq(label.getHorizontalAlignment(), s[1], "horizontal " + i);
        assertEq(label.getVerticalAlignment(), s[2], "vertical " + i);
        assertEq(label.getTextAlignment(), label.getHorizontalAlignment(), "text alignment " + i);
    });
});

test("system-font and TrueType labels grow with their text", function () {
    var label = cc.Label.createWithSystemFont("a", SYSTEM_FONT, 20);
    var one = label.getContentSize();
    label.setString("aaaa");
    var four = label.getContentSize();
    assert(four.width > 3 * one.width, "four letters: " + sizeText(four) + " against " + sizeText(one));
    assertEq(four.height, one.height);
    label.setString("a\na");
    assertEq(label.getStringNumLines(), 2);
    assert(label.getContentSize().height > 1.5 * one.height, "two lines");
    assert(label.getLetter(0) instanceof cc.Sprite, "a letter");
    assertEq(label.getLetter(1), null, "a line break");
    assertEq(label.getLetter(3), null, "past the end");
    // A configuration's size is truncated: 24.9 lays out as 24.
    var sized = function (size) {
        var l = cc.Label.createWithTTF(ttfConfig(size), "Size");
        assert(l instanceof cc.Label, "made at " + size);
        return sizeText(l.getContentSize());
    };
    assertEq(sized(24.9), sized(24));
    assert(sized(25) !== sized(24), "a larger size");
    var withAlignment = cc.Label.createWithTTF(ttfConfig(12), "t", 2, 100);
    assertEq(withAlignment.getHorizontalAlignment(), 2);
    assertEq(withAlignment.getMaxLineWidth(), 100);
    assertEq(withAlignment.getTTFConfig(), null);
    var custom = ttfConfig(12);
    custom.glyphs = 3;
    custom.customGlyphs = "abc";
    assert(cc.Label.createWithTTF(custom, "abc") instanceof cc.Label, "custom glyphs");
    var missing = ttfConfig(12);
    missing.fontFilePath = "no-such-font.ttf";
    assertEq(cc.Label.createWithTTF(missing, "t"), null);
    label.setTTFConfig(ttfConfig(30));
    assert(label.getContentSize().height > one.height, "the new font's size");
});

test("bitmap-font letters, kerning and line breaks", function () {
    var label = cc.Label.createWithBMFont("font.fnt", "AB C");
    assert(label instanceof cc.Label);
    assertEq(label.getBMFontFilePath(), "font.fnt");
    // A at 0; B at 9 - 1 (kerning) + 1 (offset); the space at 17; C at 22.
    assertEq(sizeText(label.getContentSize()), "30x14");
    var letters = [
        // index, texture rectangle (null: no letter), centre
        [0, "0,0,8,10", "4,7"], [1, "8,0,8,10", "13,7"], [2, null], [3, "16,0,7,10", "25.5,7"], [4, null], [-1, null],
    ];
    letters.forEach(function (c) {
        var letter = label.getLetter(c[0]);
        if (c[1] === null) return assertEq(letter, null, "letter " + c[0]);
        assert(letter instanceof cc.Sprite, "letter " + c[0]);
        assertEq(rectText(letter.getTextureRect()), c[1], "rect of " + c[0]);
        assertEq(letter.getPositionX() + "," + letter.getPositionY(), c[2], "centre of " + c[0]);
        assertEq(label.getLetter(c[0]), letter, "the same sprite again");
    });
    label.setMaxLineWidth(20);
    assertEq(label.getStringNumLines(), 2, "the word after the space moves down");
    assertEq(sizeText(label.getContentSize()), "17x28", "as wide as the longest line");
    assertEq(label.getLetter(3).getPositionY(), 7, "C on the second line");
    // Word wrap moves "BC" down, then breaks the word that is still too
    // wide; breaking without spaces breaks where the line is full.
    var tight = cc.Label.createWithBMFont("font.fnt", "A BCA", 0, 25);
    assertEq(tight.getStringNumLines(), 3, "A / BC / A");
    tight.setLineBreakWithoutSpace(true);
    assertEq(tight.getStringNumLines(), 2, "A B / CA");
    var spaced = cc.Label.createWithBMFont("font.fnt", "A\nA");
    spaced.setLineSpacing(6);
    assertEq(sizeText(spaced.getContentSize()), "9x34");
    spaced.setLineHeight(20);
    assertEq(spaced.getLineHeight(), 20);
    assertEq(sizeText(spaced.getContentSize()), "9x46");
    spaced.setAdditionalKerning(3);
    assertEq(spaced.getAdditionalKerning(), 3);
    var unknown = cc.Label.createWithBMFont("font.fnt", "AD?");
    assertEq(unknown.getLetter(1), null, "a glyph outside its page");
    assertEq(unknown.getLetter(2), null, "a character the font lacks");
    assertEq(cc.Label.createWithBMFont("missing.fnt", "A"), null);
    assertEq(label.setBMFontFilePath("missing.fnt"), false);
    assertEq(label.getBMFontFilePath(), "font.fnt", "a failed font keeps the old one");

    var old = cc.LabelBMFont.create("AB", "font.fnt");
    assertEq(old.getFntFile(), "font.fnt");
    assertEq(rectText(old.getLetter(1).getTextureRect()), "8,0,8,10");
    assertEq(sizeText(old.getContentSize()), "17x14");
    old.setWidth(10);
    old.setString("AB");
    assertEq(sizeText(old.getContentSize()), "9x28");
    old.setFntFile("font.fnt");
    assertEq(old.getString(), "AB");
});

test("character maps: a texture, a file, a plist; null and strings", function () {
    var texture = digitsTexture();
    var made = [
        // how, label or null
        ["null texture", cc.Label.createWithCharMap(null, 12, 32, 48), false],
        ["texture", cc.Label.createWithCharMap(texture, 8, 12, 48), true],
        ["file", cc.Label.createWithCharMap("digits.png", 8, 12, 48), true],
        ["number as file", cc.Label.createWithCharMap(5, 8, 12, 48), false],
        ["plist", cc.Label.createWithCharMap("digits.plist"), true],
    ];
    made.forEach(function (c) { assertEq(c[1] instanceof cc.Label, c[2], c[0]); });
    var label = made[1][1];
    label.setString("0729");
    assertEq(sizeText(label.getContentSize()), "32x12");
    assertEq(rectText(label.getLetter(1).getTextureRect()), "16,12,8,12", "'7' on the second row");
    assertEq(label.getLetter(4), null);
    assertEq(label.setCharMap(null, 8, 12, 48), false, "a null texture");
    assertEq(label.setCharMap(texture, 8, 12, 49), true);
    assertEq(rectText(label.getLetter(1).getTextureRect()), "8,12,8,12", "the map starts a character later");
    assertEq(label.setCharMap("digits.plist"), true);
});

test("LabelTTF alignments and font definitions", function () {
    var made = cc.LabelTTF.create("a", SYSTEM_FONT, 12);
    assertEq(made.getHorizontalAlignment(), 1, "create centres");
    assertEq(made.getVerticalAlignment(), 0);
    assertEq(sizeText(made.getDimensions()), "0x0");
    var inited = new cc.LabelTTF();
    assertEq(inited.initWithString("a", SYSTEM_FONT, 12), true);
    assertEq(inited.getHorizontalAlignment(), 0, "initWithString leaves left");
    assert(cc.LabelTTF.create() instanceof cc.LabelTTF);

    var definition = {
        fontName: SYSTEM_FONT, fontSize: 20, textAlign: 2, verticalAlign: 1, fillStyle: {r: 10, g: 20, b: 30},
        boundingWidth: 100, boundingHeight: 40, shadowEnabled: true, shadowOffsetX: 3, shadowOffsetY: -3,
        shadowBlur: 2, shadowOpacity: 0.5, strokeEnabled: true, strokeStyle: {r: 1, g: 2, b: 3}, lineWidth: 2,
    };
    made.setTextDefinition(definition);
    var back = made.getTextDefinition();
    Object.keys(definition).forEach(function (key) {
        var want = definition[key], got = back[key];
        if (typeof want === "object") return assertEq(JSON.stringify(got), JSON.stringify(want), key);
        assertEq(got, want, key);
    });
    assertEq(made.getFontName(), SYSTEM_FONT);
    assertEq(made.getFontSize(), 20);
    assertEq(made.getHorizontalAlignment(), 2);
    assertEq(sizeText(made.getDimensions()), "100x40");
    assertEq(sizeText(made.getContentSize()), "100x40");
    assert(made.getTextDefinition() !== back, "a new object each time");
    back.fontSize = 99;
    assertEq(made.getFontSize(), 20, "a changed copy changes nothing");
    made.setTextDefinition(back);
    assertEq(made.getFontSize(), 99, "until it is given back");
    made.setTextDefinition({fontName: 5});
    assertEq(made.getFontName(), "Arial", "a name that is no string");
    var byDefinition = cc.LabelTTF.createWithFontDefinition("x", definition);
    assertEq(byDefinition.getString(), "x");
    assertEq(byDefinition.getFontSize(), 20);
    assertEq(inited.initWithStringAndTextDefinition("y", definition), true);
    assertEq(inited.getString(), "y");

    made.disableShadow();
    assertEq(made.getTextDefinition().shadowEnabled, false);
    made.enableShadow({width: 1, height: 1}, 1, 0);
    assertEq(made.getTextDefinition().shadowEnabled, true);
    made.disableShadow(0);
    assertEq(made.getTextDefinition().shadowEnabled, false);
    made.enableStroke({r: 9, g: 8, b: 7}, 3);
    assertEq(made.getTextDefinition().strokeEnabled, true);
    assertEq(made.getTextDefinition().lineWidth, 3);
    made.disableStroke();
    assertEq(made.getTextDefinition().strokeEnabled, false);
    made.setFontFillColor({r: 4, g: 5, b: 6});
    assertEq(JSON.stringify(made.getTextDefinition().fillStyle), JSON.stringify({r: 4, g: 5, b: 6}));
    made.setDimensions({width: 30, height: 10});
    assertEq(sizeText(made.getDimensions()), "30x10");
    made.setFlippedX(true);
    made.setFlippedY(true);
    made.setFontSize(14.7);
    assertEq(made.getFontSize(), 14);
});

test("LabelAtlas: one quad per character, file or texture", function () {
    var atlas = new cc.LabelAtlas();
    var forms = [
        // arguments, result
        [["12", null, 8, 12, 48], false],
        [["12", digitsTexture(), 8, 12, 48], true],
        [["123", "digits.png", 8, 12, 48], true],
        [["45", "digits.plist"], true],
        [["45", "missing.plist"], false],
    ];
    forms.forEach(function (f, i) { assertEq(atlas.initWithString.apply(atlas, f[0]), f[1], "form " + i); });
    assertEq(atlas.getString(), "45");
    assertEq(sizeText(atlas.getContentSize()), "16x12");
    assertEq(atlas.getQuadsToDraw(), 2);
    atlas.setString("98765");
    assertEq(atlas.getQuadsToDraw(), 5);
    assertEq(sizeText(atlas.getContentSize()), "40x12");
    var made = cc.LabelAtlas._create("7", "digits.png", 8, 12, 48);
    assert(made instanceof cc.LabelAtlas);
    assertEq(made.getString(), "7");
    assert(cc.LabelAtlas._create("7", "digits.plist") instanceof cc.LabelAtlas);
    assert(cc.LabelAtlas._create() instanceof cc.LabelAtlas);
});

test("text fields: placeholder, colours, secure entry and overrides", function () {
    var field = cc.TextFieldTTF.create("name", SYSTEM_FONT, 12);
    assert(field instanceof cc.Label);
    assertEq(field.getPlaceHolder(), "name");
    assertEq(field.getString(), "", "the text, not the placeholder");
    assertEq(field.getStringLength(), 4, "the placeholder is shown");
    assertEq(field.getCharCount(), 0);
    var asLabel = cc.Label.prototype;
    asLabel.setString.call(field, "h\u00e9llo");
    assertEq(field.getString(), "h\u00e9llo");
    assertEq(asLabel.getString.call(field), "h\u00e9llo", "Label's getString reaches the override");
    assertEq(field.getCharCount(), 5, "UTF-8 characters");
    field.setSecureTextEntry(true);
    assert(field.isSecureTextEntry());
    assertEq(field.getString(), "h\u00e9llo");
    assertEq(field.getStringLength(), 5, "a bullet a character");

    var text = {r: 1, g: 2, b: 3, a: 255};
    asLabel.setString.call(field, "");
    asLabel.setTextColor.call(field, text);
    assertEq(colourText(field.getTextColor()), colourText(field.getColorSpaceHolder()), "empty: the placeholder's colour");
    field.setString("x");
    assertEq(colourText(field.getTextColor()), "1,2,3,255", "typed text in the text colour");

    var placeholders = [
        // argument, colour read back
        [{r: 5, g: 6, b: 7, a: 8}, "5,6,7,8"],
        [{r: 9, g: 10, b: 11}, "9,10,11,0"],
    ];
    placeholders.forEach(function (p) {
        field.setColorSpaceHolder(p[0]);
        assertEq(colourText(field.getColorSpaceHolder()), p[1]);
    });
    field.setPlaceHolder("other");
    assertEq(field.getPlaceHolder(), "other");

    var boxed = cc.TextFieldTTF.create("p", {width: 100, height: 20}, 1, SYSTEM_FONT, 12);
    assertEq(sizeText(boxed.getDimensions()), "100x20");
    assertEq(boxed.getHorizontalAlignment(), 1);
    var made = new cc.TextFieldTTF();
    assertEq(made.initWithPlaceHolder("p", SYSTEM_FONT, 12), true);
    assertEq(made.initWithPlaceHolder("p", {width: 10, height: 10}, 2, SYSTEM_FONT, 12), true);

    assertEq(field.attachWithIME(), true);
    assertEq(field.attachWithIME(), true, "already attached");
    assertEq(made.attachWithIME(), true, "takes the input over");
    assertEq(field.detachWithIME(), false, "no longer attached");
    assertEq(made.detachWithIME(), true);
});

done();

// cc.Menu and the menu items. digits.png (40 x 24) holds ten characters in
// items of 8 x 12; other.png is 8 x 8.

function sizeText(s) { return s.width + "x" + s.height; }
function pointText(p) { return p.x + "," + p.y; }
function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}
// A plain item of a given size.
function box(w, h) {
    var item = cc.MenuItem.create(function () {});
    item.setContentSize(w, h);
    return item;
}
function f() {}

test("classes, parents and the hand-written functions", function () {
    [["Menu", cc.Layer], ["MenuItem", cc.Node], ["MenuItemLabel", cc.MenuItem], ["MenuItemAtlasFont", cc.MenuItemLabel],
     ["MenuItemFont", cc.MenuItemLabel], ["MenuItemSprite", cc.MenuItem], ["MenuItemImage", cc.MenuItemSprite],
     ["MenuItemToggle", cc.MenuItem]].forEach(function (c) {
        var made = new cc[c[0]]();
        assert(made instanceof c[1], c[0]);
        assertEq(cc[c[0]].extend, cc.Class.extend, c[0]);
        assert(cc[c[0]].prototype.hasOwnProperty("ctor"), c[0] + " has a ctor");
    });
    [[cc.Menu._create, 0], [cc.MenuItem.create, 1], [cc.MenuItemFont.create, 1], [cc.MenuItemLabel.create, 1],
     [cc.MenuItemAtlasFont.create, 1], [cc.MenuItemSprite.create, 1], [cc.MenuItemToggle._create, 1],
     [cc.MenuItem.prototype.setCallback, 2], [cc.Menu.prototype.alignItemsInColumns, 1],
     [cc.Menu.prototype.alignItemsInRows, 1], [cc.MenuItemAtlasFont.prototype.initWithString, 6],
     [cc.MenuItemImage.prototype.initWithNormalImage, 4]].forEach(function (c, i) {
        assertEq(c[0].length, c[1], "declared count " + i);
    });
});

test("the creators' and natives' failures", function () {
    var sprite = cc.Sprite.create();
    var item = cc.MenuItemFont.create("x");
    var a = new cc.Node(), b = new cc.Node();
    expectMessages([
        [function () { cc.Menu._create({}); }, "Invalid Native Object"],
        [function () { cc.Menu._create(5); }, "Invalid Native Object"],
        // Objects paired with other classes are no items.
        [function () { cc.Menu._create(item, sprite); }, "Invalid Native Object"],
        [function () { cc.Menu._create(new cc.Layer()); }, "Invalid Native Object"],
        [function () { cc.MenuItemToggle._create(); }, "wrong number of arguments"],
        [function () { cc.MenuItemToggle._create(item, sprite); }, "Invalid Native Object"],
        [function () { cc.MenuItem.create(); }, "wrong number of arguments"],
        [function () { cc.MenuItemFont.create(); }, "wrong number of arguments: 0, was expecting 1 or 2 or 3"],
        [function () { cc.MenuItemFont.create("a", f, {}, 4); }, "wrong number of arguments: 4, was expecting 1 or 2 or 3"],
        [function () { cc.MenuItemLabel.create(); }, "wrong number of arguments: 0, was expecting 1 or 2 or 3"],
        [function () { cc.MenuItemLabel.create(5); }, "Invalid Native Object"],
        [function () { cc.MenuItemLabel.create(cc.director.getScheduler()); }, "Invalid Native Object"],
        [function () { cc.MenuItemAtlasFont.create("1", "digits.png", 8, 12); }, "wrong number of arguments"],
        [function () { cc.MenuItemAtlasFont.create("1", "digits.png", "wide", 12, 48); }, "Error processing arguments"],
        [function () { cc.MenuItemSprite.create(a); }, "Invalid number of arguments. Expecting: 2 <= args <= 5"],
        [function () { cc.MenuItemSprite.create(a, b, f, {}, 5, 6); },
         "Invalid number of arguments. Expecting: 2 <= args <= 5"],
        [function () { cc.MenuItemSprite.create(5, b); }, "Invalid Native Object"],
        [function () { cc.MenuItemSprite.create(a, b, 5); }, "Invalid Native Object"],
        [function () { cc.MenuItemSprite.create(a, b, null, f); }, "Invalid Native Object"],
        [function () { cc.Menu._create().initWithArray(5); }, "js_cocos2dx_Menu_initWithArray : Error processing arguments"],
        [function () { cc.Menu._create().initWithArray([item, sprite]); }, "Invalid Native Object"],
        [function () { cc.Menu.prototype.alignItemsInColumns.call({}, 1); }, "Invalid Native Object"],
        [function () { cc.Menu.prototype.alignItemsInRows.call(item, 1); }, "Invalid Native Object"],
        [function () { item.setCallback(); }, "js_cocos2dx_MenuItem_setCallback : wrong number of arguments: 0, was expecting 1"],
        [function () { item.setCallback(f, {}, 3); },
         "js_cocos2dx_MenuItem_setCallback : wrong number of arguments: 3, was expecting 1"],
        [function () { cc.MenuItem.prototype.setCallback.call({}, f); }, "js_cocos2dx_MenuItem_setCallback : Invalid Native Object"],
        [function () { cc.MenuItem.prototype.setCallback.call(5, f); }, "js_cocos2dx_MenuItem_setCallback : Invalid Native Object"],
        [function () { cc.MenuItemFont.getFontSize(1); }, "js_cocos2dx_MenuItemFont_getFontSize : wrong number of arguments"],
        [function () { item.getFontName(1); },
         "js_cocos2dx_MenuItemFont_getFontNameObj : wrong number of arguments: 1, was expecting 0"],
        [function () { new cc.MenuItemImage().setNormalSpriteFrame("x"); },
         "js_cocos2dx_MenuItemImage_setNormalSpriteFrame : Error processing arguments"],
        [function () { new cc.MenuItemImage().setNormalSpriteFrame(5); },
         "js_cocos2dx_MenuItemImage_setNormalSpriteFrame : Error processing arguments"],
        [function () { cc.MenuItem.prototype.activate.call(sprite); }, "js_cocos2dx_MenuItem_activate : Invalid Native Object"],
    ]);
});

test("menus of items", function () {
    var empty = cc.Menu._create();
    assert(empty instanceof cc.Menu);
    assertEq(empty.getChildrenCount(), 0);
    assertEq(empty.isEnabled(), true);
    empty.setEnabled(false);
    assertEq(empty.isEnabled(), false);
    var win = cc.director.getWinSize();
    assertEq(pointText(empty.getPosition()), win.width / 2 + "," + win.height / 2, "centred on the window");
    var a = box(10, 10), b = cc.MenuItemFont.create("b");
    var menu = cc.Menu._create(a, b);
    assertEq(menu.getChildrenCount(), 2);
    assert(menu.getChildren()[0] === a && menu.getChildren()[1] === b, "the items' own objects");
    var later = new cc.Menu();
    assertEq(later.initWithArray([]), true);
    assertEq(later.getChildrenCount(), 0);
    assertEq(later.initWithArray([box(1, 1), "not an item", null, box(1, 1)]), true);
    assertEq(later.getChildrenCount(), 2, "values that are no objects are left out");
});

test("the alignments", function () {
    var items = [box(10, 10), box(10, 10), box(10, 10), box(10, 10), box(10, 10)];
    var menu = cc.Menu._create.apply(null, items);
    var win = cc.director.getWinSize();
    function positions() { return items.map(function (i) { return pointText(i.getPosition()); }).join(" "); }
    menu.alignItemsVertically();
    assertEq(positions(), "0,30 0,15 0,0 0,-15 0,-30");
    menu.alignItemsHorizontallyWithPadding(10);
    assertEq(positions(), "-40,0 -20,0 0,0 20,0 40,0");
    menu.alignItemsVerticallyWithPadding(0);
    assertEq(positions(), "0,20 0,10 0,0 0,-10 0,-20");
    menu.alignItemsHorizontally();
    assertEq(positions(), "-30,0 -15,0 0,0 15,0 30,0");
    // Two rows: two items over three, each row across the window.
    menu.alignItemsInColumns(2, 3);
    var w = win.width, h = win.height;
    assertEq(positions(), [w / 3 - w / 2 + ",7.5", 2 * w / 3 - w / 2 + ",7.5", w / 4 - w / 2 + ",-7.5", "0,-7.5",
                           3 * w / 4 - w / 2 + ",-7.5"].join(" "));
    // Two columns: two items beside three, each column down the window.
    menu.alignItemsInRows(2, "3");
    var byRows = ["-7.5," + (h / 2 - h / 3), "-7.5," + (h / 2 - 2 * h / 3), "7.5," + (h / 2 - h / 4), "7.5,0",
                  "7.5," + (h / 2 - 3 * h / 4)].join(" ");
    assertEq(positions(), byRows);
    // Counts that do not match the items move nothing.
    [[2, 2], [], [2, 3, 1], [5, 0], [2.5, 2.5], [-1, 6], [1e10], ["x", 5], [{}, 5], [4294967297]].forEach(function (counts) {
        menu.alignItemsInColumns.apply(menu, counts);
        menu.alignItemsInRows.apply(menu, counts);
        assertEq(positions(), byRows, "counts " + JSON.stringify(counts));
    });
    cc.Menu._create().alignItemsInColumns();  // no items, no counts: nothing to do
});

test("the six init methods turn a function into the item's callback", function () {
    var a = new cc.Node(), b = new cc.Node();
    var makers = [
        ["MenuItem", function (g) { var i = new cc.MenuItem(); return [i, i.initWithCallback(g)]; }],
        ["MenuItemLabel", function (g) { var i = new cc.MenuItemLabel(); return [i, i.initWithLabel(new cc.Node(), g)]; }],
        ["MenuItemAtlasFont", function (g) {
            var i = new cc.MenuItemAtlasFont(); return [i, i.initWithString("1", "digits.png", 8, 12, 48, g)]; }],
        ["MenuItemFont", function (g) { var i = new cc.MenuItemFont(); return [i, i.initWithString("x", g)]; }],
        ["MenuItemSprite", function (g) {
            var i = new cc.MenuItemSprite(); return [i, i.initWithNormalSprite(new cc.Node(), new cc.Node(), null, g)]; }],
        ["MenuItemImage", function (g) {
            var i = new cc.MenuItemImage(); return [i, i.initWithNormalImage("other.png", "other.png", "", g)]; }],
    ];
    makers.forEach(function (m) {
        var calls = [];
        var made = m[1](function () { calls.push([this, arguments.length, arguments[0]]); });
        var item = made[0];
        assertEq(made[1], true, m[0] + " initialised");
        item.activate();
        assertEq(calls.length, 1, m[0] + " called once");
        assert(calls[0][0] === item, m[0] + ": this is the item");
        assertEq(calls[0][1], 1, m[0] + ": one argument");
        assert(calls[0][2] === item, m[0] + ": the sender is the item's own object");
        assert(calls[0][2] instanceof cc[m[0]], m[0] + ": of its class");
        // Anything but a function gives an item without callback.
        [null, undefined, 5, "f", {}].forEach(function (v) {
            calls = [];
            var again = m[1](v);
            assertEq(again[1], true, m[0] + " with " + String(v));
            again[0].activate();
            assertEq(calls.length, 0, m[0] + " with " + String(v) + " calls nothing");
        });
    });
    var Sub = cc.MenuItem.extend({});
    var sub = new Sub();
    var senders = [];
    sub.initWithCallback(function (s) { senders.push(s); });
    sub.activate();
    assert(senders[0] === sub, "a script subclass's instance is its own sender");
    sub.setEnabled(false);
    sub.activate();
    assertEq(senders.length, 1, "a disabled item calls nothing");
});

test("setCallback", function () {
    var item = cc.MenuItemFont.create("x");
    var target = {};
    var calls = [];
    function record(s) { calls.push([this, s]); }
    item.setCallback(record, target);
    item.activate();
    assert(calls[0][0] === target && calls[0][1] === item, "the target is this; the item is the sender");
    calls = [];
    item.setCallback(record, 5);
    item.activate();
    assert(calls[0][0] === item, "a target that is no object gives the item");
    calls = [];
    item.setCallback(record);
    item.activate();
    assert(calls[0][0] === item && calls.length === 1);
    calls = [];
    assertEq(item.setCallback(5), undefined);
    item.activate();
    assertEq(calls.length, 0, "a non-function clears the callback");
    // A callback that sets another one while it runs.
    var order = [];
    item.setCallback(function () {
        order.push("first");
        item.setCallback(function () { order.push("second"); });
        order.push("after");
    });
    item.activate();
    item.activate();
    assertEq(order.join(), "first,after,second");
    // A create's callback is kept with the object, not installed.
    calls = [];
    var made = cc.MenuItem.create(record, target);
    made.activate();
    assertEq(calls.length, 0);
});

test("toggles", function () {
    var a = box(10, 10), b = box(20, 30), c = box(5, 5);
    var toggle = cc.MenuItemToggle._create(a, b);
    assert(toggle instanceof cc.MenuItemToggle);
    assertEq(toggle.getSelectedIndex(), 0);
    assert(toggle.getSelectedItem() === a, "the first is selected");
    assertEq(sizeText(toggle.getContentSize()), "10x10");
    var senders = [];
    toggle.setCallback(function (s) { senders.push([s, toggle.getSelectedIndex()]); });
    toggle.activate();
    assert(senders[0][0] === toggle, "the toggle is the sender");
    assertEq(senders[0][1], 1, "moved to the next before the call");
    assertEq(sizeText(toggle.getContentSize()), "20x30");
    toggle.activate();
    assertEq(toggle.getSelectedIndex(), 0, "round to the first");
    [2, 100, -1, 4294967295].forEach(function (i) {
        toggle.setSelectedIndex(i);
        assertEq(toggle.getSelectedIndex(), 0, "index " + i + " refused");
    });
    toggle.addSubItem(c);
    toggle.setSelectedIndex(2);
    assert(toggle.getSelectedItem() === c);
    toggle.setSubItems([b]);
    assert(toggle.getSelectedItem() === b && toggle.getSelectedIndex() === 0);
    toggle.setSubItems([]);
    assertEq(toggle.getSelectedItem(), null);
    toggle.activate();
    var fresh = new cc.MenuItemToggle();
    assertEq(fresh.initWithItem(a), true);
    assert(fresh.getSelectedItem() === a);
    toggle.setEnabled(false);
    assertEq(toggle.isEnabled(), false);
});

test("font items: the class-wide font and each item's own", function () {
    assertEq(cc.MenuItemFont.getFontSize(), 32);
    assertEq(cc.MenuItemFont.getFontName(), "Marker Felt");
    cc.MenuItemFont.setFontSize(40);
    cc.MenuItemFont.setFontName("DejaVu Sans");
    try {
        var item = cc.MenuItemFont.create("Start");
        assertEq(item.getFontSize(), 40, "a new item takes the class-wide size");
        assertEq(item.getFontName(), "DejaVu Sans");
        item.setFontSize(20);
        item.setFontName("DejaVu Serif");
        assertEq(item.getFontSize(), 20);
        assertEq(item.getFontName(), "DejaVu Serif");
        assertEq(cc.MenuItemFont.getFontSize(), 40, "the item's own size leaves the class's");
        assertEq(cc.MenuItemFont.getFontName(), "DejaVu Sans");
        var other = cc.MenuItemFont.create("x");
        cc.MenuItemFont.setFontSize(12);
        assertEq(other.getFontSize(), 40, "the class's size reaches new items only");
    } finally {
        cc.MenuItemFont.setFontSize(32);
        cc.MenuItemFont.setFontName("Marker Felt");
    }
});

test("atlas-font items take the start character's low byte", function () {
    // ',' is 44: with 44 (or 300) first, digits.png's first item is ','.
    [[300, 8], [44, 8], [48, 0], [556, 8]].forEach(function (c) {
        var made = cc.MenuItemAtlasFont.create(",", "digits.png", 8, 12, c[0]);
        assertEq(made.getContentSize().width, c[1], "create with " + c[0]);
        var item = new cc.MenuItemAtlasFont();
        assertEq(item.initWithString(",", "digits.png", 8, 12, c[0], null), true);
        assertEq(item.getContentSize().width, c[1], "initWithString with " + c[0]);
    });
    assertEq(cc.MenuItemAtlasFont.create("1", "missing.png", 8, 12, 48), null, "no character map, no item");
});

test("label items", function () {
    var item = new cc.MenuItemLabel();
    assertEq(item.getLabel(), null);
    var label = cc.Label.createWithCharMap("digits.png", 8, 12, 48);
    label.setString("12");
    item.setLabel(label);
    assert(item.getLabel() === label);
    assertEq(sizeText(item.getContentSize()), "16x12");
    item.setString("123");
    assertEq(label.getString(), "123");
    assertEq(sizeText(item.getContentSize()), "24x12");
    var c = item.getDisabledColor();
    assertEq([c.r, c.g, c.b].join(), "126,126,126");
    label.setColor({r: 10, g: 20, b: 30});
    item.setDisabledColor({r: 1, g: 2, b: 3});
    item.setEnabled(false);
    c = label.getColor();
    assertEq([c.r, c.g, c.b].join(), "1,2,3", "disabled colour");
    item.setEnabled(true);
    c = label.getColor();
    assertEq([c.r, c.g, c.b].join(), "10,20,30", "its own colour back");
    var node = new cc.Node();
    var made = cc.MenuItemLabel.create(node);
    made.setString("ignored");
    assert(made.getLabel() === node, "a node that is no label keeps no text");
});

test("sprite and image items show the image of their state", function () {
    var n = new cc.Node(), s = new cc.Node(), d = new cc.Node();
    n.setContentSize(30, 20);
    var item = cc.MenuItemSprite.create(n, s, d);
    assert(item.getNormalImage() === n && item.getSelectedImage() === s && item.getDisabledImage() === d);
    assertEq(sizeText(item.getContentSize()), "30x20");
    function shown() { return [n.isVisible(), s.isVisible(), d.isVisible()].join(); }
    assertEq(shown(), "true,false,false");
    item.selected();
    assertEq(item.isSelected(), true);
    assertEq(shown(), "false,true,false");
    item.unselected();
    assertEq(shown(), "true,false,false");
    item.setEnabled(false);
    assertEq(shown(), "false,false,true");
    item.setDisabledImage(null);
    assertEq(item.getDisabledImage(), null);
    assertEq(d.getParent(), null, "the old image leaves the item");
    function shownOfTwo() { return [n.isVisible(), s.isVisible()].join(); }
    assertEq(shownOfTwo(), "true,false", "without a disabled image the normal one shows");
    cc.MenuItem.prototype.setEnabled.call(item, true);
    cc.MenuItem.prototype.selected.call(item);
    assertEq(shownOfTwo(), "false,true", "cc.MenuItem's methods run the item's own overrides");
    var noDisabled = cc.MenuItemSprite.create(new cc.Node(), new cc.Node(), f, {});
    assertEq(noDisabled.getDisabledImage(), null, "a function third is the callback");

    var image = new cc.MenuItemImage();
    assertEq(image.init(), true);
    assertEq(image.getNormalImage(), null);
    assertEq(image.initWithNormalImage("other.png", "other.png", "", null), true);
    assert(image.getNormalImage() instanceof cc.Sprite);
    assertEq(image.getDisabledImage(), null);
    assertEq(sizeText(image.getContentSize()), "8x8");
    assertEq(new cc.MenuItemImage().initWithNormalImage("missing.png", "other.png", "", null), false);
    var frame = cc.SpriteFrame.create("digits.png", {x: 0, y: 0, width: 16, height: 12});
    image.setNormalSpriteFrame(frame);
    assertEq(sizeText(image.getContentSize()), "16x12");
    image.setSelectedSpriteFrame(frame);
    image.setDisabledSpriteFrame(frame);
    assert(image.getDisabledImage() instanceof cc.Sprite);
    image.setDisabledSpriteFrame(null);
    assertEq(image.getDisabledImage(), null);
});

test("rect", function () {
    var item = box(20, 10);
    item.setPosition(100, 50);
    var r = item.rect();
    assertEq([r.x, r.y, r.width, r.height].join(), "90,45,20,10");
});

done();

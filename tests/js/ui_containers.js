// ccui containers: layouts and boxes, scroll views and their bars, list views
// and page views.

function size(w, h) { return {width: w, height: h}; }
function pt(x, y) { return {x: x, y: y}; }
function sized(w, h) {
    var widget = new ccui.Widget();
    widget.ignoreContentAdaptWithSize(false);
    widget.setContentSize(size(w, h));
    return widget;
}
function rgb(r, g, b) { return {r: r, g: g, b: b}; }
function xy(node) { return node.getPosition().x + "," + node.getPosition().y; }
function linear(gravity) {
    var p = new ccui.LinearLayoutParameter();
    p.setGravity(gravity);
    return p;
}
function relative(align, name, toName) {
    var p = new ccui.RelativeLayoutParameter();
    p.setAlign(align);
    if (name) p.setRelativeName(name);
    if (toName) p.setRelativeToWidgetName(toName);
    return p;
}

// Each case: the call, and the message it raises.
function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[0].toString()); });
}

test("declared lengths", function () {
    var lengths = [
        [ccui.Layout.prototype.setBackGroundColor, 1], [ccui.Layout.prototype.setBackGroundImage, 1],
        [ccui.HBox.create, 0], [ccui.Layout.prototype.ctor, 0], [ccui.ScrollView.prototype.scrollToTop, 2],
        [ccui.ScrollView.prototype.scrollToPercentBothDirection, 3], [ccui.ScrollViewBar.prototype.ctor, 0],
        [ccui.ScrollViewBar.create, 2], [ccui.ListView.prototype.scrollToItem, 3],
        [ccui.ListView.prototype.jumpToItem, 3], [ccui.PageView.prototype.addWidgetToPage, 3],
        [ccui.ListView.prototype.insertCustomItem, 2],
    ];
    lengths.forEach(function (l, i) { assertEq(l[0].length, l[1], "case " + i); });
    assertEq(Object.keys(ccui.Layout.prototype).length, 35, "34 methods and __nativeObj");
    // With the hand-written addEventListener of each.
    assertEq(Object.keys(ccui.ScrollView.prototype).length, 53);
    assertEq(Object.keys(ccui.ListView.prototype).length, 32);
    assertEq(Object.keys(ccui.PageView.prototype).length, 20);
});

test("background colours, image and their failures", function () {
    var l = new ccui.Layout();
    l.setBackGroundColor(rgb(1, 2, 3));
    var c = l.getBackGroundColor();
    assertEq([c.r, c.g, c.b].join(), "1,2,3");
    l.setBackGroundColor(rgb(4, 5, 6), rgb(7, 8, 9));
    assertEq(l.getBackGroundStartColor().r + "," + l.getBackGroundEndColor().b, "4,9");
    assertEq(l.getBackGroundColor().r, 1, "the plain colour stays");
    l.setBackGroundColorType(2);
    assertEq(l.getBackGroundColorType(), 2);
    l.setBackGroundColorVector(pt(1, 0));
    assertEq(JSON.stringify(l.getBackGroundColorVector()), JSON.stringify(pt(1, 0)));
    expectMessages([
        [function () { l.setBackGroundColor(rgb(1, 2, 3), 5); },
         "js_cocos2dx_ui_Layout_setBackGroundColor : wrong number of arguments"],
        [function () { l.setBackGroundColor(); }, "js_cocos2dx_ui_Layout_setBackGroundColor : wrong number of arguments"],
        [function () { l.setBackGroundImage("a.png", "x"); },
         "js_cocos2dx_ui_Layout_setBackGroundImage : Error processing arguments"],
        [function () { l.setBackGroundImage("a.png", 0, 1); },
         "js_cocos2dx_ui_Layout_setBackGroundImage : wrong number of arguments: 3, was expecting 1"],
        [function () { l.setLayoutType(NaN); }, "js_cocos2dx_ui_Layout_setLayoutType : Error processing arguments"],
    ]);
    // A missing image leaves no image behind.
    l.setBackGroundImage("missing.png");
    l.setBackGroundImage("missing.png", 1);
    assertEq(l.getBackGroundImageTextureSize().width, 0);
    l.setLayoutType(1.9);
    assertEq(l.getLayoutType(), 1);
    l.setBackGroundImageCapInsets({x: 1, y: 2, width: 3, height: 4});
    assertEq(l.getBackGroundImageCapInsets().height, 4);
    l.setClippingEnabled(true);
    l.setClippingType(1);
    assertEq(l.isClippingEnabled() + "," + l.getClippingType(), "true,1");
});

test("opacity bytes keep their low bits", function () {
    var l = new ccui.Layout(), s = new ccui.ScrollView();
    [[256, 0], [300, 44], [-1, 255], [100, 100]].forEach(function (c) {
        l.setBackGroundColorOpacity(c[0]);
        assertEq(l.getBackGroundColorOpacity(), c[1], "colour " + c[0]);
        l.setBackGroundImageOpacity(c[0]);
        assertEq(l.getBackGroundImageOpacity(), c[1], "image " + c[0]);
        s.setScrollBarOpacity(c[0]);
        assertEq(s.getScrollBarOpacity(), c[1], "bar " + c[0]);
    });
});

test("boxes: create with a size, then without", function () {
    var boxes = [[ccui.HBox, "HBox", 2], [ccui.VBox, "VBox", 1], [ccui.RelativeBox, "RelativeBox", 3]];
    boxes.forEach(function (b) {
        var sizedBox = b[0].create(size(100, 50));
        assert(sizedBox instanceof b[0], b[1]);
        assertEq(sizedBox.getContentSize().width, 100, b[1]);
        assertEq(sizedBox.getLayoutType(), b[2], b[1]);
        assertEq(b[0].create().getContentSize().width, 0, b[1]);
        assertEq(new b[0]().initWithSize(size(3, 4)), true);
        [[5], [size(1, 1), 2]].forEach(function (args) {
            assertThrows(function () { b[0].create.apply(null, args); },
                         "js_cocos2dx_ui_" + b[1] + "_create : wrong number of arguments");
        });
    });
});

test("createInstance gives objects of the dynamic class", function () {
    [[ccui.Layout, "Layout"], [ccui.ScrollView, "ScrollView"], [ccui.ListView, "ListView"],
     [ccui.PageView, "PageView"]].forEach(function (c) {
        var made = c[0].createInstance();
        assert(made instanceof c[0], c[1]);
        assertEq(Object.getPrototypeOf(made), c[0].prototype, c[1]);
        made.setLayoutType(0);
        assertThrows(function () { c[0].createInstance(1); },
                     "js_cocos2dx_ui_" + c[1] + "_createInstance : wrong number of arguments");
    });
});

test("vertical and horizontal layouts place children by gravity", function () {
    // Children 20x10, anchored at their centre; a 100x100 layout.
    // Margins are set natively (their script accessors are bound elsewhere).
    var cases = [
        // type, [gravity] per child, expected positions
        [1, [[0], [0]], "10,95;10,85"],
        [1, [[1], [3]], "10,95;90,85"],
        [1, [[6], [6]], "50,95;50,85"],
        [2, [[0], [0]], "10,5;30,5"],
        [2, [[2], [4]], "10,95;30,5"],
        [2, [[5], [5]], "10,50;30,50"],
    ];
    cases.forEach(function (c, i) {
        var l = new ccui.Layout();
        l.setContentSize(size(100, 100));
        l.setLayoutType(c[0]);
        var children = c[1].map(function (p) {
            var w = sized(20, 10);
            w.setLayoutParameter(linear(p[0]));
            l.addChild(w);
            return w;
        });
        l.forceDoLayout();
        assertEq(children.map(xy).join(";"), c[2], "case " + i);
    });
});

test("relative layouts align to the layout and to named siblings", function () {
    // A 100x100 layout; the anchor child "a" is 20x10 at the centre.
    var cases = [
        [1, "10,95"], [3, "90,95"], [5, "50,50"], [7, "10,5"], [9, "90,5"], [8, "50,5"], [10, "50,60"],
        [11, "50,60"], [14, "30,50"], [17, "70,50"], [21, "50,40"], [15, "30,50"], [0, "10,95"],
    ];
    cases.forEach(function (c, i) {
        var l = ccui.RelativeBox.create(size(100, 100));
        var b = sized(20, 10);
        b.setLayoutParameter(relative(c[0], "b", "a"));
        l.addChild(b);  // before its sibling: placed after it all the same
        var a = sized(20, 10);
        a.setLayoutParameter(relative(5, "a"));
        l.addChild(a);
        l.forceDoLayout();
        assertEq(xy(a), "50,50", "case " + i);
        assertEq(xy(b), c[1], "case " + i);
    });
    // A sibling name that nobody carries leaves the child where it was.
    var l = ccui.RelativeBox.create(size(100, 100));
    var lost = sized(10, 10);
    lost.setPosition(pt(7, 7));
    lost.setLayoutParameter(relative(10, "x", "nobody"));
    l.addChild(lost);
    l.forceDoLayout();
    assertEq(xy(lost), "7,7");
});

test("requestDoLayout waits for the next drawing", function () {
    var l = ccui.VBox.create(size(100, 100));
    var w = sized(20, 10);
    l.addChild(w);
    l.requestDoLayout();
    assertEq(xy(w), "0,0", "not yet placed");
    l.visit();
    assertEq(xy(w), "10,95");
});

test("the inner container is one object and jumps stay within it", function () {
    var s = new ccui.ScrollView();
    s.setContentSize(size(100, 100));
    var inner = s.getInnerContainer();
    assert(inner instanceof ccui.Layout);
    assert(s.getInnerContainer() === inner);
    s.setInnerContainerSize(size(300, 500));
    assertEq(xy(inner), "0,-400", "the top shows");
    var cases = [
        ["jumpToBottom", [], "0,0"], ["jumpToTop", [], "0,-400"], ["jumpToRight", [], "-200,-400"],
        ["jumpToLeft", [], "0,-400"], ["jumpToBottomRight", [], "-200,0"], ["jumpToTopLeft", [], "0,-400"],
        ["jumpToTopRight", [], "-200,-400"], ["jumpToBottomLeft", [], "0,0"],
        ["jumpToPercentVertical", [25], "0,-300"], ["jumpToPercentHorizontal", [50], "-100,-300"],
        ["jumpToPercentBothDirection", [pt(200, -50)], "-200,-400"],
        ["jumpToPercentVertical", [300], "-200,0"],
    ];
    cases.forEach(function (c) {
        s[c[0]].apply(s, c[1]);
        assertEq(xy(inner), c[2], c[0] + "(" + c[1] + ")");
    });
    var child = new ccui.Widget();
    s.addChild(child);
    assert(child.getParent() === inner, "children live in the container");
    assertEq(s.getChildrenCount(), 1);
    s.setInnerContainerSize(size(10, NaN));
    assertEq(s.getInnerContainerSize().width, 100, "never below the view");
    expectMessages([
        [function () { s.jumpToPercentBothDirection(pt(NaN, 0)); },
         "js_cocos2dx_ui_ScrollView_jumpToPercentBothDirection : Error processing arguments"],
        [function () { s.scrollToTop(1); },
         "js_cocos2dx_ui_ScrollView_scrollToTop : wrong number of arguments: 1, was expecting 2"],
        [function () { s.scrollToBottom("x", true); },
         "js_cocos2dx_ui_ScrollView_scrollToBottom : Error processing arguments"],
    ]);
});

test("scroll view settings are kept and reported", function () {
    var s = new ccui.ScrollView();
    assertEq([s.getDirection(), s.isBounceEnabled(), s.isInertiaScrollEnabled(), s.isScrollBarEnabled()].join(),
             "1,false,true,true");
    var settings = [
        ["setDirection", "getDirection", 3], ["setBounceEnabled", "isBounceEnabled", true],
        ["setInertiaScrollEnabled", "isInertiaScrollEnabled", false],
        ["setScrollBarAutoHideEnabled", "isScrollBarAutoHideEnabled", false],
        ["setScrollBarAutoHideTime", "getScrollBarAutoHideTime", 1.5], ["setScrollBarWidth", "getScrollBarWidth", 6],
        ["setScrollBarEnabled", "isScrollBarEnabled", false],
    ];
    settings.forEach(function (c) {
        s[c[0]](c[2]);
        assertEq(s[c[1]](), c[2], c[0]);
    });
    s.setScrollBarColor(rgb(9, 8, 7));
    assertEq(s.getScrollBarColor().g, 8);
    s.setScrollBarPositionFromCorner(pt(3, 4));
    assertEq(s.getScrollBarPositionFromCornerForVertical().y, 4);
    s.setScrollBarPositionFromCornerForHorizontal(pt(5, 6));
    assertEq(s.getScrollBarPositionFromCornerForHorizontal().x + "," + s.getScrollBarPositionFromCornerForVertical().x,
             "5,3");
    s.scrollToBottom("", "yes");
});

test("scroll bars are made for a view and a direction", function () {
    var s = new ccui.ScrollView();
    var bar = new ccui.ScrollViewBar(s, 1);
    assert(bar instanceof ccui.ScrollViewBar && bar instanceof cc.ProtectedNode);
    bar.setWidth(8);
    bar.setAutoHideTime(0.5);
    bar.setPositionFromCorner(pt(2, 3));
    assertEq([bar.getWidth(), bar.getAutoHideTime(), bar.getPositionFromCorner().y].join(), "8,0.5,3");
    assert(ccui.ScrollViewBar.create(s, 2) instanceof ccui.ScrollViewBar);
    assert(ccui.ScrollViewBar.create(null, 2) instanceof ccui.ScrollViewBar, "no parent");
    bar.onScrolled(pt(0, 0));
    expectMessages([
        [function () { new ccui.ScrollViewBar(); }, "js_cocos2dx_ui_ScrollViewBar_constructor : Error processing arguments"],
        [function () { new ccui.ScrollViewBar(s); }, "js_cocos2dx_ui_ScrollViewBar_constructor : Error processing arguments"],
        [function () { new ccui.ScrollViewBar(5, 1); }, "js_cocos2dx_ui_ScrollViewBar_constructor : Error processing arguments"],
        [function () { new ccui.ScrollViewBar({}, 1); }, "Invalid Native Object"],
        [function () { new ccui.ScrollViewBar(new cc.Node(), 1); },
         "js_cocos2dx_ui_ScrollViewBar_constructor : Error processing arguments"],
        [function () { bar.ctor(s, "down"); }, "js_cocos2dx_ui_ScrollViewBar_ctor : Error processing arguments"],
        [function () { ccui.ScrollViewBar.create(s, 1, 2); }, "js_cocos2dx_ui_ScrollViewBar_create : wrong number of arguments"],
        [function () { ccui.ScrollViewBar.create(s, NaN); }, "js_cocos2dx_ui_ScrollViewBar_create : Error processing arguments"],
    ]);
});

test("list view items keep their order and their objects", function () {
    var list = new ccui.ListView();
    list.setContentSize(size(100, 50));
    var empty = list.getItems();
    assertEq(empty.length, 0);
    assert(list.getItems() !== empty, "a new array each call");
    var a = sized(40, 20), b = new ccui.Button(), c = sized(30, 20);
    b.ignoreContentAdaptWithSize(false);
    b.setContentSize(size(60, 20));
    [a, b, c].forEach(function (w) { list.pushBackCustomItem(w); });
    var items = list.getItems();
    assertEq(items.length, 3);
    assert(items[0] === a && items[1] === b && items[2] === c);
    assert(items[1] instanceof ccui.Button);
    items.pop();
    assertEq(list.getItems().length, 3, "the array is a copy");
    assertEq([list.getIndex(a), list.getIndex(c), list.getIndex(new ccui.Widget()), list.getIndex(null)].join(),
             "0,2,-1,-1");
    assert(list.getItem(1.7) === b);
    [-1, 3, 2147483647, -2147483648].forEach(function (i) { assertEq(list.getItem(i), null, "index " + i); });
    assertEq(list.getCurSelectedIndex(), -1);

    var d = sized(10, 10);
    list.insertCustomItem(d, 1);
    list.insertCustomItem(sized(10, 10), 9);
    list.insertCustomItem(sized(10, 10), -1);
    assertEq(list.getItems().map(function (w) { return list.getIndex(w); }).join(), "0,1,2,3");
    assert(list.getItem(1) === d);
    list.removeItem(1);
    list.removeItem(7);
    list.removeItem(-1);
    assert(list.getItem(1) === b && d.getParent() === null);
    list.removeLastItem();
    assertEq(list.getItems().length, 2);
    list.pushBackCustomItem(a);
    assertEq(list.getItems().length, 2, "an item is in the list once");

    // Default items are copies of the model.
    list.pushBackDefaultItem();
    assertEq(list.getItems().length, 2, "no model, no item");
    var model = sized(33, 11);
    model.setTag(5);
    list.setItemModel(model);
    list.pushBackDefaultItem();
    list.insertDefaultItem(0);
    var made = list.getItems();
    assertEq(made.length, 4);
    assert(made[0] !== model && made[3] !== model && made[0] !== made[3]);
    assertEq(made[0].getTag() + "," + made[3].getContentSize().width, "5,33");
    list.removeAllItems();
    assertEq(list.getItems().length, 0);
    list.removeLastItem();

    // Widget children are items, and copies of the list keep copies of them.
    var extra = sized(10, 10);
    list.addChild(extra);
    list.addChild(new cc.Node());
    assertEq(list.getItems().length, 1, "only widgets are items");
    assert(list.getItem(0) === extra);
    var copy = list.clone();
    assertEq(copy.getItems().length, 1);
    assert(copy.getItem(0) !== extra && copy.getItem(0).getContentSize().width === 10);
});

test("list view items are laid out along the direction", function () {
    var list = ccui.ListView.create();
    list.setContentSize(size(100, 50));
    var items = [sized(40, 20), sized(60, 20), sized(30, 20)];
    items.forEach(function (w) { list.pushBackCustomItem(w); });
    list.setItemsMargin(5);
    list.doLayout();
    assertEq(list.getInnerContainerSize().height, 70);
    assertEq(items.map(xy).join(";"), "50,60;50,35;50,10", "centred from the top");
    list.setGravity(0);
    list.doLayout();
    assertEq(items.map(xy).join(";"), "20,60;30,35;15,10", "left");
    list.setGravity(1);
    list.doLayout();
    assertEq(xy(items[0]), "80,60", "right");
    list.setDirection(2);
    list.setGravity(3);
    list.doLayout();
    assertEq(list.getInnerContainerSize().width, 140);
    assertEq(items.map(xy).join(";"), "20,40;75,40;125,40", "from the left, at the top");
    assertEq(list.getItemsMargin(), 5);
});

test("list view queries and jumps follow the container", function () {
    var list = ccui.ListView.create();
    list.setContentSize(size(100, 50));
    var items = [];
    for (var i = 0; i < 5; i++) {
        items.push(sized(100, 20));
        list.pushBackCustomItem(items[i]);
    }
    list.doLayout();  // items at y 90, 70, 50, 30, 10 of a 100-high container
    assert(list.getTopmostItemInCurrentView() === items[0]);
    assert(list.getCenterItemInCurrentView() === items[1]);
    assert(list.getBottommostItemInCurrentView() === items[2]);
    assertEq(list.getLeftmostItemInCurrentView(), null, "a vertical list has no left");
    assertEq(list.getRightmostItemInCurrentView(), null);
    list.jumpToItem(3, pt(0.5, 0.5), pt(0.5, 0.5));
    assertEq(list.getInnerContainerPosition().y, -5);
    assert(list.getCenterItemInCurrentView() === items[3]);
    list.jumpToItem(4, pt(0, 1), pt(0, 1));
    assertEq(list.getInnerContainerPosition().y, 0, "clamped at the bottom");
    list.jumpToItem(9, pt(0, 0), pt(0, 0));
    assertEq(list.getInnerContainerPosition().y, 0, "no such item");
    assert(list.getClosestItemToPosition(pt(50, 0), pt(0.5, 0)) === items[4]);
    assert(list.getClosestItemToPositionInCurrentView(pt(0, 1), pt(0, 1)) === items[2]);
    list.scrollToItem(0, pt(0, 1), pt(0, 1));
    list.scrollToItem(0, pt(0, 1), pt(0, 1), 0);
    assertEq(list.getInnerContainerPosition().y, -50, "a time of 0 jumps");
    list.setMagneticType(2);
    list.setMagneticAllowedOutOfBoundary(false);
    assertEq(list.getMagneticType() + "," + list.getMagneticAllowedOutOfBoundary(), "2,false");
    expectMessages([
        [function () { list.scrollToItem(0, pt(0, 0)); }, "js_cocos2dx_ui_ListView_scrollToItem : wrong number of arguments"],
        [function () { list.scrollToItem(0, pt(0, 0), pt(0, 0), 1, 2); },
         "js_cocos2dx_ui_ListView_scrollToItem : wrong number of arguments"],
        [function () { list.scrollToItem(0, pt(0, 0), pt(0, 0), "x"); },
         "js_cocos2dx_ui_ListView_scrollToItem : wrong number of arguments"],
        [function () { list.jumpToItem(0, pt(0, NaN), pt(0, 0)); },
         "js_cocos2dx_ui_ListView_jumpToItem : Error processing arguments"],
        [function () { list.jumpToItem(0, pt(0, 0)); },
         "js_cocos2dx_ui_ListView_jumpToItem : wrong number of arguments: 2, was expecting 3"],
        [function () { list.getItem(NaN); }, "js_cocos2dx_ui_ListView_getItem : Error processing arguments"],
        [function () { list.pushBackCustomItem({}); }, "Invalid Native Object"],
        [function () { list.pushBackCustomItem(5); },
         "js_cocos2dx_ui_ListView_pushBackCustomItem : Error processing arguments"],
        [function () { list.pushBackCustomItem(new cc.Node()); },
         "js_cocos2dx_ui_ListView_pushBackCustomItem : Error processing arguments"],
        [function () { list.insertCustomItem({}, "x"); }, "Invalid Native Object"],
    ]);
});

test("page view pages keep their order and their objects", function () {
    var pv = new ccui.PageView();
    pv.setContentSize(size(100, 80));
    assertEq(pv.getCurPageIndex(), -1);
    assertEq(pv.getPages().length, 0);
    var p0 = new ccui.Layout(), p1 = new ccui.HBox(), p2 = new ccui.Layout();
    pv.addPage(p0);
    pv.addPage(p2);
    pv.insertPage(p1, "1");
    pv.addPage(p0);
    pv.addPage(null);
    var pages = pv.getPages();
    assertEq(pages.length, 3);
    assert(pages[0] === p0 && pages[1] === p1 && pages[2] === p2);
    assert(pages[1] instanceof ccui.HBox);
    assertEq(p1.getContentSize().width, 100, "pages take the view's size");
    assert(pv.getPage(2.9) === p2);
    assertEq(pv.getPage(3), null);
    assertEq(pv.getPage(-1), null);
    assertEq(pv.getCurPageIndex(), 0);
    pv.setCurPageIndex(2);
    assertEq(pv.getCurPageIndex() + ";" + xy(p2) + ";" + xy(p0), "2;0,0;-200,0");
    pv.setCurPageIndex(7);
    assertEq(pv.getCurPageIndex(), 2);
    pv.setDirection(1);
    assertEq(pv.getDirection() + ";" + xy(p0) + ";" + xy(p2), "1;0,160;0,0");

    var w = new ccui.Widget();
    pv.addWidgetToPage(w, 1, false);
    assert(w.getParent() === p1);
    var v = new ccui.Widget();
    pv.addWidgetToPage(v, 5, false);
    assertEq(v.getParent(), null, "no page, none made");
    pv.addWidgetToPage(v, 5, 0);
    assertEq(pv.getPages().length, 3, "0 is false");
    pv.addWidgetToPage(v, 5, true);
    assertEq(pv.getPages().length, 4);
    assert(v.getParent() === pv.getPage(3));

    pv.removePage(p1);
    pv.removePage(new ccui.Layout());
    pv.removePageAtIndex(9);
    assertEq(pv.getPages().length, 3);
    assert(pv.getPage(1) === p2 && pv.getCurPageIndex() === 1, "the shown page stays shown");
    pv.removePageAtIndex(0);
    assert(pv.getPage(0) === p2);
    pv.removeAllPages();
    assertEq(pv.getPages().length + "," + pv.getCurPageIndex(), "0,-1");

    pv.setCustomScrollThreshold(30);
    pv.setUsingCustomScrollThreshold(true);
    assertEq(pv.getCustomScrollThreshold() + "," + pv.isUsingCustomScrollThreshold(), "30,true");
    expectMessages([
        [function () { pv.addPage(new ccui.Widget()); }, "js_cocos2dx_ui_PageView_addPage : Error processing arguments"],
        [function () { pv.insertPage({}, 0); }, "Invalid Native Object"],
        [function () { pv.getPage(NaN); }, "js_cocos2dx_ui_PageView_getPage : Error processing arguments"],
        [function () { pv.setCustomScrollThreshold(NaN); },
         "js_cocos2dx_ui_PageView_setCustomScrollThreshold : Error processing arguments"],
    ]);
});

done();

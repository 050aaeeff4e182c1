// The ccui module: its classes, ccui.Widget, ccui.Helper and the layout
// parameters.

var UI_ORDER = ["Widget", "Layout", "RelativeBox", "AbstractCheckButton", "CheckBox", "TextAtlas", "TextBMFont",
    "LoadingBar", "TextField", "RichText", "Scale9Sprite", "RichElement", "RichElementCustomNode", "VBox", "Slider",
    "RadioButtonGroup", "ScrollView", "ListView", "LayoutComponent", "Button", "LayoutParameter",
    "LinearLayoutParameter", "RadioButton", "ImageView", "ScrollViewBar", "HBox", "RichElementText", "PageView",
    "Helper", "EditBox", "Text", "RichElementImage", "RelativeLayoutParameter", "UICCTextField"];
function size(w, h) { return {width: w, height: h}; }
function pt(x, y) { return {x: x, y: y}; }
function rect(x, y, w, h) { return {x: x, y: y, width: w, height: h}; }

var NOT_EXTENDABLE = ["AbstractCheckButton", "Helper", "LayoutParameter", "LinearLayoutParameter",
    "RelativeLayoutParameter", "UICCTextField"];

test("ccui holds the 34 classes in order, with their parents", function () {
    assertEq(Object.getOwnPropertyNames(ccui).join(), UI_ORDER.join());
    var parents = [
        ["Widget", cc.ProtectedNode], ["Layout", ccui.Widget], ["RelativeBox", ccui.Layout],
        ["CheckBox", ccui.AbstractCheckButton], ["RadioButton", ccui.AbstractCheckButton],
        ["Scale9Sprite", cc.Node], ["RichElementText", ccui.RichElement], ["ListView", ccui.ScrollView],
        ["PageView", ccui.Layout], ["LayoutComponent", cc.Component], ["ScrollViewBar", cc.ProtectedNode],
        ["LinearLayoutParameter", ccui.LayoutParameter], ["RelativeLayoutParameter", ccui.LayoutParameter],
        ["UICCTextField", cc.TextFieldTTF],
    ];
    parents.forEach(function (p) {
        assert(Object.getPrototypeOf(ccui[p[0]].prototype) === p[1].prototype, p[0]);
    });
    ["Helper", "LayoutParameter", "RichElement"].forEach(function (name) {
        assert(Object.getPrototypeOf(ccui[name].prototype) === Object.prototype, name);
    });
    var widget = new ccui.Widget();
    assert(widget instanceof cc.ProtectedNode && widget instanceof cc.Node);
    assert(new ccui.Button() instanceof ccui.Widget);
    assert(!(new ccui.LayoutParameter() instanceof cc.Node));
    assertEq(Object.keys(ccui.Helper.prototype).join(), "__nativeObj");
    assertEq(typeof ccui.Helper.seekWidgetByName, "function");
    assertEq(widget.__nativeObj, true);
});

test("extend on exactly the 28 classes scripts may subclass", function () {
    var extendable = UI_ORDER.filter(function (name) { return ccui[name].extend === cc.Class.extend; });
    assertEq(extendable.length, 28);
    NOT_EXTENDABLE.forEach(function (name) {
        assertEq(ccui[name].extend, undefined, name);
        assertEq(ccui[name].prototype.hasOwnProperty("ctor"), false, name);
    });
    var MyButton = ccui.Button.extend({ ctor: function () { this._super(); this.made = true; } });
    var b = new MyButton();
    assert(b.made && b instanceof ccui.Button);
    b.setEnabled(false);
    assertEq(b.isEnabled(), false);
});

test("widget messages", function () {
    var w = new ccui.Widget();
    var cases = [
        [function () { ccui.Widget.create(1); }, "js_cocos2dx_ui_Widget_create : wrong number of arguments"],
        [function () { ccui.Widget.enableDpadNavigation(); },
         "js_cocos2dx_ui_Widget_enableDpadNavigation : wrong number of arguments"],
        [function () { w.updateSizeAndPosition("big"); },
         "js_cocos2dx_ui_Widget_updateSizeAndPosition : wrong number of arguments"],
        [function () { w.updateSizeAndPosition(size(1, 1), 2); },
         "js_cocos2dx_ui_Widget_updateSizeAndPosition : wrong number of arguments"],
        [function () { w.clone(1); }, "js_cocos2dx_ui_Widget_clone : wrong number of arguments: 1, was expecting 0"],
        [function () { w.addClickEventListener(); },
         "js_cocos2dx_ui_Widget_addClickEventListener : wrong number of arguments: 0, was expecting 1"],
        [function () { w.addCCSEventListener(1, 2); },
         "js_cocos2dx_ui_Widget_addCCSEventListener : wrong number of arguments: 2, was expecting 1"],
        [function () { w.setLayoutParameter({}); }, "Invalid Native Object"],
        [function () { w.setLayoutParameter(5); }, "js_cocos2dx_ui_Widget_setLayoutParameter : Error processing arguments"],
        [function () { w.setLayoutParameter(new cc.Node()); },
         "js_cocos2dx_ui_Widget_setLayoutParameter : Error processing arguments"],
        [function () { w.setSizePercent(5); }, "js_cocos2dx_ui_Widget_setSizePercent : Error processing arguments"],
        [function () { w.hitTest(pt(0, 0), null, new cc.Node()); },
         "js_cocos2dx_ui_Widget_hitTest : Error processing arguments"],
        [function () { w.hitTest(pt(0, 0), null, {}); }, "Invalid Native Object"],
        [function () { w.dispatchFocusEvent(new cc.Node(), null); },
         "js_cocos2dx_ui_Widget_dispatchFocusEvent : Error processing arguments"],
        [function () { ccui.Widget.prototype.clone.call(new cc.Node()); },
         "js_cocos2dx_ui_Widget_clone : Invalid Native Object"],
        [function () { ccui.Widget.prototype._init.call({}); }, "js_cocos2dx_ui_Widget_init : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1]); });
});

test("helper and layout-parameter messages", function () {
    var lp = new ccui.LayoutParameter();
    var cases = [
        [function () { ccui.Helper.seekWidgetByName(null); },
         "js_cocos2dx_ui_Helper_seekWidgetByName : wrong number of arguments"],
        [function () { ccui.Helper.getSubStringOfUTF8String("abc", "x", 1); },
         "js_cocos2dx_ui_Helper_getSubStringOfUTF8String : Error processing arguments"],
        [function () { ccui.Helper.seekWidgetByTag({}, 1); }, "Invalid Native Object"],
        [function () { ccui.Helper.restrictCapInsetRect(1, size(1, 1)); },
         "js_cocos2dx_ui_Helper_restrictCapInsetRect : Error processing arguments"],
        [function () { ccui.LayoutParameter.create(1); },
         "js_cocos2dx_ui_LayoutParameter_create : wrong number of arguments"],
        [function () { lp.copyProperties(5); }, "js_cocos2dx_ui_LayoutParameter_copyProperties : Error processing arguments"],
        [function () { lp.copyProperties({}); }, "Invalid Native Object"],
        [function () { lp.clone(1); }, "js_cocos2dx_ui_LayoutParameter_clone : wrong number of arguments: 1, was expecting 0"],
        [function () { new ccui.RelativeLayoutParameter().setRelativeName(undefined); },
         "js_cocos2dx_ui_RelativeLayoutParameter_setRelativeName : Error processing arguments"],
        [function () { new ccui.RelativeLayoutParameter().setRelativeName(null); },
         "js_cocos2dx_ui_RelativeLayoutParameter_setRelativeName : Error processing arguments"],
        [function () { new ccui.LinearLayoutParameter().setGravity(NaN); },
         "js_cocos2dx_ui_LinearLayoutParameter_setGravity : Error processing arguments"],
        [function () { ccui.LinearLayoutParameter.prototype.getGravity.call(lp); },
         "js_cocos2dx_ui_LinearLayoutParameter_getGravity : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1]); });
});

test("_init is the engine's init; init stays the node's", function () {
    var w = ccui.Widget.create();
    assert(w instanceof ccui.Widget);
    assertEq(w._init(), true);
    assert(w.init === cc.Node.prototype.init);
    assertEq(ccui.Widget.prototype.hasOwnProperty("init"), false);
});

test("size and position percentages follow the parent's size", function () {
    var parent = new ccui.Widget();
    parent.ignoreContentAdaptWithSize(false);
    parent.setContentSize(size(200, 100));
    var w = new ccui.Widget();
    w.ignoreContentAdaptWithSize(false);
    parent.addChild(w);
    w.setSizeType(1);  // percent
    w.setSizePercent(pt(0.5, 0.25));
    var got = w.getContentSize();
    assertEq(got.width, 100);
    assertEq(got.height, 25);
    w.setPositionType(1);  // percent
    w.setPositionPercent(pt(0.5, 0.5));
    assertEq(w.getPosition().x, 100);
    assertEq(w.getPosition().y, 50);
    // Against another parent size, by both forms.
    w.updateSizeAndPosition(size(400, 400));
    assertEq(w.getContentSize().width, 200);
    assertEq(w.getPosition().y, 200);
    w.updateSizeAndPosition();
    assertEq(w.getContentSize().width, 100);
    assertEq(w.getSizeType(), 1);
    assertEq(w.getPositionType(), 1);
    assertEq(w.getCustomSize().height, 25);
    // Boundaries of the anchored box.
    w.setPosition(pt(100, 50));
    assertEq(w.getLeftBoundary(), 50);
    assertEq(w.getRightBoundary(), 150);
    assertEq(w.getBottomBoundary(), 37.5);
    assertEq(w.getTopBoundary(), 62.5);
    // Without a parent nothing moves.
    var lone = new ccui.Widget();
    lone.setPosition(pt(3, 4));
    lone.updateSizeAndPosition();
    assertEq(lone.getPosition().x, 3);
});

test("bright, enabled, flip and highlight state", function () {
    var w = new ccui.Widget();
    assertEq(w.isBright(), true);
    assertEq(w.isEnabled(), true);
    w.setEnabled(false);
    assertEq(w.isEnabled(), false);
    assertEq(w.isBright(), false);
    w.setBright(true);
    assertEq(w.isBright(), true);
    w.setHighlighted(true);
    assertEq(w.isHighlighted(), true);
    w.setFlippedX(true);
    assertEq(w.isFlippedX() + "," + w.isFlippedY(), "true,false");
    w.setTouchEnabled(true);
    assertEq(w.isTouchEnabled(), true);
    assertEq(w.isSwallowTouches(), true);
    w.setSwallowTouches(false);
    assertEq(w.isSwallowTouches(), false);
    w.setPropagateTouchEvents(false);
    assertEq(w.isPropagateTouchEvents(), false);
    w.setCallbackName("onOk");
    w.setCallbackType("Click");
    w.setActionTag(12);
    assertEq(w.getCallbackName() + w.getCallbackType() + w.getActionTag(), "onOkClick12");
    assert(w.getVirtualRenderer() === w);
});

test("layout parameters: slot, null, clone keeps the class", function () {
    var w = new ccui.Widget();
    assertEq(w.getLayoutParameter(), null);
    var rel = ccui.RelativeLayoutParameter.create();
    rel.setAlign(5);
    rel.setRelativeName(12);
    rel.setRelativeToWidgetName("left");
    w.setLayoutParameter(rel);
    assert(w.getLayoutParameter() === rel);
    w.setLayoutParameter(null);
    assertEq(w.getLayoutParameter(), null);

    assertEq(rel.getRelativeName(), "12");
    var copy = rel.clone();
    assert(copy instanceof ccui.RelativeLayoutParameter && copy !== rel);
    assertEq(copy.getAlign(), 5);
    assertEq(copy.getRelativeToWidgetName(), "left");
    assertEq(copy.getLayoutType(), 2);
    assert(rel.createCloneInstance() instanceof ccui.RelativeLayoutParameter);

    var lin = new ccui.LinearLayoutParameter();
    lin.setGravity("2");
    assertEq(lin.getGravity(), 2);
    assert(lin.clone() instanceof ccui.LinearLayoutParameter);
    var other = new ccui.LinearLayoutParameter();
    other.copyProperties(lin);
    assertEq(other.getGravity(), 2);
    other.copyProperties(null);
    assertEq(other.getGravity(), 2);
    assertEq(new ccui.LayoutParameter().getLayoutType(), 0);
    assertEq(ccui.LayoutParameter.create().clone().getLayoutType(), 0);
});

test("clone makes a widget of the same class, with its properties and children", function () {
    var b = new ccui.Button();
    b.setName("ok");
    b.setTag(7);
    b.setEnabled(false);
    b.setActionTag(3);
    b.setLayoutParameter(new ccui.LinearLayoutParameter());
    b.addChild(new ccui.Text());
    b.addChild(new cc.Node());
    var copy = b.clone();
    assert(copy instanceof ccui.Button && copy !== b);
    assertEq(copy.getName() + copy.getTag() + copy.isEnabled() + copy.getActionTag(), "ok7false3");
    assert(copy.getLayoutParameter() instanceof ccui.LinearLayoutParameter);
    assert(copy.getLayoutParameter() !== b.getLayoutParameter());
    assertEq(copy.getChildrenCount(), 1);
    assert(copy.getChildren()[0] instanceof ccui.Text);
    assert(new ccui.ListView().clone() instanceof ccui.ListView);
});

test("UTF-8 substrings by characters, clamped", function () {
    var text = "añ€😀z";
    var cases = [
        [0, 5, "añ€😀z"], [1, 2, "ñ€"], [3, 1, "😀"], [3, 100, "😀z"], [4, 0, ""],
        [5, 1, ""], [100, 3, ""], [-1, 2, ""], [0, -1, "añ€😀z"], [2, 4294967295, "€😀z"], ["1", "1", "ñ"],
    ];
    cases.forEach(function (c) {
        assertEq(ccui.Helper.getSubStringOfUTF8String(text, c[0], c[1]), c[2], c[0] + "," + c[1]);
    });
    assertEq(ccui.Helper.getSubStringOfUTF8String("", 0, 3), "");
});

test("helper searches, rectangles and layout", function () {
    var root = new ccui.Layout();
    var a = new ccui.Button();
    a.setName("a");
    a.setTag(1);
    var b = new ccui.Text();
    b.setName("b");
    b.setTag(2);
    b.setActionTag(9);
    root.addChild(a);
    a.addChild(b);
    var node = new cc.Node();
    node.setName("n");
    root.addChild(node);
    assert(ccui.Helper.seekWidgetByName(root, "b") === b);
    assert(ccui.Helper.seekWidgetByTag(root, 1) === a);
    assert(ccui.Helper.seekActionWidgetByActionTag(root, 9) === b);
    assertEq(ccui.Helper.seekWidgetByName(root, "n"), null);
    assertEq(ccui.Helper.seekWidgetByName(root, "none"), null);
    assertEq(ccui.Helper.seekWidgetByTag(null, 1), null);

    var r = ccui.Helper.restrictCapInsetRect(rect(1, 2, 50, 3), size(10, 10));
    assertEq([r.x, r.y, r.width, r.height].join(), "5,2,1,3");
    r = ccui.Helper.restrictCapInsetRect(rect(1, 2, 5, 30), size(10, 0));
    assertEq([r.x, r.y, r.width, r.height].join(), "1,0,5,0");
    var screen = ccui.Helper.convertBoundingBoxToScreen(null);
    assertEq(screen.width, 0);

    // doLayout refreshes the layout components of the children.
    var parent = new cc.Node();
    parent.setContentSize(size(100, 100));
    var child = new ccui.Widget();
    parent.addChild(child);
    child.setPositionType(1);
    child.setPositionPercent(pt(0.5, 0.5));
    parent.setContentSize(size(300, 300));
    child.addComponent(new ccui.LayoutComponent());
    ccui.Helper.changeLayoutSystemActiveState(false);
    ccui.Helper.doLayout(parent);
    assertEq(child.getPosition().x, 50);
    ccui.Helper.changeLayoutSystemActiveState(true);
    ccui.Helper.doLayout(parent);
    assertEq(child.getPosition().x, 150);
    ccui.Helper.doLayout(null);
});

test("hitTest: a point in the box; null as the third argument", function () {
    var w = new ccui.Widget();
    w.ignoreContentAdaptWithSize(false);
    w.setContentSize(size(10, 10));
    w.setPosition(pt(100, 100));
    assertEq(w.hitTest(pt(100, 100), null, null), true);
    assertEq(w.hitTest(pt(120, 100), null, null), false);
    assertEq(w.isClippingParentContainsPoint(pt(0, 0)), true);
});

test("focus: request, current widget, focus listeners get the widgets", function () {
    var a = new ccui.Button(), b = new ccui.Text();
    var seen = [];
    var listener = cc.EventListenerFocus.create();
    listener.onFocusChanged = function (losing, gaining) { seen.push([losing, gaining]); };
    var dispatcher = cc.director.getEventDispatcher();
    dispatcher.addEventListenerWithFixedPriority(listener, 1);
    try {
        a.requestFocus();
        assertEq(a.isFocused(), true);
        assert(a.getCurrentFocusedWidget() === a);
        b.requestFocus();
        assertEq(a.isFocused(), false);
        assertEq(b.isFocused(), true);
        assert(b.getCurrentFocusedWidget() === b);
        assertEq(seen.length, 2);
        assert(seen[1][0] === a && seen[1][1] === b);
        assert(seen[1][1] instanceof ccui.Text);
        b.dispatchFocusEvent(b, b);
        assertEq(seen.length, 2);
        a.onFocusChange(b, a);
        assertEq(a.isFocused() + "," + b.isFocused(), "true,false");
        assert(a.findNextFocusedWidget(0, a) === a);
        a.setFocused(false);
        assertEq(a.getCurrentFocusedWidget(), null);
    } finally {
        dispatcher.removeListener(listener);
    }
});

test("propagate and intercept reach the widget ancestors without a touch", function () {
    var parent = new ccui.Layout(), w = new ccui.Widget();
    parent.addChild(w);
    w.propagateTouchEvent(0, w, null);
    w.interceptTouchEvent(2, w, null);
    assertThrows(function () { w.propagateTouchEvent(0, w, new cc.Node()); },
                 "js_cocos2dx_ui_Widget_propagateTouchEvent : Error processing arguments");
});

done();

// The ccui text widgets, text field and its node, rich text and the layout
// component: messages, overload forms, conversions and what the widgets keep.

function size(w, h) { return {width: w, height: h}; }
function pt(x, y) { return {x: x, y: y}; }
var RED = {r: 255, g: 0, b: 0, a: 255};

function runMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}

test("the classes' own functions", function () {
    // Methods (ctor included, TextField's hand-written addEventListener too)
    // and statics of each class; __nativeObj besides.
    var counts = [["Text", 25, "create,createInstance"], ["TextAtlas", 6, "create,createInstance"],
        ["TextBMFont", 5, "create,createInstance"], ["TextField", 42, "create,createInstance"],
        ["UICCTextField", 25, "create"], ["RichElement", 2, ""], ["RichElementText", 2, "create"],
        ["RichElementImage", 2, "create"], ["RichElementCustomNode", 2, "create"], ["RichText", 6, "create"],
        ["LayoutComponent", 50, "create,bindLayoutComponent"]];
    counts.forEach(function (c) {
        var keys = Object.keys(ccui[c[0]].prototype);
        assertEq(keys.length, c[1] + 1, c[0]);
        assertEq(keys.indexOf("ctor") >= 0, c[0] !== "UICCTextField", c[0] + " ctor");
        var statics = Object.keys(ccui[c[0]]).filter(function (k) { return typeof ccui[c[0]][k] === "function" && k !== "extend"; });
        assertEq(statics.join(), c[2], c[0] + " statics");
    });
});

test("text widget messages", function () {
    var t = new ccui.Text(), atlas = new ccui.TextAtlas(), bm = new ccui.TextBMFont();
    runMessages([
        [function () { t.enableShadow(RED, size(1, 1), 1, 4); },
         "js_cocos2dx_ui_Text_enableShadow : wrong number of arguments: 4, was expecting 0"],
        [function () { t.enableOutline(); },
         "js_cocos2dx_ui_Text_enableOutline : wrong number of arguments: 0, was expecting 1"],
        [function () { t.enableOutline(RED, 1, 2); },
         "js_cocos2dx_ui_Text_enableOutline : wrong number of arguments: 3, was expecting 1"],
        [function () { t.enableOutline(5, NaN); }, "js_cocos2dx_ui_Text_enableOutline : Error processing arguments"],
        [function () { t.disableEffect("abc"); }, "js_cocos2dx_ui_Text_disableEffect : wrong number of arguments"],
        [function () { t.disableEffect(1, 2); }, "js_cocos2dx_ui_Text_disableEffect : wrong number of arguments"],
        [function () { t.init("a", "b"); }, "js_cocos2dx_ui_Text_init : wrong number of arguments: 2, was expecting 3"],
        [function () { t.init("a", "b", NaN); }, "js_cocos2dx_ui_Text_init : Error processing arguments"],
        [function () { t.setFontSize(NaN); }, "js_cocos2dx_ui_Text_setFontSize : Error processing arguments"],
        [function () { ccui.Text.prototype.getString.call({}); }, "js_cocos2dx_ui_Text_getString : Invalid Native Object"],
        [function () { ccui.Text.create("a", "b"); }, "js_cocos2dx_ui_Text_create : wrong number of arguments"],
        [function () { ccui.Text.create("a", "b", NaN); }, "js_cocos2dx_ui_Text_create : wrong number of arguments"],
        [function () { ccui.Text.createInstance(1); }, "js_cocos2dx_ui_Text_createInstance : wrong number of arguments"],
        [function () { atlas.setProperty("1", "f", 1, 1); },
         "js_cocos2dx_ui_TextAtlas_setProperty : wrong number of arguments: 4, was expecting 5"],
        [function () { atlas.setProperty("1", "f", NaN, 1, "0"); },
         "js_cocos2dx_ui_TextAtlas_setProperty : Error processing arguments"],
        [function () { ccui.TextAtlas.create("1"); }, "js_cocos2dx_ui_TextAtlas_create : wrong number of arguments"],
        [function () { ccui.TextAtlas.create("1", "f", "x", 1, "0"); },
         "js_cocos2dx_ui_TextAtlas_create : wrong number of arguments"],
        [function () { ccui.TextAtlas.createInstance(0); },
         "js_cocos2dx_ui_TextAtlas_createInstance : wrong number of arguments"],
        [function () { bm.setFntFile(); }, "js_cocos2dx_ui_TextBMFont_setFntFile : wrong number of arguments: 0, was expecting 1"],
        [function () { ccui.TextBMFont.create("a"); }, "js_cocos2dx_ui_TextBMFont_create : wrong number of arguments"],
        [function () { ccui.TextBMFont.createInstance(""); },
         "js_cocos2dx_ui_TextBMFont_createInstance : wrong number of arguments"],
    ]);
});

test("text widgets keep their text, font and layout", function () {
    var t = ccui.Text.create("h\u00e9llo \u20ac", "DejaVu Sans", 20);
    assertEq(t.getString(), "h\u00e9llo \u20ac");
    assertEq(t.getStringLength(), 7, "characters, not bytes");
    assertEq(t.getFontSize(), 20);
    assertEq(t.getFontName(), "DejaVu Sans");
    assertEq(t.getType(), 0, "a system font");
    t.setFontSize("14.5");
    assertEq(t.getFontSize(), 14.5, "a double, read by ToNumber");
    var auto = t.getAutoRenderSize();
    assert(auto.width > 0 && auto.height > 0, "the label has a size");
    assertEq(t.getContentSize().width, auto.width, "the widget takes the label's size");
    t.setString("h\u00e9llo \u20ac and more");
    assert(t.getContentSize().width > auto.width, "and follows its text");
    t.setTextAreaSize(size(300, 40));
    assertEq(t.getTextAreaSize().width, 300);
    assertEq(t.getContentSize().width, 300, "a text area sizes the label");
    t.setTextHorizontalAlignment(2);
    t.setTextVerticalAlignment(1);
    assertEq(t.getTextHorizontalAlignment() + "," + t.getTextVerticalAlignment(), "2,1");
    t.setTextColor({r: 1, g: 2, b: 3, a: 4});
    var c = t.getTextColor();
    assertEq([c.r, c.g, c.b, c.a].join(), "1,2,3,4");
    t.setTouchScaleChangeEnabled({});
    assertEq(t.isTouchScaleChangeEnabled(), true);
    assertEq(t.init("x", "DejaVu Sans", 9), true);
    assertEq(t.getString() + t.getFontSize(), "x9");
    assertEq(ccui.Text.create().getString(), "");

    var atlas = ccui.TextAtlas.create("1234", "digits.png", 8, 12, "0");
    assertEq(atlas.getString(), "1234");
    assertEq(atlas.getStringLength(), 4);
    assertEq(atlas.getContentSize().width + "x" + atlas.getContentSize().height, "32x12", "four items of the map");
    atlas.setString("12");
    atlas.adaptRenderers();
    assertEq(atlas.getContentSize().width, 16);
    atlas.setProperty("7", "missing.png", 8, 12, "0");
    assertEq(atlas.getString(), "7", "the text stays when the map is missing");

    var bm = ccui.TextBMFont.create("AB", "font.fnt");
    assertEq(bm.getString() + bm.getStringLength(), "AB2");
    assert(bm.getContentSize().width > 0, "the bitmap font lays the text out");
    bm.setString("\u00e9\u00e9\u00e9");
    assertEq(bm.getStringLength(), 3);
});

test("createInstance keeps the dynamic class and the identity", function () {
    [["Text", ccui.Text], ["TextAtlas", ccui.TextAtlas], ["TextBMFont", ccui.TextBMFont],
     ["TextField", ccui.TextField]].forEach(function (c) {
        var made = c[1].createInstance();
        assertEq(Object.getPrototypeOf(made), c[1].prototype, c[0]);
        var parent = new cc.Node();
        parent.addChild(made);
        assert(parent.getChildren()[0] === made, c[0] + ": the same object again");
    });
});

test("text field messages", function () {
    var f = new ccui.TextField();
    runMessages([
        [function () { f.setPlaceHolderColor(5); }, "js_cocos2dx_ui_TextField_setPlaceHolderColor : wrong number of arguments"],
        [function () { f.setPlaceHolderColor(RED, RED); },
         "js_cocos2dx_ui_TextField_setPlaceHolderColor : wrong number of arguments"],
        [function () { f.setPlaceHolderColor(); }, "js_cocos2dx_ui_TextField_setPlaceHolderColor : wrong number of arguments"],
        [function () { ccui.TextField.create("a", "b", "x"); }, "js_cocos2dx_ui_TextField_create : wrong number of arguments"],
        [function () { ccui.TextField.create("a"); }, "js_cocos2dx_ui_TextField_create : wrong number of arguments"],
        [function () { ccui.TextField.createInstance(1); },
         "js_cocos2dx_ui_TextField_createInstance : wrong number of arguments"],
        [function () { f.setMaxLength(NaN); }, "js_cocos2dx_ui_TextField_setMaxLength : Error processing arguments"],
        [function () { f.setTouchSize(5); }, "js_cocos2dx_ui_TextField_setTouchSize : Error processing arguments"],
        [function () { f.getString(1); }, "js_cocos2dx_ui_TextField_getString : wrong number of arguments: 1, was expecting 0"],
    ]);
});

test("text field: colour alpha, character results and its settings", function () {
    var f = ccui.TextField.create("name", "DejaVu Sans", 30);
    assertEq(f.getPlaceHolder() + "," + f.getFontName() + "," + f.getFontSize(), "name,DejaVu Sans,30");
    function alphaAfter(colour) {
        f.setPlaceHolderColor(colour);
        var c = f.getPlaceHolderColor();
        return [c.r, c.g, c.b, c.a].join();
    }
    assertEq(alphaAfter({r: 1, g: 2, b: 3}), "1,2,3,0", "a missing alpha takes the four-component form as 0");
    assertEq(alphaAfter({r: 1, g: 2, b: 3, a: 300}), "1,2,3,44");
    assertEq(alphaAfter({}), "0,0,0,0");

    assertEq(f.getPasswordStyleText(), "*");
    f.setPasswordStyleText("");
    assertEq(f.getPasswordStyleText(), "", "an empty character string is the empty string");
    f.setPasswordStyleText("\u2022");
    assertEq(f.getPasswordStyleText(), "\u2022");

    f.setMaxLengthEnabled(true);
    f.setMaxLength(3);
    f.setString("\u00e9t\u00e9s");
    assertEq(f.getString() + ":" + f.getStringLength(), "\u00e9t\u00e9:3", "the maximum counts characters");
    assertEq(f.isMaxLengthEnabled() + "," + f.getMaxLength(), "true,3");
    f.setPasswordEnabled(1);
    assertEq(f.isPasswordEnabled(), true);
    f.setTouchAreaEnabled(true);
    f.setTouchSize(size(50, 60));
    assertEq(f.getTouchSize().width + "x" + f.getTouchSize().height, "50x60");
    var switches = ["AttachWithIME", "DetachWithIME", "InsertText", "DeleteBackward"];
    switches.forEach(function (s) {
        assertEq(f["get" + s](), true, s + " is on at first");
        f["set" + s](0);
        assertEq(f["get" + s](), false, s);
    });
    f.setTextAreaSize(size(120, 40));
    assertEq(f.getAutoRenderSize().width, 120);
});

test("text-field node: messages and sender rules", function () {
    var n = new ccui.UICCTextField(), other = ccui.UICCTextField.create("p", "DejaVu Sans", 12);
    assertEq(n.__nativeObj, true);
    assert(other instanceof cc.TextFieldTTF);
    runMessages([
        [function () { ccui.UICCTextField.create("a", "b", "x"); },
         "js_cocos2dx_ui_UICCTextField_create : Error processing arguments"],
        [function () { ccui.UICCTextField.create("a", "b"); }, "js_cocos2dx_ui_UICCTextField_create : wrong number of arguments"],
        [function () { n.insertText("a"); },
         "js_cocos2dx_ui_UICCTextField_insertText : wrong number of arguments: 1, was expecting 2"],
        [function () { n.onTextFieldInsertText(null, "a"); },
         "js_cocos2dx_ui_UICCTextField_onTextFieldInsertText : wrong number of arguments: 2, was expecting 3"],
        [function () { n.onTextFieldAttachWithIME({}); }, "Invalid Native Object"],
        [function () { n.onTextFieldDetachWithIME({}); }, "Invalid Native Object"],
        // An object without a native object ends the call before the count is read.
        [function () { n.onTextFieldInsertText({}, "a", NaN); }, "Invalid Native Object"],
        [function () { n.onTextFieldAttachWithIME(5); },
         "js_cocos2dx_ui_UICCTextField_onTextFieldAttachWithIME : Error processing arguments"],
        [function () { n.onTextFieldDetachWithIME(new cc.Node()); },
         "js_cocos2dx_ui_UICCTextField_onTextFieldDetachWithIME : Error processing arguments"],
        [function () { n.onTextFieldDeleteBackward("x", "a", 1); },
         "js_cocos2dx_ui_UICCTextField_onTextFieldDeleteBackward : Error processing arguments"],
        [function () { n.setMaxLength("x"); }, "js_cocos2dx_ui_UICCTextField_setMaxLength : Error processing arguments"],
    ]);
    var senders = [null, other, n];
    senders.forEach(function (s, i) {
        n.setAttachWithIME(true);
        assertEq(n.onTextFieldAttachWithIME(s), false, "taken, sender " + i);
        n.setAttachWithIME(false);
        assertEq(n.onTextFieldAttachWithIME(s), true, "refused, sender " + i);
        assertEq(n.onTextFieldDetachWithIME(s), false, "sender " + i);
    });
    n.setDeleteBackward(false);
    assertEq(n.onTextFieldDeleteBackward(null, "a", 1), true);
    n.setDeleteBackward(true);
    assertEq(n.onTextFieldDeleteBackward(other, "a", 1), false);

    n.setMaxLengthEnabled(true);
    n.setMaxLength(2);
    n.setPasswordEnabled(true);
    n.setPasswordStyleText("#");
    assertEq([n.isMaxLengthEnabled(), n.getMaxLength(), n.isPasswordEnabled()].join(), "true,2,true");
    n.setPasswordText("ab");
    assertEq(n.getString() + n.getCharCount(), "ab2");
    n.deleteBackward();
    assertEq(n.getString(), "a");
    n.openIME();
    n.closeIME();
});

test("byte counts never pass the text's bytes", function () {
    var n = new ccui.UICCTextField();
    var text = "a\u00e9\u20ac\ud83d\ude00";  // 1 + 2 + 3 + 4 bytes
    var rows = [
        [10, text, "exact"],
        [6, "a\u00e9\u20ac", "short, at a character's end"],
        [5, "a\u00e9", "short, inside a character"],
        [0, "", "none"],
        [300, text, "too long"],
        [-1, text, "negative: the largest count"],
        [2.9, "a", "a fraction is truncated"],
        ["3", "a\u00e9", "a numeric string"],
    ];
    rows.forEach(function (r) {
        n.setString("");
        n.insertText(text, r[0]);
        assertEq(n.getString(), r[1], r[2]);
    });
    [NaN, "x", undefined, {}].forEach(function (count) {
        assertThrows(function () { n.insertText(text, count); },
                     "js_cocos2dx_ui_UICCTextField_insertText : Error processing arguments", String(count));
        assertThrows(function () { n.onTextFieldInsertText(null, text, count); },
                     "js_cocos2dx_ui_UICCTextField_onTextFieldInsertText : Error processing arguments", String(count));
        assertThrows(function () { n.onTextFieldDeleteBackward(null, text, count); },
                     "js_cocos2dx_ui_UICCTextField_onTextFieldDeleteBackward : Error processing arguments", String(count));
    });
    // The delegate refuses bytes that hold no whole character.
    var refusals = [[0, true], [1, true, "half a character"], [2, false], [3, false], [300, false], [-1, false]];
    refusals.forEach(function (r) {
        assertEq(n.onTextFieldInsertText(null, "\u00e9a", r[0]), r[1], r[2] || "count " + r[0]);
    });
    assertEq(n.onTextFieldInsertText(null, "", 5), true, "nothing");
    assertEq(n.onTextFieldDeleteBackward(null, "\u20ac", -1), false);
});

test("rich text messages and element forms", function () {
    var c = {r: 1, g: 2, b: 3};
    var rt = new ccui.RichText(), e = ccui.RichElementText.create(1, c, 255, "a", "DejaVu Sans", 12);
    runMessages([
        [function () { ccui.RichElementText.create(1, c, 255, "a", "b"); },
         "js_cocos2dx_ui_RichElementText_create : wrong number of arguments"],
        [function () { ccui.RichElementText.create(1, c, 255, "a", "b", NaN); },
         "js_cocos2dx_ui_RichElementText_create : Error processing arguments"],
        [function () { ccui.RichElementImage.create(1, c, 255); },
         "js_cocos2dx_ui_RichElementImage_create : wrong number of arguments"],
        [function () { ccui.RichElementImage.create("x", c, 255, "f.png"); },
         "js_cocos2dx_ui_RichElementImage_create : Error processing arguments"],
        [function () { ccui.RichElementCustomNode.create(1, c, 255, 5); },
         "js_cocos2dx_ui_RichElementCustomNode_create : Error processing arguments"],
        [function () { ccui.RichElementCustomNode.create(1, c, 255, {}); }, "Invalid Native Object"],
        [function () { new ccui.RichElement().init(1, c); },
         "js_cocos2dx_ui_RichElement_init : wrong number of arguments: 2, was expecting 3"],
        [function () { new ccui.RichElementText().init(1, c, 255, "a", "b"); },
         "js_cocos2dx_ui_RichElementText_init : wrong number of arguments: 5, was expecting 6"],
        [function () { new ccui.RichElementImage().init(1, 5, 255, "a"); },
         "js_cocos2dx_ui_RichElementImage_init : Error processing arguments"],
        [function () { new ccui.RichElementCustomNode().init(1, c, 255); },
         "js_cocos2dx_ui_RichElementCustomNode_init : wrong number of arguments: 3, was expecting 4"],
        [function () { ccui.RichText.create(1); }, "js_cocos2dx_ui_RichText_create : wrong number of arguments"],
        [function () { rt.removeElement("abc"); }, "js_cocos2dx_ui_RichText_removeElement : wrong number of arguments"],
        [function () { rt.removeElement(undefined); }, "js_cocos2dx_ui_RichText_removeElement : wrong number of arguments"],
        [function () { rt.removeElement(); }, "js_cocos2dx_ui_RichText_removeElement : wrong number of arguments"],
        [function () { rt.removeElement(e, 1); }, "js_cocos2dx_ui_RichText_removeElement : wrong number of arguments"],
        [function () { rt.removeElement({}); }, "Invalid Native Object"],
        [function () { rt.removeElement({valueOf: function () { return 0; }}); }, "Invalid Native Object"],
        [function () { rt.pushBackElement(5); }, "js_cocos2dx_ui_RichText_pushBackElement : Error processing arguments"],
        [function () { rt.pushBackElement({}); }, "Invalid Native Object"],
        [function () { rt.insertElement(e, NaN); }, "js_cocos2dx_ui_RichText_insertElement : Error processing arguments"],
        [function () { rt.insertElement(e); },
         "js_cocos2dx_ui_RichText_insertElement : wrong number of arguments: 1, was expecting 2"],
        [function () { rt.setVerticalSpace(NaN); }, "js_cocos2dx_ui_RichText_setVerticalSpace : Error processing arguments"],
    ]);
    assertEq(ccui.RichElement.create, undefined, "plain elements are made with new");
    assertEq(new ccui.RichElement().init(1, c, 255), true);
    assertEq(new ccui.RichElementCustomNode().init(1, c, 255, null), true);
    assert(ccui.RichElementImage.create(1, c, 300, "f.png") instanceof ccui.RichElement);
    // Null elements are passed and ignored; the forms that take them work.
    rt.pushBackElement(null);
    rt.insertElement(null, 0);
    rt.removeElement(null);
    rt.removeElement(5);
    rt.removeElement("0");
    rt.removeElement(e);
    rt.formatText();
});

test("layout component: conversions and the same object for a node", function () {
    var lc = new ccui.LayoutComponent();
    var node = new cc.Node();
    var parent = new cc.Node();
    parent.setContentSize(size(100, 100));
    parent.addChild(node);
    node.addComponent(lc);
    assert(ccui.LayoutComponent.bindLayoutComponent(node) === lc, "a node's component");
    var other = new cc.Node();
    var bound = ccui.LayoutComponent.bindLayoutComponent(other);
    assert(bound instanceof ccui.LayoutComponent && bound instanceof cc.Component);
    assert(ccui.LayoutComponent.bindLayoutComponent(other) === bound, "added once, then found");
    assertEq(ccui.LayoutComponent.bindLayoutComponent(null), null);
    runMessages([
        [function () { lc.setPercentContentSize(pt(NaN, 1)); },
         "js_cocos2dx_ui_LayoutComponent_setPercentContentSize : Error processing arguments"],
        [function () { lc.setPercentContentSize({y: 1}); },
         "js_cocos2dx_ui_LayoutComponent_setPercentContentSize : Error processing arguments"],
        [function () { lc.setPosition(5); }, "js_cocos2dx_ui_LayoutComponent_setPosition : Error processing arguments"],
        [function () { lc.setSize(5); }, "js_cocos2dx_ui_LayoutComponent_setSize : Error processing arguments"],
        [function () { lc.setHorizontalEdge("abc"); },
         "js_cocos2dx_ui_LayoutComponent_setHorizontalEdge : Error processing arguments"],
        [function () { lc.setLeftMargin(NaN); }, "js_cocos2dx_ui_LayoutComponent_setLeftMargin : Error processing arguments"],
        [function () { lc.getLeftMargin(1); },
         "js_cocos2dx_ui_LayoutComponent_getLeftMargin : wrong number of arguments: 1, was expecting 0"],
        [function () { lc.refreshLayout(1); },
         "js_cocos2dx_ui_LayoutComponent_refreshLayout : wrong number of arguments: 1, was expecting 0"],
        [function () { lc.setSize(); }, "js_cocos2dx_ui_LayoutComponent_setSize : wrong number of arguments: 0, was expecting 1"],
        [function () { ccui.LayoutComponent.create(1); }, "js_cocos2dx_ui_LayoutComponent_create : wrong number of arguments"],
        [function () { ccui.LayoutComponent.bindLayoutComponent(); },
         "js_cocos2dx_ui_LayoutComponent_bindLayoutComponent : wrong number of arguments"],
        [function () { ccui.LayoutComponent.bindLayoutComponent(5); },
         "js_cocos2dx_ui_LayoutComponent_bindLayoutComponent : Error processing arguments"],
        [function () { ccui.LayoutComponent.bindLayoutComponent({}); }, "Invalid Native Object"],
    ]);
    // Positions keep NaN; the percent content size does not take it.
    lc.setPosition(pt(NaN, 5));
    assert(isNaN(lc.getPosition().x) && lc.getPosition().y === 5, "a NaN component reaches the engine");
    lc.setPosition({y: 6});
    assert(isNaN(lc.getPosition().x), "a missing component is NaN");
    lc.setAnchorPosition(pt(NaN, 0.5));
    assert(isNaN(lc.getAnchorPosition().x));
    lc.setSize({width: 3});
    assert(lc.getSize().width === 3 && isNaN(lc.getSize().height), "a missing height is NaN");
    lc.setPercentContentSize(pt(0.25, 0.5));
    var p = lc.getPercentContentSize();
    assertEq(p.x + "," + p.y + "," + Object.keys(p).join(), "0.25,0.5,x,y");
    lc.setHorizontalEdge(2.7);
    assertEq(lc.getHorizontalEdge(), 2);
    lc.setLeftMargin("12");
    assertEq(lc.getLeftMargin(), 12);
    [0, "", null, undefined].forEach(function (v) {
        lc.setStretchWidthEnabled(v);
        assertEq(lc.isStretchWidthEnabled(), false, String(v));
    });
    lc.setStretchWidthEnabled({});
    assertEq(lc.isStretchWidthEnabled(), true);
    lc.setPercentOnlyEnabled(true);
    assertEq([lc.isPercentWidthEnabled(), lc.isPercentHeightEnabled(), lc.isPositionPercentXEnabled(),
              lc.isPositionPercentYEnabled()].join(), "true,true,true,true");
});

test("layout component places its owner against the parent", function () {
    // Each row: settings on a 20 x 10 child anchored at its centre, in a
    // 200 x 100 parent; then x, y, width, height after refreshLayout.
    var rows = [
        ["nothing set", function (lc) {}, "0,0,20,10"],
        ["left edge", function (lc) { lc.setHorizontalEdge(1); lc.setLeftMargin(10); }, "20,0,20,10"],
        ["right edge", function (lc) { lc.setHorizontalEdge(2); lc.setRightMargin(10); }, "180,0,20,10"],
        ["centred", function (lc) { lc.setHorizontalEdge(3); lc.setVerticalEdge(3); }, "100,50,20,10"],
        ["bottom edge", function (lc) { lc.setVerticalEdge(1); lc.setBottomMargin(5); }, "0,10,20,10"],
        ["top edge", function (lc) { lc.setVerticalEdge(2); lc.setTopMargin(5); }, "0,90,20,10"],
        ["position percent", function (lc) {
            lc.setPositionPercentXEnabled(true); lc.setPositionPercentX(0.25);
            lc.setPositionPercentYEnabled(true); lc.setPositionPercentY(0.5);
            lc.setHorizontalEdge(1);
        }, "50,50,20,10"],
        ["percent size", function (lc) {
            lc.setPercentWidthEnabled(true); lc.setPercentWidth(0.5);
            lc.setPercentHeightEnabled(true); lc.setPercentHeight(0.2);
        }, "0,0,100,20"],
        ["percent content size", function (lc) {
            lc.setUsingPercentContentSize(true); lc.setPercentContentSize(pt(0.5, 0.5));
        }, "0,0,100,50"],
        ["stretched between margins", function (lc) {
            lc.setStretchWidthEnabled(true); lc.setLeftMargin(10); lc.setRightMargin(30);
            lc.setStretchHeightEnabled(true); lc.setTopMargin(20); lc.setBottomMargin(0);
        }, "90,40,160,80"],
        ["stretched, right edge", function (lc) {
            lc.setStretchWidthEnabled(true); lc.setLeftMargin(10); lc.setRightMargin(30); lc.setHorizontalEdge(2);
        }, "90,0,160,10"],
        ["margins larger than the parent", function (lc) {
            lc.setStretchWidthEnabled(true); lc.setLeftMargin(150); lc.setRightMargin(150);
        }, "150,0,0,10"],
        ["inactive", function (lc) { lc.setHorizontalEdge(2); lc.setActiveEnabled(false); }, "0,0,20,10"],
    ];
    rows.forEach(function (r) {
        var parent = new cc.Node();
        parent.setContentSize(size(200, 100));
        var child = new cc.Node();
        child.setAnchorPoint(pt(0.5, 0.5));
        child.setContentSize(size(20, 10));
        parent.addChild(child);
        var lc = ccui.LayoutComponent.bindLayoutComponent(child);
        r[1](lc);
        lc.refreshLayout();
        var at = child.getPosition(), s = child.getContentSize();
        assertEq([at.x, at.y, s.width, s.height].join(), r[2], r[0]);
    });
    // Moving the owner through the component reckons its margins anew.
    var parent = new cc.Node();
    parent.setContentSize(size(200, 100));
    var child = new cc.Node();
    child.setContentSize(size(20, 10));
    parent.addChild(child);
    var lc = ccui.LayoutComponent.bindLayoutComponent(child);
    lc.setPosition(pt(50, 25));
    assertEq([lc.getLeftMargin(), lc.getRightMargin(), lc.getBottomMargin(), lc.getTopMargin(),
              lc.getPositionPercentX(), lc.getPositionPercentY()].join(), "50,130,25,65,0.25,0.25");
    lc.setSize(size(50, 25));
    assertEq([lc.getPercentWidth(), lc.getPercentHeight(), lc.getSizeWidth(), lc.getSizeHeight()].join(),
             "0.25,0.25,50,25");
});

done();

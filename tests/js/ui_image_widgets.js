// The image widgets of ccui: nine-slice sprites, buttons, check boxes, radio
// buttons and their groups, sliders, loading bars and image views.
// res/normal.png, pressed.png and disabled.png are 40 x 20; box.png and
// cross.png 16 x 16; bar.png 100 x 10; ball.png 8 x 8.

function rect(x, y, w, h) { return {x: x, y: y, width: w, height: h}; }
function rectText(r) { return [r.x, r.y, r.width, r.height].join(); }
function sizeText(s) { return s.width + "x" + s.height; }
function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}
var FIVE = ["res/box.png", "res/box.png", "res/cross.png", "res/box.png", "res/cross.png"];

test("create forms by count give their class", function () {
    var cases = [
        ["Button, none", function () { return ccui.Button.create(); }, ccui.Button],
        ["Button, one", function () { return ccui.Button.create("res/normal.png"); }, ccui.Button],
        ["Button, four", function () {
            return ccui.Button.create("res/normal.png", "res/pressed.png", "res/disabled.png", 0);
        }, ccui.Button],
        ["Button instance", function () { return ccui.Button.createInstance(); }, ccui.Button],
        ["CheckBox, none", function () { return ccui.CheckBox.create(); }, ccui.CheckBox],
        ["CheckBox, two", function () { return ccui.CheckBox.create("res/box.png", "res/cross.png"); }, ccui.CheckBox],
        ["CheckBox, three", function () { return ccui.CheckBox.create("res/box.png", "res/cross.png", 0); }, ccui.CheckBox],
        ["CheckBox, five", function () { return ccui.CheckBox.create.apply(null, FIVE); }, ccui.CheckBox],
        ["CheckBox, six", function () { return ccui.CheckBox.create.apply(null, FIVE.concat([0])); }, ccui.CheckBox],
        ["CheckBox instance", function () { return ccui.CheckBox.createInstance(); }, ccui.CheckBox],
        ["RadioButton, two", function () { return ccui.RadioButton.create("res/box.png", "res/cross.png"); },
         ccui.RadioButton],
        ["RadioButton instance", function () { return ccui.RadioButton.createInstance(); }, ccui.RadioButton],
        ["RadioButtonGroup", function () { return ccui.RadioButtonGroup.create(); }, ccui.RadioButtonGroup],
        ["Slider, none", function () { return ccui.Slider.create(); }, ccui.Slider],
        ["Slider, two", function () { return ccui.Slider.create("res/bar.png", "res/ball.png"); }, ccui.Slider],
        ["Slider, three", function () { return ccui.Slider.create("res/bar.png", "res/ball.png", 0); }, ccui.Slider],
        ["Slider instance", function () { return ccui.Slider.createInstance(); }, ccui.Slider],
        ["LoadingBar, none", function () { return ccui.LoadingBar.create(); }, ccui.LoadingBar],
        ["LoadingBar instance", function () { return ccui.LoadingBar.createInstance(); }, ccui.LoadingBar],
        ["ImageView, none", function () { return ccui.ImageView.create(); }, ccui.ImageView],
        ["ImageView, two", function () { return ccui.ImageView.create("res/box.png", 0); }, ccui.ImageView],
        ["ImageView instance", function () { return ccui.ImageView.createInstance(); }, ccui.ImageView],
        ["Scale9Sprite, none", function () { return ccui.Scale9Sprite.create(); }, ccui.Scale9Sprite],
        ["Scale9Sprite, path", function () { return ccui.Scale9Sprite.create("res/box.png"); }, ccui.Scale9Sprite],
        ["Scale9Sprite, null frame", function () { return ccui.Scale9Sprite.createWithSpriteFrame(null); }, null],
        ["Scale9Sprite, unknown frame name", function () {
            return ccui.Scale9Sprite.createWithSpriteFrameName("nothing.png");
        }, null],
    ];
    cases.forEach(function (c) {
        var made = c[1]();
        if (c[2] === null) assertEq(made, null, c[0]);
        else assert(made instanceof c[2] && Object.getPrototypeOf(made) === c[2].prototype, c[0]);
    });
});

test("forms that fit no signature are refused with the count message", function () {
    expectMessages([
        [function () { ccui.Button.create(1, 2, 3, 4, 5); }, "js_cocos2dx_ui_Button_create : wrong number of arguments"],
        [function () { ccui.Button.create(null); }, "js_cocos2dx_ui_Button_create : wrong number of arguments"],
        [function () { ccui.Button.create("a", "b", "c", "x"); },
         "js_cocos2dx_ui_Button_create : wrong number of arguments"],
        [function () { ccui.Button.createInstance(1); },
         "js_cocos2dx_ui_Button_createInstance : wrong number of arguments"],
        [function () { ccui.CheckBox.create("a"); }, "js_cocos2dx_ui_CheckBox_create : wrong number of arguments"],
        [function () { ccui.CheckBox.create("a", "b", "c", "d"); },
         "js_cocos2dx_ui_CheckBox_create : wrong number of arguments"],
        [function () { ccui.CheckBox.create("a", "b", "x"); },
         "js_cocos2dx_ui_CheckBox_create : wrong number of arguments"],
        [function () { ccui.RadioButton.create("a"); }, "js_cocos2dx_ui_RadioButton_create : wrong number of arguments"],
        [function () { ccui.RadioButtonGroup.create(1); },
         "js_cocos2dx_ui_RadioButtonGroup_create : wrong number of arguments"],
        [function () { ccui.Slider.create("a"); }, "js_cocos2dx_ui_Slider_create : wrong number of arguments"],
        [function () { ccui.Slider.createInstance(1); },
         "js_cocos2dx_ui_Slider_createInstance : wrong number of arguments"],
        [function () { ccui.LoadingBar.create("a", "lots"); },
         "js_cocos2dx_ui_LoadingBar_create : wrong number of arguments"],
        [function () { ccui.LoadingBar.create("a", 1, 2, 3); },
         "js_cocos2dx_ui_LoadingBar_create : wrong number of arguments"],
        [function () { ccui.ImageView.create("a", 0, 1); }, "js_cocos2dx_ui_ImageView_create : wrong number of arguments"],
        [function () { ccui.Scale9Sprite.create("a", 5); },
         "js_cocos2dx_ui_Scale9Sprite_create : wrong number of arguments"],
        [function () { ccui.Scale9Sprite.create(1, 2, 3, 4); },
         "js_cocos2dx_ui_Scale9Sprite_create : wrong number of arguments"],
        [function () { ccui.Scale9Sprite.createWithSpriteFrame(5); },
         "js_cocos2dx_ui_Scale9Sprite_createWithSpriteFrame : wrong number of arguments"],
        [function () { ccui.Scale9Sprite.createWithSpriteFrame({}); }, "Invalid Native Object"],
        // A paired object of another class fits no form.
        [function () { ccui.Scale9Sprite.createWithSpriteFrame(new cc.Node()); },
         "js_cocos2dx_ui_Scale9Sprite_createWithSpriteFrame : wrong number of arguments"],
    ]);
});

test("method messages: counts, conversions, objects", function () {
    var button = ccui.Button.create(), box = ccui.CheckBox.create(), group = ccui.RadioButtonGroup.create();
    var slider = ccui.Slider.create(), bar = ccui.LoadingBar.create(), view = ccui.ImageView.create();
    var nine = ccui.Scale9Sprite.create();
    expectMessages([
        [function () { button.init("a", "b", "c", 0, 5); },
         "js_cocos2dx_ui_Button_init : wrong number of arguments: 5, was expecting 1"],
        [function () { button.loadTextures("a"); },
         "js_cocos2dx_ui_Button_loadTextures : wrong number of arguments: 1, was expecting 2"],
        [function () { button.loadTextureNormal("a", "x"); },
         "js_cocos2dx_ui_Button_loadTextureNormal : Error processing arguments"],
        [function () { button.setTitleAlignment("x"); },
         "js_cocos2dx_ui_Button_setTitleAlignment : wrong number of arguments"],
        [function () { button.setTitleAlignment(); },
         "js_cocos2dx_ui_Button_setTitleAlignment : wrong number of arguments"],
        [function () { button.setTitleFontSize(NaN); },
         "js_cocos2dx_ui_Button_setTitleFontSize : Error processing arguments"],
        [function () { ccui.Button.prototype.getTitleText.call(new cc.Node()); },
         "js_cocos2dx_ui_Button_getTitleText : Invalid Native Object"],
        [function () { box.init("a", "b", "c", "d"); },
         "js_cocos2dx_ui_AbstractCheckButton_init : wrong number of arguments: 4, was expecting 5"],
        [function () { box.init("a", "b", "c", "d", "e", "x"); },
         "js_cocos2dx_ui_AbstractCheckButton_init : Error processing arguments"],
        [function () { box.loadTextures("a", "b", "c", "d", "e", "x"); },
         "js_cocos2dx_ui_AbstractCheckButton_loadTextures : Error processing arguments"],
        [function () { group.setSelectedButton("two"); },
         "js_cocos2dx_ui_RadioButtonGroup_setSelectedButton : wrong number of arguments"],
        [function () { group.setSelectedButton(1, 2); },
         "js_cocos2dx_ui_RadioButtonGroup_setSelectedButton : wrong number of arguments"],
        [function () { group.setSelectedButtonWithoutEvent({}); }, "Invalid Native Object"],
        [function () { group.addRadioButton(3); },
         "js_cocos2dx_ui_RadioButtonGroup_addRadioButton : Error processing arguments"],
        [function () { group.addRadioButton({}); }, "Invalid Native Object"],
        // A paired object of another class is refused.
        [function () { group.addRadioButton(ccui.CheckBox.create()); },
         "js_cocos2dx_ui_RadioButtonGroup_addRadioButton : Error processing arguments"],
        [function () { group.removeRadioButton(); },
         "js_cocos2dx_ui_RadioButtonGroup_removeRadioButton : wrong number of arguments: 0, was expecting 1"],
        [function () { slider.loadSlidBallTextures("a", "b", "c", 0, 5); },
         "js_cocos2dx_ui_Slider_loadSlidBallTextures : wrong number of arguments: 5, was expecting 1"],
        [function () { slider.setCapInsetsBarRenderer(5); },
         "js_cocos2dx_ui_Slider_setCapInsetsBarRenderer : Error processing arguments"],
        [function () { bar.setDirection(NaN); }, "js_cocos2dx_ui_LoadingBar_setDirection : Error processing arguments"],
        [function () { view._init("a", 0, 1); },
         "js_cocos2dx_ui_ImageView_init : wrong number of arguments: 3, was expecting 1"],
        // The image view's own _init hides the widget's.
        [function () { view._init(); }, "js_cocos2dx_ui_ImageView_init : wrong number of arguments: 0, was expecting 1"],
        [function () { nine.init(1, 2, 3, 4, 5); }, "js_cocos2dx_ui_Scale9Sprite_init : wrong number of arguments"],
        [function () { nine.init(null, rect(0, 0, 1, 1), 5); },
         "js_cocos2dx_ui_Scale9Sprite_init : wrong number of arguments"],
        [function () { nine.init({}, rect(0, 0, 1, 1), rect(0, 0, 1, 1)); }, "Invalid Native Object"],
        [function () { nine.updateWithSprite(null, 1, true, rect(0, 0, 1, 1)); },
         "js_cocos2dx_ui_Scale9Sprite_updateWithSprite : wrong number of arguments"],
        [function () { nine.setSpriteFrame(null, 5); },
         "js_cocos2dx_ui_Scale9Sprite_setSpriteFrame : Error processing arguments"],
        [function () { nine.setSpriteFrame(null, null, null); },
         "js_cocos2dx_ui_Scale9Sprite_setSpriteFrame : wrong number of arguments: 3, was expecting 1"],
        [function () { nine.setSpriteFrame(5); },
         "js_cocos2dx_ui_Scale9Sprite_setSpriteFrame : Error processing arguments"],
        [function () { nine.setSpriteFrame({}); }, "Invalid Native Object"],
        [function () { nine.resizableSpriteWithCapInsets(5); },
         "js_cocos2dx_ui_Scale9Sprite_resizableSpriteWithCapInsets : Error processing arguments"],
        [function () { nine.setInsetLeft(NaN); }, "js_cocos2dx_ui_Scale9Sprite_setInsetLeft : Error processing arguments"],
        [function () { nine.initWithFile(5, 5); }, "js_cocos2dx_ui_Scale9Sprite_initWithFile : wrong number of arguments"],
    ]);
});

test("class shapes: parents, table names, hidden init", function () {
    var nine = new ccui.Scale9Sprite();
    assert(nine instanceof cc.Node && !(nine instanceof ccui.Widget));
    assertEq(ccui.AbstractCheckButton.extend, undefined);
    assertEq(ccui.AbstractCheckButton.prototype.hasOwnProperty("ctor"), false);
    assert(ccui.CheckBox.create() instanceof ccui.AbstractCheckButton);
    assertEq(ccui.ImageView.prototype.hasOwnProperty("init"), false);
    assertEq(ccui.ImageView.prototype.hasOwnProperty("_init"), true);
    ["setCapInsetProgressBarRebderer", "getCapInsetsProgressBarRebderer"].forEach(function (name) {
        assertEq(typeof ccui.Slider.prototype[name], "function", name);
    });
    var lengths = [
        [ccui.Button.prototype.loadTextures, 2], [ccui.Button.prototype.init, 1],
        [ccui.AbstractCheckButton.prototype.init, 5], [ccui.Scale9Sprite.prototype.init, 3],
        [ccui.Scale9Sprite.prototype.updateWithSprite, 4], [ccui.Scale9Sprite.prototype.initWithFile, 1],
        [ccui.Scale9Sprite.createWithSpriteFrame, 1], [ccui.Button.create, 0], [ccui.CheckBox.create, 0],
        [ccui.Slider.prototype.loadSlidBallTextures, 1],
    ];
    lengths.forEach(function (l, i) { assertEq(l[0].length, l[1], "length " + i); });
});

test("defaults of left-out arguments, seen in the widgets", function () {
    var one = ccui.Button.create("res/normal.png");
    assertEq(sizeText(one.getNormalTextureSize()), "40x20");
    assertEq(sizeText(one.getContentSize()), "40x20", "content follows the normal image");
    // Left-out pressed and disabled images are empty.
    assertEq(sizeText(one.getRendererClicked().getContentSize()), "40x20", "laid out to the button");
    assertEq(one.getRendererClicked().getSprite().getTexture(), null);
    assertEq(ccui.Button.create().getNormalTextureSize().width, 0);
    // The number's text is a path.
    assertEq(ccui.Button.create(5).getNormalTextureSize().width, 0);

    var b = ccui.Button.create();
    b.loadTextures("res/normal.png", "res/pressed.png");
    assert(b.getRendererClicked().getSprite().getTexture() !== null, "pressed loaded");
    assertEq(b.getRendererDisabled().getSprite().getTexture(), null, "disabled left empty");
    assertEq(b.init("res/disabled.png"), true);
    assertEq(sizeText(b.getNormalTextureSize()), "40x20");

    var s = ccui.Slider.create("res/bar.png", "res/ball.png");
    assertEq(sizeText(s.getContentSize()), "100x10");
    s.loadSlidBallTextures("res/ball.png");
    assertEq(s.getPercent(), 0);

    var bars = [
        [function () { return ccui.LoadingBar.create("res/bar.png"); }, 0],
        [function () { return ccui.LoadingBar.create("res/bar.png", 50); }, 50],
        // Two arguments always mean a percentage.
        [function () { return ccui.LoadingBar.create("res/bar.png", 1); }, 1],
        [function () { return ccui.LoadingBar.create("res/bar.png", 1, 50); }, 50],
        [function () { return ccui.LoadingBar.create("res/bar.png", 0, 500); }, 100],
        [function () { return ccui.LoadingBar.create(); }, 100],
    ];
    bars.forEach(function (c, i) { assertEq(c[0]().getPercent(), c[1], "bar " + i); });
    assertEq(sizeText(ccui.LoadingBar.create("res/bar.png", 10).getContentSize()), "100x10");

    var view = ccui.ImageView.create("res/box.png");
    assertEq(sizeText(view.getContentSize()), "16x16");
    assertEq(view._init("res/normal.png"), true);
    assertEq(sizeText(view.getContentSize()), "40x20");
    view.setTextureRect(rect(0, 0, 10, 5));
    assertEq(sizeText(view.getContentSize()), "10x5", "the rectangle's size");

    var box = ccui.CheckBox.create("res/box.png", "res/cross.png");
    assertEq(sizeText(box.getContentSize()), "16x16");
    assert(box.getRendererFrontCross().getTexture() !== null);
    assertEq(box.getRendererBackgroundSelected().getTexture(), null);
});

test("renderers and titles keep their objects across calls", function () {
    var b = ccui.Button.create("res/normal.png", "res/pressed.png");
    ["getRendererNormal", "getRendererClicked", "getRendererDisabled"].forEach(function (name) {
        var first = b[name]();
        assert(first instanceof ccui.Scale9Sprite, name);
        assert(first === b[name](), name + " twice");
    });
    assert(b.getRendererNormal() !== b.getRendererClicked());
    b.loadTextureNormal("res/disabled.png");
    assert(b.getRendererNormal() === b.getRendererNormal(), "loading keeps the renderer");
    var title = b.getTitleRenderer();
    assert(title instanceof cc.Label && title === b.getTitleRenderer());
    b.setTitleText("Go");
    assert(b.getTitleRenderer() === title, "a text keeps the label");
    assertEq(title.getString(), "Go");

    var box = ccui.CheckBox.create.apply(null, FIVE);
    ["getRendererBackground", "getRendererBackgroundSelected", "getRendererFrontCross",
     "getRendererBackgroundDisabled", "getRendererFrontCrossDisabled"].forEach(function (name) {
        var first = box[name]();
        assert(first instanceof cc.Sprite && first === box[name](), name);
    });
    var nine = ccui.Scale9Sprite.create("res/box.png");
    var sprite = nine.getSprite();
    assert(sprite instanceof cc.Sprite && sprite === nine.getSprite());
    nine.initWithFile("res/normal.png");
    assert(nine.getSprite() === sprite, "always the same sprite");
});

test("numbers: float widening, int truncation, insets, blend", function () {
    var b = ccui.Button.create();
    b.setTitleFontSize(12.3);
    assertEq(b.getTitleFontSize(), 12.300000190734863);
    b.setTitleFontSize("20");
    assertEq(b.getTitleFontSize(), 20);
    b.setZoomScale(0.3);
    assertEq(b.getZoomScale(), Math.fround(0.3));
    b.setTitleColor({r: 300, g: 2, b: 3});
    assertEq(b.getTitleColor().g, 2);

    var s = ccui.Slider.create();
    s.setPercent(33.9);
    assertEq(s.getPercent(), 33);
    s.setPercent(250);
    assertEq(s.getPercent(), 100, "clamped to the maximum");
    s.setPercent(-4);
    assertEq(s.getPercent(), 0);
    s.setMaxPercent(50);
    s.setPercent(70);
    assertEq(s.getPercent() + "/" + s.getMaxPercent(), "50/50");
    s.setCapInsetProgressBarRebderer(rect(1, 2, 3, 4));
    assertEq(rectText(s.getCapInsetsProgressBarRebderer()), "1,2,3,4");
    assertEq(rectText(s.getCapInsetsBarRenderer()), "0,0,0,0");

    var bar = ccui.LoadingBar.create();
    bar.setPercent(33.9);
    assertEq(bar.getPercent(), Math.fround(33.9));
    bar.setPercent(120);
    assertEq(bar.getPercent(), 100);
    bar.setDirection(1);
    assertEq(bar.getDirection(), 1);

    var nine = ccui.Scale9Sprite.create("res/normal.png");
    assertEq(sizeText(nine.getOriginalSize()), "40x20");
    nine.setInsetLeft("10");
    assertEq(nine.getInsetLeft(), 10);
    nine.setCapInsets(rect(4, 5, 30, 10));
    assertEq([nine.getInsetLeft(), nine.getInsetTop(), nine.getInsetRight(), nine.getInsetBottom()].join(), "4,5,6,5");
    assertEq(rectText(nine.getCapInsets()), "4,5,30,10");
    nine.setBlendFunc({src: 1, dst: 771});
    var blend = nine.getBlendFunc();
    assertEq(blend.src + "," + blend.dst, "1,771");
    assert(blend !== nine.getBlendFunc(), "a new object each time");
    nine.setPreferredSize({width: 80, height: 30});
    assertEq(sizeText(nine.getContentSize()), "80x30");
    nine.setState(1);
    assertEq(nine.getState(), 1);
    nine.setFlippedX(true);
    assertEq(nine.isFlippedX() + "," + nine.isFlippedY(), "true,false");
});

test("nine-slice forms reach their engine overloads", function () {
    var nine = ccui.Scale9Sprite.create("res/normal.png", rect(0, 0, 20, 10));
    assertEq(sizeText(nine.getOriginalSize()), "20x10", "(path, rectangle)");
    nine = ccui.Scale9Sprite.create(rect(2, 2, 4, 4), "res/box.png");
    assertEq(sizeText(nine.getOriginalSize()) + ":" + rectText(nine.getCapInsets()), "16x16:2,2,4,4",
             "(insets, path)");
    nine = ccui.Scale9Sprite.create("res/normal.png", rect(0, 0, 30, 12), rect(1, 1, 2, 2));
    assertEq(sizeText(nine.getOriginalSize()) + ":" + rectText(nine.getCapInsets()), "30x12:1,1,2,2");
    assertEq(nine.initWithFile("res/box.png", rect(0, 0, 8, 8)), true);
    assertEq(sizeText(nine.getOriginalSize()), "8x8");
    assertEq(nine.initWithFile(rect(3, 3, 2, 2), "res/normal.png"), true);
    assertEq(sizeText(nine.getOriginalSize()) + ":" + rectText(nine.getCapInsets()), "40x20:3,3,2,2");
    assertEq(nine.initWithFile("res/box.png"), true);
    assertEq(sizeText(nine.getOriginalSize()), "16x16");

    var source = cc.Sprite.create("res/normal.png");
    assertEq(nine.init(source, rect(0, 0, 10, 10), 1, rect(0, 0, 0, 0)), true, "four: the flag true");
    assertEq(sizeText(nine.getOriginalSize()), "10x10");
    assertEq(nine.updateWithSprite(source, rect(0, 0, 12, 6), false, {x: 0, y: 0}, {width: 14, height: 8},
                                   rect(0, 0, 0, 0)), true);
    assertEq(sizeText(nine.getOriginalSize()), "14x8", "six: the original size given");

    var copy = nine.resizableSpriteWithCapInsets(rect(1, 1, 1, 1));
    assert(copy instanceof ccui.Scale9Sprite && copy !== nine);
    assertEq(copy.getSprite().getTexture(), nine.getSprite().getTexture(), "the same image");
    assertEq(rectText(copy.getCapInsets()), "1,1,1,1");
    nine.setSpriteFrame(null);
    assertEq(sizeText(nine.getOriginalSize()), "14x8", "null changes nothing");
});

test("radio groups: a real list with one button selected", function () {
    var group = ccui.RadioButtonGroup.create();
    var buttons = [0, 1, 2].map(function () { return ccui.RadioButton.create("res/box.png", "res/cross.png"); });
    buttons.forEach(function (b) { group.addRadioButton(b); });
    assertEq(group.getNumberOfRadioButtons(), 3);
    assertEq(group.getSelectedButtonIndex(), 0, "the first one added is selected");
    assert(group.getRadioButtonByIndex(1) === buttons[1], "the same JS object");
    assertEq(group.getRadioButtonByIndex(3), null);
    assertEq(group.getRadioButtonByIndex(-1), null);
    group.setSelectedButton(2);
    assertEq(buttons.map(function (b) { return b.isSelected(); }).join(), "false,false,true");
    group.setSelectedButtonWithoutEvent(buttons[1]);
    assertEq(group.getSelectedButtonIndex(), 1);
    group.setSelectedButton(9);
    assertEq(group.getSelectedButtonIndex(), 1, "out of range: nothing");
    group.setSelectedButton(null);
    assertEq(group.getSelectedButtonIndex(), 1, "a selection is kept");
    group.setAllowedNoSelection(true);
    group.setSelectedButton(null);
    assertEq(group.getSelectedButtonIndex() + "," + buttons[1].isSelected(), "-1,false");
    group.setSelectedButton(ccui.RadioButton.create());
    assertEq(group.getSelectedButtonIndex(), -1, "a button of no concern: nothing");
    group.addRadioButton(null);
    group.addRadioButton(buttons[0]);
    assertEq(group.getNumberOfRadioButtons(), 3, "null and a held button add nothing");
    group.removeRadioButton(buttons[0]);
    assertEq(group.getNumberOfRadioButtons(), 2);
    assert(group.getRadioButtonByIndex(0) === buttons[1]);
    group.removeAllRadioButtons();
    assertEq(group.getNumberOfRadioButtons() + "," + group.getSelectedButtonIndex(), "0,-1");
});

test("check boxes: setSelected takes any value's truth", function () {
    var box = ccui.CheckBox.create();
    [["0", true], [0, false], ["", false], [null, false], [undefined, false], [{}, true]].forEach(function (c) {
        box.setSelected(c[0]);
        assertEq(box.isSelected(), c[1], describeValue(c[0]));
    });
    box.setZoomScale(0.5);
    assertEq(box.getZoomScale(), 0.5);
});

test("a missing image leaves a working widget", function () {
    var b = ccui.Button.create("res/missing.png");
    assert(b instanceof ccui.Button);
    assertEq(sizeText(b.getContentSize()), "0x0");
    b.setTitleText("still works");
    b.setEnabled(false);
    assertEq(b.getTitleText() + "," + b.isEnabled(), "still works,false");
    assertEq(ccui.Scale9Sprite.create("res/missing.png"), null, "a sprite with no image is not made");
});

// `new` makes the engine widget without its init, which is what turns
// touches on; create does both.
test("a widget made with new takes touches only once its init ran", function () {
    var inits = [
        ["Button", function (w) { return w.init(""); }],
        ["CheckBox", function (w) { return w.init("", "", "", "", ""); }],
        ["RadioButton", function (w) { return w.init("", "", "", "", ""); }],
        ["Slider", function (w) { return w.init(); }],
    ];
    inits.forEach(function (c) {
        var made = new ccui[c[0]]();
        assertEq(made.isTouchEnabled(), false, c[0] + " by new");
        assertEq(c[1](made), true, c[0] + "'s init");
        assertEq(made.isTouchEnabled(), true, c[0] + " after init");
        assertEq(ccui[c[0]].create().isTouchEnabled(), true, c[0] + " by create");
    });
});

done();

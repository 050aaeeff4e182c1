// The image widgets in the host: touches through the event dispatcher on a
// button, a check box, radio buttons and a slider; log lines of their
// failures and of a missing image.
#include <png.h>

#include <string>
#include <vector>

#include "base/EventTouch.h"
#include "cocos2d.h"
#include "ui/CocosGUI.h"
#include "game_fixture.h"
#include "image_files.h"

using namespace cocos2d;

namespace {

// One colour, w x h.
std::string solidPng(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // Builds the raw pixels row by row, four bytes to a pixel with alpha 255, and hands them to
    // the encoder. For 40 x 20 that is 800 pixels and 3200 bytes, the amount RGBA needs.
    image_files::Bytes pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
    image_files::Bytes file = image_files::png(w, h, PNG_COLOR_TYPE_RGBA, pixels);
    return std::string(file.begin(), file.end());
}

// Widgets in a running scene, each centred on its own point, touched through
// the dispatcher.
class ImageWidgetTouchTest : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        // The image sizes decide where a touch hits. The button, 40 x 20 around (100, 100), covers
        // x 80 to 120 and y 90 to 110; a box, 20 x 20 around (200, 100), covers x 190 to 210.
        // Changing a size here moves the points the tests may touch.
        game.write("normal.png", solidPng(40, 20, 255, 0, 0));
        game.write("pressed.png", solidPng(40, 20, 0, 255, 0));
        game.write("disabled.png", solidPng(40, 20, 90, 90, 90));
        game.write("box.png", solidPng(20, 20, 0, 0, 255));
        game.write("cross.png", solidPng(20, 20, 255, 255, 255));
        game.write("bar.png", solidPng(100, 10, 60, 60, 60));
        game.write("ball.png", solidPng(8, 8, 255, 255, 0));
        // Created with one reference, which belongs to the fixture until TearDown releases it.
        touch = new Touch();
        // The images are written by now, as the script loads them by name. A click pushes the
        // widget's place in the list: 0 for the button, 1 for the check box, 2 and 3 for the radio
        // buttons, 4 for the slider.
        eval("var scene = new cc.Scene();"
             "function place(w, x, y) { w.setPosition({x: x, y: y}); scene.addChild(w); return w; }"
             "var button = place(ccui.Button.create('normal.png', 'pressed.png', 'disabled.png'), 100, 100);"
             "var box = place(ccui.CheckBox.create('box.png', 'cross.png'), 200, 100);"
             "var group = place(ccui.RadioButtonGroup.create(), 0, 0);"
             "var radios = [300, 340].map(function (x) {"
             "  var r = place(ccui.RadioButton.create('box.png', 'cross.png'), x, 100);"
             "  group.addRadioButton(r); return r; });"
             "var slider = place(ccui.Slider.create('bar.png', 'ball.png'), 150, 200);"
             "var clicks = [];"
             "[button, box, radios[0], radios[1], slider].forEach(function (w, i) {"
             "  w.addClickEventListener(function () { clicks.push(i); }); });");
        keep({"scene"});
        runScene("scene");
    }
    void TearDown() override {
        touch->release();
        ScriptSceneTest::TearDown();
    }

    // One touch event at a point of the scene.
    void send(EventTouch::EventCode code, float x, float y) {
        // View coordinates grow downwards from the top.
        touch->setTouchInfo(1, 0, 0);
        // With the touch at view y 0, getLocation gives the scene's y at the top edge. A point
        // asked for at y 100 is then set at top - 100, which getLocation turns back into 100.
        float top = touch->getLocation().y;
        touch->setTouchInfo(1, x, top - y);
        EventTouch event;
        event.setEventCode(code);
        // The same Touch object serves BEGAN, MOVED and ENDED, because the dispatcher recognises a
        // claimed touch by its pointer. A new object for the release would not reach the widget
        // that took the press.
        event.setTouches({touch});
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    }
    void click(float x, float y) {
        send(EventTouch::EventCode::BEGAN, x, y);
        send(EventTouch::EventCode::ENDED, x, y);
    }

    Touch* touch = nullptr;
};

// Follows one button through press, release, a drag off its area and being disabled. The clicks
// list grows over the whole test, so the later checks also show that nothing was added.
TEST_F(ImageWidgetTouchTest, AButtonShowsItsPressedImageWhileHeldAndClicksOnce) {
    auto* button = nativeOf<ui::Button>("button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FALSE(button->getRendererClicked()->isVisible());
    // The zoom scale is added to the normal scale, not multiplied with it: 1 + 0.5 gives the 1.5
    // checked while the button is held.
    eval("button.setPressedActionEnabled(true); button.setZoomScale(0.5);");
    send(EventTouch::EventCode::BEGAN, 100, 100);
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1.5f) << "zoomed while held";
    // This "0" is the length of an empty list. In the checks on clicks.join() below, "0" is the
    // button's own index, so there it means exactly one click.
    EXPECT_EQ(eval("clicks.length"), "0");
    send(EventTouch::EventCode::ENDED, 100, 100);
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_FALSE(button->getRendererClicked()->isVisible());
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1.0f);
    EXPECT_EQ(eval("clicks.join()"), "0");
    // Dragged off before the release: no click.
    send(EventTouch::EventCode::BEGAN, 100, 100);
    // The button ends at y 110, so y 160 is well outside it while the touch is still down.
    send(EventTouch::EventCode::MOVED, 100, 160);
    EXPECT_TRUE(button->getRendererNormal()->isVisible()) << "no longer pressed outside";
    send(EventTouch::EventCode::ENDED, 100, 160);
    EXPECT_EQ(eval("clicks.join()"), "0");

    eval("button.setEnabled(false);");
    EXPECT_TRUE(button->getRendererDisabled()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    // The point is the button's centre, so being disabled is the one reason for the list to stay
    // as it was.
    click(100, 100);
    EXPECT_EQ(eval("clicks.join()"), "0") << "a disabled button takes no touch";
}

// Watches the same toggle from two sides: the native listener records the event types, the script
// listener records the state it finds when it is called.
TEST_F(ImageWidgetTouchTest, ACheckBoxTogglesAndTellsItsListener) {
    auto* box = nativeOf<ui::CheckBox>("box");
    ASSERT_NE(box, nullptr);
    std::vector<ui::CheckBox::EventType> events;
    // The lambda refers to locals of this test, so clicks on the box belong inside the test body.
    box->addEventListener([&](Ref* sender, ui::CheckBox::EventType type) {
        EXPECT_EQ(sender, box);
        events.push_back(type);
    });
    eval("var seen = []; box.addClickEventListener(function () { seen.push(box.isSelected()); });");
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    click(200, 100);
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
    click(200, 100);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector{ui::CheckBox::EventType::SELECTED, ui::CheckBox::EventType::UNSELECTED}));
    // A click listener called before the toggle would have recorded "false,true" instead.
    EXPECT_EQ(eval("seen.join()"), "true,false") << "callbacks see the new state";
    // Set from script: no event.
    eval("box.setSelected(true)");
    // The box was unselected after the second click, so this call does change its state, yet the
    // count stays at 2.
    EXPECT_EQ(events.size(), 2u);
    click(200, 160);
    EXPECT_EQ(events.size(), 2u) << "a touch beside the box";
}

TEST_F(ImageWidgetTouchTest, ARadioGroupKeepsOneButtonSelected) {
    auto* group = nativeOf<ui::RadioButtonGroup>("group");
    ASSERT_NE(group, nullptr);
    std::vector<int> changes;
    // Records the index within the group for each change reported, so a click that changes nothing
    // leaves no entry.
    group->addEventListener([&](ui::RadioButton*, int index, ui::RadioButtonGroup::EventType) {
        changes.push_back(index);
    });
    // No button has been clicked yet: the group selects the first one it is given by itself.
    EXPECT_EQ(eval("group.getSelectedButtonIndex()"), "0");
    click(340, 100);
    EXPECT_EQ(eval("radios[0].isSelected() + ',' + radios[1].isSelected()"), "false,true");
    click(340, 100);
    EXPECT_EQ(eval("radios[1].isSelected()"), "true") << "a click never deselects";
    click(300, 100);
    EXPECT_EQ(eval("group.getSelectedButtonIndex()"), "0");
    // Three clicks but two entries: the second click on the button at x 340 found it selected
    // already and reported nothing.
    EXPECT_EQ(changes, (std::vector{1, 0}));
    // Button 0 is selected at this point, so the call makes a real change. The states below swap
    // while the number of reported changes stays at 2.
    eval("group.setSelectedButtonWithoutEvent(1)");
    EXPECT_EQ(changes.size(), 2u) << "the without-event form tells nobody";
    EXPECT_EQ(eval("radios[0].isSelected() + ',' + radios[1].isSelected()"), "false,true");
}

// With the bar 100 wide from x 100, the percent is x - 100, held within 0 to 100. The first drag
// gives 25 at x 125, 60 at x 160 and 100 at x 400.
TEST_F(ImageWidgetTouchTest, ASliderDragSetsAPercentWithinRange) {
    auto* slider = nativeOf<ui::Slider>("slider");
    ASSERT_NE(slider, nullptr);
    std::vector<int> percents;
    slider->addEventListener([&](Ref*, ui::Slider::EventType type) {
        // The slider also reports the ball being pressed and let go; those events are left out so
        // that the list holds values alone.
        if (type == ui::Slider::EventType::ON_PERCENTAGE_CHANGED) percents.push_back(slider->getPercent());
    });
    // The bar runs from x 100 to 200.
    send(EventTouch::EventCode::BEGAN, 125, 200);
    send(EventTouch::EventCode::MOVED, 160, 203);
    send(EventTouch::EventCode::MOVED, 400, 203);
    send(EventTouch::EventCode::ENDED, 400, 203);
    // The release comes at the point of the last move and adds no fourth entry.
    EXPECT_EQ(percents, (std::vector{25, 60, 100}));
    send(EventTouch::EventCode::BEGAN, 150, 200);
    send(EventTouch::EventCode::MOVED, -50, 200);
    send(EventTouch::EventCode::ENDED, -50, 200);
    EXPECT_EQ(eval("slider.getPercent()"), "0");
    // The value now runs from 0 to 10. A click at x 175 is three quarters along, 7.5, and the
    // fraction is dropped to give 7.
    eval("slider.setMaxPercent(10)");
    click(175, 200);
    EXPECT_EQ(eval("slider.getPercent()"), "7");
}

TEST_F(LaunchedHostTest, AMissingImageIsLoggedOnceAndTheWidgetWorks) {
    // Each script ends in an expression that is true if the widget still works without its image.
    // All of them name the same file, so the failure has to be logged again for each widget, not
    // just the first time.
    const char* cases[] = {
        "var w = ccui.Button.create('missing.png'); w.setTitleText('t'); w.getTitleText() === 't'",
        "var w = ccui.ImageView.create('missing.png'); w.setScale9Enabled(true); w.isScale9Enabled()",
        "var w = ccui.Slider.create(); w.loadBarTexture('missing.png'); w.setPercent(5); w.getPercent() > 0",
        "var w = ccui.LoadingBar.create('missing.png', 40); w.getPercent() > 0",
        "var w = ccui.CheckBox.create(); w.loadTextureBackGround('missing.png'); w.setSelected(1); w.isSelected()",
    };
    for (const char* c : cases) {
        testing::internal::CaptureStdout();
        std::string result = eval(c);
        // Ends the capture before the checks, so that their own failure messages go to the real
        // output.
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, "true") << c;
        // One newline in all and one match of the message below together mean that the message is
        // the whole log.
        EXPECT_EQ(occurrences(logged, "\n"), 1) << c << "\n" << logged;
        EXPECT_EQ(occurrences(logged, "cannot load the image \"missing.png\": not found"), 1) << c << "\n" << logged;
    }
    // An empty path is no image, and nothing to log.
    testing::internal::CaptureStdout();
    eval("ccui.Button.create().loadTextureNormal('')");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(LaunchedHostTest, ImageWidgetFailuresLogAsTheirPartsSay) {
    // These globals are the receivers used by the method calls in the table.
    eval("var b = ccui.Button.create(), nine = ccui.Scale9Sprite.create(), g = ccui.RadioButtonGroup.create();");
    // In these rows a wrong number of arguments goes with a null logName, and the other failures
    // name the function that logs. setTitleAlignment('x') is in the first group although it passes
    // one argument: the message expected for the string is the one about the count.
    const struct {
        const char* call;
        const char* message;
        const char* logName;  // null: nothing logged
    } cases[] = {
        {"ccui.Button.create(1, 2, 3, 4, 5)", "js_cocos2dx_ui_Button_create : wrong number of arguments", nullptr},
        {"ccui.CheckBox.create('a')", "js_cocos2dx_ui_CheckBox_create : wrong number of arguments", nullptr},
        {"ccui.Scale9Sprite.create('a', 5)", "js_cocos2dx_ui_Scale9Sprite_create : wrong number of arguments",
         nullptr},
        {"b.setTitleAlignment('x')", "js_cocos2dx_ui_Button_setTitleAlignment : wrong number of arguments", nullptr},
        {"b.loadTextureNormal('a', 'x')", "js_cocos2dx_ui_Button_loadTextureNormal : Error processing arguments",
         "js_cocos2dx_ui_Button_loadTextureNormal"},
        {"ccui.Scale9Sprite.createWithSpriteFrame({})", "Invalid Native Object",
         "js_cocos2dx_ui_Scale9Sprite_createWithSpriteFrame"},
        {"nine.setSpriteFrame(null, 5)", "js_cocos2dx_ui_Scale9Sprite_setSpriteFrame : Error processing arguments",
         "js_cocos2dx_ui_Scale9Sprite_setSpriteFrame"},
        {"g.setSelectedButton({})", "Invalid Native Object", "js_cocos2dx_ui_RadioButtonGroup_setSelectedButton"},
        {"g.addRadioButton(3)", "js_cocos2dx_ui_RadioButtonGroup_addRadioButton : Error processing arguments",
         "js_cocos2dx_ui_RadioButtonGroup_addRadioButton"},
    };
    for (const auto& c : cases) expectFailure(c.call, c.message, c.logName);
}

}  // namespace

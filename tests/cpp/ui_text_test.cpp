// The ccui text widgets where a script alone cannot tell: the defaults and
// bytes the bindings hand the engine, the overrides they reach, the nodes
// rich text makes, and a text field taking a click and keys.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "base/EventTouch.h"
#include "cocos2d.h"
#include "game_fixture.h"
#include "image_files.h"
#include "bridge/object_bridge.h"
#include "platform/GLViewImpl.h"
#include "platform/IMEDispatcher.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;

namespace {

// Helpers that cross between native objects and script globals, so that a test can compare the two
// by identity and not just by value.
class UiTextTest : public ScriptSceneTest {
protected:
    // Makes `native` the value of the script global `name`.
    template <class T>
    void expose(const char* name, T* native) {
        // Both values are rooted because the conversion and the property call can start a
        // collection, which may move objects. A failed assertion below leaves this helper but not
        // the test that called it.
        JS::RootedObject global(cx(), host()->mainGlobal());
        JS::RootedValue value(cx(), native_to_jsval(cx(), native));
        ASSERT_TRUE(value.isObject()) << name;
        ASSERT_TRUE(JS_SetProperty(cx(), global, name, value));
    }
    // The JS object paired with `native`, or null.
    JSObject* objectOf(void* native) {
        // The pointer returned is not rooted. Compare it soon and do not keep it across anything
        // that can collect, such as JS_GC or another script.
        JSProxyRecord* record = findProxyByNative(native);
        return record ? record->obj.get() : nullptr;
    }
    // The name is evaluated as a script. A value that is not an object gives null, without a
    // failure of its own.
    JSObject* globalObject(const char* name) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(name, &v)) << name;
        return v.isObject() ? &v.toObject() : nullptr;
    }
};

TEST_F(UiTextTest, TextEffectsReachTheLabelWithTheirDefaults) {
    // The shadow's colour, offset and blur are compared only where shadow is true; in the other
    // rows they merely fill the columns. The effect and the outline size are checked in every row.
    struct Row {
        const char* calls;
        bool shadow;
        Color4B shadowColor;
        Size shadowOffset;
        int blur;
        LabelEffect effect;
        int outlineSize;
    };
    const Color4B c(1, 2, 3, 4);
    // The first four rows add one argument at a time, so each shows the defaults of those still
    // left out: black, (2, -2) and no blur. Of the disabling rows, 2 takes the shadow and leaves
    // the glow, 3 takes the glow and leaves the shadow, and no argument takes both shadow and
    // outline. The outline size of 1 outlives its effect.
    const Row rows[] = {
        {"t.enableShadow()", true, Color4B::BLACK, Size(2, -2), 0, LabelEffect::NORMAL, 0},
        {"t.enableShadow(c)", true, c, Size(2, -2), 0, LabelEffect::NORMAL, 0},
        {"t.enableShadow(c, {width: 5, height: 6})", true, c, Size(5, 6), 0, LabelEffect::NORMAL, 0},
        {"t.enableShadow(c, {width: 5, height: 6}, 7)", true, c, Size(5, 6), 7, LabelEffect::NORMAL, 0},
        {"t.enableOutline(c)", false, Color4B::BLACK, Size(), 0, LabelEffect::OUTLINE, 1},
        {"t.enableOutline(c, 3)", false, Color4B::BLACK, Size(), 0, LabelEffect::OUTLINE, 3},
        {"t.enableGlow(c)", false, Color4B::BLACK, Size(), 0, LabelEffect::GLOW, 0},
        // The one-argument form takes the effect to turn off.
        {"t.enableShadow(); t.enableGlow(c); t.disableEffect(2)", false, Color4B::BLACK, Size(2, -2), 0,
         LabelEffect::GLOW, 0},
        {"t.enableShadow(); t.enableGlow(c); t.disableEffect(3)", true, Color4B::BLACK, Size(2, -2), 0,
         LabelEffect::NORMAL, 0},
        {"t.enableShadow(); t.enableOutline(c); t.disableEffect()", false, Color4B::BLACK, Size(2, -2), 0,
         LabelEffect::NORMAL, 1},
    };
    // The same four components as the Color4B above, which the rows expect back.
    eval("var c = {r: 1, g: 2, b: 3, a: 4};");
    for (const Row& row : rows) {
        // A new Text for each row, so that no effect carries over from the row before.
        eval(std::string("var t = new ccui.Text();") + row.calls);
        auto* text = nativeOf<ui::Text>("t");
        ASSERT_NE(text, nullptr) << row.calls;
        const Label* label = text->getLabelRenderer();
        EXPECT_EQ(label->isShadowEnabled(), row.shadow) << row.calls;
        if (row.shadow) {
            EXPECT_EQ(label->getShadowColor(), row.shadowColor) << row.calls;
            EXPECT_EQ(label->getShadowOffset(), row.shadowOffset) << row.calls;
            EXPECT_EQ(label->getShadowBlurRadius(), row.blur) << row.calls;
        }
        EXPECT_EQ(label->getLabelEffectType(), row.effect) << row.calls;
        EXPECT_EQ(label->getOutlineSize(), row.outlineSize) << row.calls;
    }
}

// Every element takes the int, the colour and the byte first; the byte keeps
// the low 8 bits of its int32 reading, as the colour components do.
TEST_F(UiTextTest, ElementsTakeTagColourAndByteFirst) {
    // The numbers follow from keeping 8 bits: 300 - 256 is 44, -1 becomes 255, 256 becomes 0, and
    // 2.7 loses its fraction first to give 2. The tag is not cut and keeps its sign, as -2 shows.
    // The last row goes through init instead of a create function and passes the byte as the
    // string '12', which is read as a number.
    const struct {
        const char* make;
        int tag;
        Color3B color;
        int opacity;
    } rows[] = {
        {"ccui.RichElementText.create(7, {r: 300, g: -1, b: 2.7}, 300, 'x', 'DejaVu Sans', 3)", 7, Color3B(44, 255, 2),
         44},
        {"ccui.RichElementImage.create(-2, {r: 1, g: 2, b: 3}, -1, 'f.png')", -2, Color3B(1, 2, 3), 255},
        {"ccui.RichElementCustomNode.create(0, {r: 0, g: 0, b: 0}, 256, new cc.Node())", 0, Color3B(0, 0, 0), 0},
        {"(function () { var e = new ccui.RichElement(); e.init(3, {r: 9, g: 8, b: 7}, '12'); return e; })()", 3,
         Color3B(9, 8, 7), 12},
    };
    for (const auto& row : rows) {
        eval(std::string("var e = ") + row.make);
        auto* element = nativeOf<ui::RichElement>("e");
        ASSERT_NE(element, nullptr) << row.make;
        EXPECT_EQ(element->getTag(), row.tag) << row.make;
        EXPECT_EQ(element->getColor(), row.color) << row.make;
        EXPECT_EQ(element->getOpacity(), row.opacity) << row.make;
    }
    eval("var e = ccui.RichElementText.create(1, {r: 0, g: 0, b: 0}, 0, 'text', 'font', 9.5);");
    auto* text = nativeOf<ui::RichElementText>("e");
    ASSERT_NE(text, nullptr);
    // std::to_string prints six decimals, so 9.5 appears as 9.500000; a size cut to an integer
    // would show here as 9.000000.
    EXPECT_EQ(text->getText() + "/" + text->getFontName() + "/" + std::to_string(text->getFontSize()),
              "text/font/9.500000");
}

// Compares the script objects paired with the elements, not their contents, so an element replaced
// by an equal copy would fail.
TEST_F(UiTextTest, PushInsertAndRemoveKeepOrderAndIdentity) {
    // The pushes give a, d; b goes in at 1 to make a, b, d; n goes in at 3, which equals the size
    // and therefore appends. The indexes 9 and -1 and the null element add nothing, so four
    // elements remain.
    eval("var rt = new ccui.RichText(); var c = {r: 1, g: 2, b: 3};"
         "function el(s) { return ccui.RichElementText.create(0, c, 255, s, 'DejaVu Sans', 12); }"
         "var a = el('a'), b = el('b'), d = el('d'), n = ccui.RichElementCustomNode.create(0, c, 255, new cc.Node());"
         "rt.pushBackElement(a); rt.pushBackElement(d); rt.insertElement(b, 1); rt.insertElement(n, 3);"
         "rt.insertElement(el('lost'), 9); rt.insertElement(el('lost'), -1); rt.pushBackElement(null);");
    auto* rich = nativeOf<ui::RichText>("rt");
    ASSERT_NE(rich, nullptr);
    // Reads the engine's own list afresh at each call and maps every element to its script object,
    // keeping the order.
    auto order = [&] {
        std::vector<JSObject*> objects;
        for (ui::RichElement* element : rich->getElements()) objects.push_back(objectOf(element));
        return objects;
    };
    JS_GC(cx());  // the elements' objects move; their pairings follow
    // Both sides are looked up after the collection, since addresses taken before it could be out
    // of date.
    EXPECT_EQ(order(), (std::vector<JSObject*>{globalObject("a"), globalObject("b"), globalObject("d"),
                                               globalObject("n")}));
    // The calls build on each other, so the order of the rows matters. An argument can be the
    // element or its index: 2 takes n out of a, d, n, then '0', read as a number, takes a.
    // Elements not in the list, null and the indexes 7 and -1 leave it alone.
    const struct {
        const char* call;
        std::vector<const char*> left;
    } removals[] = {
        {"rt.removeElement(b)", {"a", "d", "n"}},
        {"rt.removeElement(el('never added'))", {"a", "d", "n"}},
        {"rt.removeElement(null)", {"a", "d", "n"}},
        {"rt.removeElement(2)", {"a", "d"}},
        {"rt.removeElement('0')", {"d"}},
        {"rt.removeElement(7)", {"d"}},
        {"rt.removeElement(-1)", {"d"}},
        {"rt.removeElement(d)", {}},
    };
    for (const auto& r : removals) {
        eval(r.call);
        std::vector<JSObject*> expected;
        for (const char* name : r.left) expected.push_back(globalObject(name));
        EXPECT_EQ(order(), expected) << r.call;
    }
}

TEST_F(UiTextTest, FormatTextMakesTheNodesInLines) {
    // The image is 30 high, more than text of size 12, so that it sets the height of the second
    // line.
    image_files::write(game.path("dot.png").string(),
                       image_files::png(4, 30, 6 /* RGBA */, image_files::Bytes(4 * 30 * 4, 255)));
    // The doubled backslash leaves the escape for the script to read; a real line break inside the
    // quoted string would be a syntax error there. The five elements stand at 0 to 4, which the
    // removals at the end count on.
    eval("var rt = new ccui.RichText(); var c = {r: 10, g: 20, b: 30}; var custom = new cc.Node();"
         "custom.setContentSize({width: 7, height: 5});"
         "rt.pushBackElement(ccui.RichElementText.create(0, c, 128, 'ab\\ncd', 'DejaVu Sans', 12));"
         "rt.pushBackElement(ccui.RichElementImage.create(0, c, 255, 'dot.png'));"
         "rt.pushBackElement(ccui.RichElementImage.create(0, c, 255, 'missing.png'));"
         "rt.pushBackElement(ccui.RichElementCustomNode.create(0, c, 255, custom));"
         "rt.pushBackElement(ccui.RichElementCustomNode.create(0, c, 255, null));"
         "rt.setVerticalSpace(4); rt.formatText();");
    auto* rich = nativeOf<ui::RichText>("rt");
    auto* custom = nativeOf<Node>("custom");
    ASSERT_TRUE(rich && custom);
    // Run after every formatting, so that nodes left over from the one before would show up as a
    // wrong count. The assertions inside leave the lambda only, and the test goes on.
    auto check = [&](const char* when) {
        const Vector<Node*>& nodes = rich->getElementRenderers();
        // The text gives two nodes, the image and the custom node one each, the missing image and
        // the null node none.
        ASSERT_EQ(nodes.size(), 4) << when << ": two lines of text, the image that loads, the custom node";
        auto* first = dynamic_cast<Label*>(nodes.at(0));
        auto* second = dynamic_cast<Label*>(nodes.at(1));
        auto* image = dynamic_cast<Sprite*>(nodes.at(2));
        ASSERT_TRUE(first && second && image) << when;
        EXPECT_EQ(first->getString() + second->getString(), "abcd") << when;
        // The element's colour and its separate opacity of 128 meet in the label's text colour,
        // with the opacity as alpha.
        EXPECT_EQ(first->getTextColor(), Color4B(10, 20, 30, 128)) << when;
        EXPECT_EQ(nodes.at(3), custom) << when;
        for (Node* node : nodes) EXPECT_EQ(node->getParent(), rich) << when;
        // The second line holds "cd", the image and the custom node, left to
        // right, below the first line; the image makes it 30 high.
        EXPECT_LT(second->getBoundingBox().getMaxY(), first->getBoundingBox().getMinY()) << when;
        // Equal edges mean that the nodes of a line stand side by side with no gap.
        EXPECT_FLOAT_EQ(second->getBoundingBox().getMaxX(), image->getBoundingBox().getMinX()) << when;
        EXPECT_FLOAT_EQ(image->getBoundingBox().getMaxX(), custom->getBoundingBox().getMinX()) << when;
        // The height of the first label, the vertical space of 4 and the 30 of the image.
        EXPECT_FLOAT_EQ(rich->getContentSize().height, first->getContentSize().height + 4 + 30) << when;
    };
    check("formatted");
    eval("rt.formatText();");
    check("formatted again");
    // Neither the rich text itself nor its parent can be one of its nodes.
    eval("var holder = new cc.Node(); holder.addChild(rt);"
         "rt.pushBackElement(ccui.RichElementCustomNode.create(0, c, 255, rt));"
         "rt.pushBackElement(ccui.RichElementCustomNode.create(0, c, 255, holder)); rt.formatText();");
    // The two new elements stand at 5 and 6 and add no node, so the same check of four nodes still
    // holds.
    check("holding itself and its parent");
    // Taking the rich text or its holder in as a node would have changed this parent.
    EXPECT_EQ(rich->getParent(), nativeOf<Node>("holder"));
    // The higher index goes first, because removing 5 would move the other element down to 5.
    eval("rt.removeElement(6); rt.removeElement(5);");  // the elements would keep them both alive
}

// Kept to its custom width, a rich text starts a line where the next node, as
// scaled, would pass it; a node that just fits stays, a node wider than the
// width has a line of its own.
TEST_F(UiTextTest, FormatTextWrapsAtTheCustomWidth) {
    // Turning the adapting off is what makes the width of 70 count. Each entry of the list is
    // width, height and scale.
    eval("var rt = new ccui.RichText(); rt.ignoreContentAdaptWithSize(false);"
         "rt.setContentSize({width: 70, height: 50}); rt.setVerticalSpace(2);"
         "var nodes = [[30, 10, 1], [20, 10, 2], [30, 10, 1], [80, 10, 1]].map(function (d) {"
         "  var n = new cc.Node(); n.setContentSize({width: d[0], height: d[1]}); n.setScale(d[2]);"
         "  rt.pushBackElement(ccui.RichElementCustomNode.create(0, {r: 0, g: 0, b: 0}, 255, n)); return n; });"
         "rt.formatText();");
    // The first node takes 30 and the second, 20 scaled by 2, reaches exactly 70 and stays. The
    // third would reach 100 and starts a line; the fourth would reach 110 and starts another,
    // although its 80 is too wide for that one too.
    auto* rich = nativeOf<ui::RichText>("rt");
    ASSERT_NE(rich, nullptr);
    const Vector<Node*>& nodes = rich->getElementRenderers();
    ASSERT_EQ(nodes.size(), 4);
    // Lines [30, 40 (20 scaled twice, 20 high)], [30], [80], down from the top.
    const Vec2 expected[] = {{0, 30}, {30, 30}, {0, 18}, {0, 6}};
    // The lines hang from the custom height of 50: the first is 20 high and sits at 30, the next
    // at 30 - 2 - 10 = 18, the last at 18 - 2 - 10 = 6. The height comes from the scaled node, 10
    // times 2.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(nodes.at(i)->getPosition(), expected[i]) << "node " << i;
    // The width of the widest line and the heights of the three lines with two spaces between
    // them, 44 in all.
    EXPECT_EQ(rich->getVirtualRendererSize(), Size(80, 20 + 10 + 10 + 2 * 2));
    EXPECT_EQ(rich->getContentSize(), Size(70, 50)) << "the custom size stays";
}

// A text-field node made by the engine as a subclass: the natives reach its
// overrides through its input and delegate sides, with the bytes they name.
struct OverridingField : ui::UICCTextField {
    // One entry for each override reached, with the arguments it was given.
    std::vector<std::string> calls;
    // The string is built from exactly len bytes, so a length that does not fit the text would
    // show in the entry.
    void insertText(const char* text, std::size_t len) override {
        calls.push_back("insert " + std::string(text, len) + " " + std::to_string(len));
    }
    void deleteBackward() override { calls.push_back("delete"); }
    bool onTextFieldAttachWithIME(TextFieldTTF* sender) override {
        // Tells the three cases of the sender apart: this field, another one, or null.
        calls.push_back(std::string("attach ") + (sender == this ? "self" : sender ? "other" : "null"));
        return true;
    }
    bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, std::size_t len) override {
        calls.push_back(std::string("may insert ") + (sender ? "self " : "null ") + std::string(text, len));
        return true;
    }
    // Returns false where the other two return true, so that the script's result proves to be the
    // override's own answer.
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, std::size_t len) override {
        calls.push_back("may delete " + std::string(text, len));
        return false;
    }
};

TEST_F(UiTextTest, NativesReachTheOverridesWithExactBytes) {
    // The reference from new is held by the test until the release at the end.
    auto* field = new OverridingField();
    // The type is named because deduction would give OverridingField; the conversion is to see the
    // engine's class.
    expose<ui::UICCTextField>("field", field);
    const struct {
        const char* call;
        const char* result;
        const char* reached;
    } rows[] = {
        {"field.insertText('h\\u00e9llo', 3)", "undefined", "insert h\u00e9 3"},
        {"field.insertText('h\\u00e9llo', 300)", "undefined", "insert h\u00e9llo 6"},
        {"field.insertText('\\u00e9', -1)", "undefined", "insert \u00e9 2"},
        {"field.deleteBackward()", "undefined", "delete"},
        {"field.onTextFieldAttachWithIME(null)", "true", "attach null"},
        {"field.onTextFieldAttachWithIME(field)", "true", "attach self"},
        {"field.onTextFieldAttachWithIME(new ccui.UICCTextField())", "true", "attach other"},
        {"field.onTextFieldInsertText(field, 'abc', 99)", "true", "may insert self abc"},
        {"field.onTextFieldInsertText(null, 'abc', 1.5)", "true", "may insert null a"},
        {"field.onTextFieldDeleteBackward(null, '\\u20ac', 3)", "false", "may delete \u20ac"},
    };
    for (const auto& row : rows) {
        field->calls.clear();
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        // Comparing with a list of one entry also rules out a second override being called on the
        // way.
        EXPECT_EQ(field->calls, std::vector<std::string>{row.reached}) << row.call;
    }
    field->release();
}

// A text field in a running scene, clicked through the event dispatcher and
// typed into through the view.
class TextFieldInputTest : public UiTextTest {
protected:
    void SetUp() override {
        UiTextTest::SetUp();
        // The tests type through handleChar and handleKey, which are called on the GLFW view class
        // and so need the cast.
        view = static_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
        ASSERT_NE(view, nullptr);
        touch = new Touch();
        // Clicks are given in view coordinates and the field is placed in scene coordinates.
        // Converting the click point (200, 200) through the touch itself puts the field's centre
        // right under it.
        touch->setTouchInfo(1, 200, 200);
        Vec2 at = touch->getLocation();
        eval("var scene = new cc.Scene(); var tf = ccui.TextField.create('name', 'DejaVu Sans', 20);"
             "tf.setPosition({x: " + std::to_string(at.x) + ", y: " + std::to_string(at.y) + "});"
             "scene.addChild(tf);");
        keep({"scene"});
        runScene("scene");
        field = nativeOf<ui::TextField>("tf");
        ASSERT_NE(field, nullptr);
        // The names are indexed by the event's number, so their order has to match the enum:
        // attach, detach, insert, delete. A sender other than the field marks the entry with "? ".
        field->addEventListener([this](Ref* sender, ui::TextField::EventType type) {
            static const char* names[] = {"attach", "detach", "insert", "delete"};
            events.push_back(std::string(sender == field ? "" : "? ") + names[static_cast<int>(type)]);
        });
    }
    void TearDown() override {
        touch->release();
        UiTextTest::TearDown();
    }
    // The shift is in view units from the field's centre. Press and release use the same Touch,
    // each in an event of its own.
    void click(float dx = 0) {
        for (auto code : {EventTouch::EventCode::BEGAN, EventTouch::EventCode::ENDED}) {
            touch->setTouchInfo(1, 200 + dx, 200);
            EventTouch event;
            event.setEventCode(code);
            event.setTouches({touch});
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        }
    }
    // Sends whole code points one at a time, so a character of several bytes arrives as a single
    // input.
    void type(const std::u32string& text) {
        for (char32_t c : text) view->handleChar(static_cast<unsigned int>(c));
    }
    void press(int key) {
        view->handleKey(key, GLFW_PRESS);
        view->handleKey(key, GLFW_RELEASE);
    }
    bool attached() const {
        // The input goes to the inner renderer, not to the widget, so that is the delegate to
        // compare with.
        return IMEDispatcher::sharedDispatcher()->getAttachedDelegate() == field->getTextFieldRenderer();
    }
    // What the field's label shows.
    std::string shown() const { return field->getTextFieldRenderer()->Label::getString(); }

    GLViewImpl* view = nullptr;
    Touch* touch = nullptr;
    ui::TextField* field = nullptr;
    std::vector<std::string> events;
};

// The events are collected over the whole test and compared once at the end, so any step added
// here has to be added to that list as well.
TEST_F(TextFieldInputTest, AClickAttachesAndKeysEditByCharacter) {
    // Nothing is attached yet, so these characters reach no field; the first event in the list
    // below is the attach.
    type(U"lost");
    click(500);
    EXPECT_FALSE(attached()) << "a touch elsewhere";
    click();
    ASSERT_TRUE(attached());
    type(U"h\u00e9llo");
    // Five characters though six bytes, as the accented letter takes two.
    EXPECT_EQ(eval("tf.getString() + ':' + tf.getStringLength()"), "h\u00e9llo:5");
    press(GLFW_KEY_BACKSPACE);
    press(GLFW_KEY_BACKSPACE);
    press(GLFW_KEY_BACKSPACE);
    EXPECT_EQ(field->getString(), "h\u00e9") << "backspace deletes whole characters";
    eval("tf.setMaxLengthEnabled(true); tf.setMaxLength(4);");
    // Two characters are left from before, so the euro sign and the x fill the four places and y
    // and z are refused. A limit in bytes would have stopped earlier, as the four take 7 bytes.
    type(U"\u20acxyz");
    EXPECT_EQ(field->getString(), "h\u00e9\u20acx") << "the maximum counts characters";
    eval("tf.setPasswordEnabled(true);");
    // The label shows one mask for each character, while getString goes on returning the text
    // itself, as the check after Enter shows.
    EXPECT_EQ(shown(), "****");
    eval("tf.setPasswordStyleText('\u2022');");
    EXPECT_EQ(shown(), "\u2022\u2022\u2022\u2022");
    press(GLFW_KEY_ENTER);
    EXPECT_FALSE(attached()) << "Enter ends the input";
    type(U"q");
    EXPECT_EQ(field->getString(), "h\u00e9\u20acx");
    // Five inserts for the first word, three deletes, then two inserts for the characters that
    // fitted. The refused y and z and the q typed after the detach leave no event.
    EXPECT_EQ(events, (std::vector<std::string>{"attach", "insert", "insert", "insert", "insert", "insert", "delete",
                                                "delete", "delete", "insert", "insert", "detach"}));
}

TEST_F(TextFieldInputTest, SwitchedOffInputIsRefused) {
    // Every row starts from "ab", types "cd" and presses backspace once. With insertion off the
    // text stays "ab" and then loses the b; with deletion off "abcd" stays whole; with detaching
    // off "abcd" becomes "abc" as usual.
    const struct {
        const char* off;
        bool attaches;
        const char* typedText;
        const char* afterBackspace;
    } rows[] = {
        {"tf.setAttachWithIME(false)", false, "ab", "ab"},
        {"tf.setInsertText(false)", true, "ab", "a"},
        {"tf.setDeleteBackward(false)", true, "abcd", "abcd"},
        {"tf.setDetachWithIME(false)", true, "abcd", "abc"},
    };
    for (const auto& row : rows) {
        // Detaching is switched on before didNotSelectSelf, which could not let go of the field
        // otherwise. The text is put back after that, so no row depends on the one before.
        eval("tf.setAttachWithIME(true); tf.setDetachWithIME(true); tf.setInsertText(true); tf.setDeleteBackward(true);"
             "tf.didNotSelectSelf(); tf.setString('ab');");
        eval(row.off);
        click();
        EXPECT_EQ(attached(), row.attaches) << row.off;
        type(U"cd");
        // A field that did not attach gets none of the keys and keeps its "ab".
        EXPECT_EQ(field->getString(), row.attaches ? row.typedText : "ab") << row.off;
        press(GLFW_KEY_BACKSPACE);
        EXPECT_EQ(field->getString(), row.attaches ? row.afterBackspace : "ab") << row.off;
        press(GLFW_KEY_ENTER);
        // Enter ends the input in the other rows; where detaching is off the field has to stay
        // attached.
        EXPECT_EQ(attached(), std::string(row.off) == "tf.setDetachWithIME(false)") << row.off;
    }
    // The last field stays attached: let it go.
    eval("tf.setDetachWithIME(true); tf.didNotSelectSelf();");
    // Confirms that the dispatcher no longer points at this field when the test ends.
    EXPECT_FALSE(attached());
}

}  // namespace

/*
 * Shows text through label renderers that each sit, centred, as a protected child of their widget.
 * A setter that can change the text's measurements hands the value to the renderer, then refits,
 * so the widget's size and the renderer's place follow the new layout. Editable text adds a second
 * path: the input renderer is its own delegate, applies the permissions and the length limit to
 * typed text, and reports real changes through a listener to the widget. The widget refits first,
 * then tells its own callback and selector. That listener points back at the widget, so it is cut
 * when the widget goes.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cstring>

#include "base/UTF8.h"
#include "platform/FileUtils.h"

namespace cocos2d {
namespace ui {

namespace {

using utf8::bytesOfCharacters;
using utf8::wholeCharacterBytes;

// A renderer child of a widget, centred in it.
template <class R>
void centre(Widget* widget, R* renderer) {
    // Half the widget's size is the right spot only for a renderer anchored at (0.5, 0.5), as
    // those made here are. In a 200 by 50 widget it goes to (100, 25).
    const Size& size = widget->getContentSize();
    renderer->setPosition(Vec2(size.width / 2, size.height / 2));
}

// The renderer laid out again; a widget that takes its renderer's size takes
// the new one (set directly: the widget's own size handler may refit), and
// the renderer stays centred.
void refit(Widget* widget, Label* renderer) {
    // The layout comes before the size is read, so the widget takes the size of the current text.
    // A widget with a size of its own keeps it, and the renderer is only centred again.
    renderer->updateContent();
    if (widget->isIgnoreContentAdaptWithSize()) widget->ProtectedNode::setContentSize(widget->getVirtualRendererSize());
    centre(widget, renderer);
}

// A new label the widget holds, anchored at its centre.
Label* holdLabel(Widget* widget) {
    // Constructors call this from their member initialisers, when the Widget part is complete but
    // the derived members are not, so it uses only what the base offers. The label comes
    // autoreleased, and being a protected child is what keeps it alive for the raw pointer
    // returned.
    Label* label = Label::create();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    widget->addProtectedChild(label, -1, -1);
    return label;
}

} // namespace

// The length check keeps the start of the comparison from wrapping below zero, and means that
// ".ttf" alone is no font. The ending is case-sensitive: "a.ttf" can pass, "a.TTF" cannot. The
// file lookup runs only for names with the right ending.
bool isFontFile(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".ttf") == 0 &&
           FileUtils::getInstance()->isFileExist(name);
}

// --- Text ---------------------------------------------------------------------

Text::Text() : _labelRenderer(holdLabel(this)), _fontName(_labelRenderer->getSystemFontName()) {}

Text* Text::create() { return makeWidget<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAutoreleased<Text>([&](Text* made) { return made->init(text, fontName, fontSize); });
}

Ref* Text::createInstance() { return create(); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    // The text goes in last, so the layouts run by the two font setters do not yet work on it.
    if (!Widget::init()) return false;
    setFontName(fontName);
    setFontSize(fontSize);
    setString(text);
    return true;
}

void Text::setString(const std::string& text) {
    _labelRenderer->setString(text);
    labelChanged();
}

void Text::setFontSize(float size) {
    _fontSize = size;
    // The kind of font in use, settled by setFontName, decides where the size goes. For a font
    // file the label's current configuration is read back and only its size changed, which keeps
    // the other settings.
    if (_type == Type::TTF) {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontSize = size;
        _labelRenderer->setTTFConfig(config);
    } else {
        _labelRenderer->setSystemFontSize(size);
    }
    labelChanged();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    TTFConfig config;
    config.fontFilePath = name;
    config.fontSize = _fontSize;
    // The name becomes a system font name both when no such font file exists and when the label
    // rejects the file. _fontName keeps the name as given in either case, so a clone repeats the
    // same choice.
    if (isFontFile(name) && _labelRenderer->setTTFConfig(config)) {
        _type = Type::TTF;
    } else {
        _labelRenderer->setSystemFontName(name);
        _type = Type::SYSTEM;
    }
    labelChanged();
}

void Text::setTextAreaSize(const Size& size) {
    _labelRenderer->setDimensions(size.width, size.height);
    labelChanged();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    _labelRenderer->setHorizontalAlignment(alignment);
    labelChanged();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    _labelRenderer->setVerticalAlignment(alignment);
    labelChanged();
}

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _labelRenderer->enableShadow(shadowColor, offset, blurRadius);
}

void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _labelRenderer->enableOutline(outlineColor, outlineSize);
}

void Text::enableGlow(const Color4B& glowColor) { _labelRenderer->enableGlow(glowColor); }

void Text::disableEffect() { _labelRenderer->disableEffect(); }

void Text::disableEffect(LabelEffect effect) { _labelRenderer->disableEffect(effect); }

// Measures the label and not the widget, so the result can differ from the content size of a
// widget that keeps a fixed size. The layout runs first to take in pending changes.
Size Text::getAutoRenderSize() {
    _labelRenderer->updateContent();
    return _labelRenderer->getContentSize();
}

void Text::labelChanged() { refit(this, _labelRenderer); }

// A new widget size does not wrap the text anew; the label's dimensions come from setTextAreaSize.
void Text::onSizeChanged() { centre(this, _labelRenderer); }

// Resets the scale whatever the setting, so switching the effect off during a press cannot leave
// the text enlarged.
void Text::onPressStateChangedToNormal() { _labelRenderer->setScale(1.0f); }

void Text::onPressStateChangedToPressed() {
    // Only the label grows, by a tenth; the widget's content size stays as it was.
    if (_touchScaleChangeEnabled) _labelRenderer->setScale(1.1f);
}

void Text::copySpecialProperties(Widget* model) {
    auto* text = dynamic_cast<Text*>(model);
    if (!text) return;
    // The name must precede the size: it settles the font kind, and setFontSize sends the size to
    // the settings of that kind. With the order reversed, a file font turning into a system font
    // would not pass the size on to the system font.
    setFontName(text->_fontName);
    setFontSize(text->_fontSize);
    setTextColor(text->getTextColor());
    setString(text->getString());
    setTextAreaSize(text->getTextAreaSize());
    setTextHorizontalAlignment(text->getTextHorizontalAlignment());
    setTextVerticalAlignment(text->getTextVerticalAlignment());
    _touchScaleChangeEnabled = text->_touchScaleChangeEnabled;
}

// --- TextAtlas ------------------------------------------------------------------

TextAtlas::TextAtlas() : _labelRenderer(holdLabel(this)) {}

TextAtlas* TextAtlas::create() { return makeWidget<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

Ref* TextAtlas::createInstance() { return create(); }

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // Only the first byte counts, as the code of the character in the map's first cell: "0" gives
    // 48. The cast to unsigned keeps bytes above 127 from turning negative.
    int first = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    _labelRenderer->setCharMap(charMapFile, itemWidth, itemHeight, first);
    setString(stringValue);
}

void TextAtlas::setString(const std::string& value) {
    _stringValue = value;
    _labelRenderer->setString(value);
    adaptRenderers();
}

void TextAtlas::adaptRenderers() { refit(this, _labelRenderer); }

// --- TextBMFont -----------------------------------------------------------------

TextBMFont::TextBMFont() : _labelRenderer(holdLabel(this)) {}

TextBMFont* TextBMFont::create() { return makeWidget<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    TextBMFont* made = create();
    if (!made) return nullptr;
    made->setFntFile(filename);
    made->setString(text);
    return made;
}

Ref* TextBMFont::createInstance() { return create(); }

void TextBMFont::setFntFile(const std::string& fileName) {
    // The name is recorded only if the label accepts the file, so after a failure it still names
    // the previous font. The text is then set again either way, which also refits.
    if (_labelRenderer->setBMFontFilePath(fileName)) _fntFileName = fileName;
    setString(_labelRenderer->getString());
}

void TextBMFont::setString(const std::string& value) {
    _labelRenderer->setString(value);
    refit(this, _labelRenderer);
}

void TextBMFont::onSizeChanged() { centre(this, _labelRenderer); }

// --- UICCTextField ---------------------------------------------------------------

UICCTextField::UICCTextField() { setDelegate(this); }

UICCTextField* UICCTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    return createAutoreleased<UICCTextField>(
        [&](UICCTextField* field) { return field->initWithPlaceHolder(placeholder, fontName, fontSize); });
}

void UICCTextField::insertText(const char* text, std::size_t len) {
    if (!text) return;
    const char* lineBreak = static_cast<const char*>(std::memchr(text, '\n', len));
    // Text after the first line break is dropped. With a limit of 5 and 3 characters held, "abc"
    // and a line break insert "ab", then pass the break on by itself. The limit counts characters
    // while this length counts bytes, and the clamp to 0 covers a text already over the limit.
    std::size_t typed = lineBreak ? static_cast<std::size_t>(lineBreak - text) : len;
    // Only what fits.
    if (_maxLengthEnabled) typed = bytesOfCharacters(text, typed, std::max(0, _maxLength - getCharCount()));
    if (typed > 0) {
        // The delegate may refuse the insertion, so the text is compared with a copy taken
        // beforehand, and the listener hears only of a real change.
        std::string was = getString();
        TextFieldTTF::insertText(text, typed);
        if (getString() != was) tell(Event::INSERT);
    }
    // A line break ends the input.
    if (lineBreak) TextFieldTTF::insertText("\n", 1);
}

UICCTextField::~UICCTextField() {
    // The field's own side is gone before TextFieldTTF lets the input go.
    setDelegate(nullptr);
    _listener = nullptr;
}

void UICCTextField::deleteBackward() {
    // A deletion can only shorten the text, so comparing byte counts is enough. Nothing is told
    // when the text was empty or the delegate refused.
    std::size_t before = getString().size();
    TextFieldTTF::deleteBackward();
    if (getString().size() != before) tell(Event::DELETE);
}

// A true result tells TextFieldTTF to refuse the action, so this flag and those of the other
// delegate methods act as permissions and are returned negated.
bool UICCTextField::onTextFieldAttachWithIME(TextFieldTTF*) { return !_attachWithIME; }

bool UICCTextField::onTextFieldDetachWithIME(TextFieldTTF*) { return !_detachWithIME; }

bool UICCTextField::onTextFieldInsertText(TextFieldTTF*, const char* text, std::size_t len) {
    // Refuses null text, a field that may not be typed in or is already at its limit, and bytes
    // that do not hold even one complete character.
    if (!_insertText || !text) return true;
    if (_maxLengthEnabled && getCharCount() >= _maxLength) return true;
    return wholeCharacterBytes(text, len) == 0;
}

bool UICCTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, std::size_t) { return !_deleteBackward; }

// --- TextField ----------------------------------------------------------------------

TextField::TextField() : _textFieldRenderer(new UICCTextField()) {
    // The new renderer starts with one reference, which autorelease hands to the pool; adding it
    // as a protected child below keeps it beyond that.
    _textFieldRenderer->autorelease();
    _textFieldRenderer->initWithPlaceHolder("", _textFieldRenderer->getSystemFontName(), _fontSize);
    _fontName = _textFieldRenderer->getSystemFontName();
    _textFieldRenderer->setPasswordStyleText(_passwordStyleText);
    _textFieldRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    _textFieldRenderer->setEventListener([this](UICCTextField::Event event) { tell(event); });
    addProtectedChild(_textFieldRenderer, -1, -1);
    setTouchEnabled(true);
}

// The listener captures this widget, while the renderer is let go only later and may be held
// elsewhere. Clearing it keeps a late event from reaching a destroyed field.
TextField::~TextField() { _textFieldRenderer->setEventListener(nullptr); }

TextField* TextField::create() { return makeWidget<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* field = create();
    if (!field) return nullptr;
    field->setPlaceHolder(placeholder);
    field->setFontName(fontName);
    field->setFontSize(fontSize);
    return field;
}

Ref* TextField::createInstance() { return create(); }

void TextField::setString(const std::string& text) {
    std::string value = text;
    // The cut falls between characters, not inside one: with a limit of 3, "héllo" keeps the 4
    // bytes of "hél" in UTF-8. A negative limit counts as 0 and leaves nothing.
    if (isMaxLengthEnabled())
        value.resize(bytesOfCharacters(text.data(), text.size(), std::max(0, getMaxLength())));
    _textFieldRenderer->setString(value);
    rendererChanged();
}

void TextField::setPlaceHolder(const std::string& value) {
    _textFieldRenderer->setPlaceHolder(value);
    rendererChanged();
}

void TextField::setTextColor(const Color4B& color) {
    _textColor = color;
    // A colour does not alter the measurements, so no refit follows.
    _textFieldRenderer->setTextColor(color);
}

void TextField::setFontSize(int size) {
    _fontSize = size;
    _textFieldRenderer->setSystemFontSize(static_cast<float>(size));
    rendererChanged();
}

void TextField::setFontName(const std::string& name) {
    _fontName = name;
    _textFieldRenderer->setSystemFontName(name);
    rendererChanged();
}

void TextField::setTextAreaSize(const Size& size) {
    _textFieldRenderer->setDimensions(size.width, size.height);
    rendererChanged();
}

void TextField::setTextHorizontalAlignment(TextHAlignment alignment) {
    _textFieldRenderer->setHorizontalAlignment(alignment);
    rendererChanged();
}

void TextField::setTextVerticalAlignment(TextVAlignment alignment) {
    _textFieldRenderer->setVerticalAlignment(alignment);
    rendererChanged();
}

void TextField::setPasswordEnabled(bool enable) {
    _textFieldRenderer->setPasswordEnabled(enable);
    rendererChanged();
}

void TextField::setPasswordStyleText(const char* styleText) {
    // Null keeps the previous style; building a string from it would be undefined.
    if (!styleText) return;
    _passwordStyleText = styleText;
    _textFieldRenderer->setPasswordStyleText(_passwordStyleText);
    rendererChanged();
}

bool TextField::hitTest(const Vec2& pt, const Camera* camera, Vec3* nodePoint) const {
    if (!_useTouchArea) return Widget::hitTest(pt, camera, nodePoint);
    Vec2 local = convertToNodeSpace(pt);
    if (nodePoint) *nodePoint = Vec3(local.x, local.y, 0);
    const Size& size = getContentSize();
    // The touch area is centred on the widget and may be larger or smaller than it. For a 200 by
    // 40 field and a 100 by 60 area it starts at (50, -10), so it accepts x from 50 to 150 and y
    // from -10 to 50.
    Rect area((size.width - _touchSize.width) / 2, (size.height - _touchSize.height) / 2, _touchSize.width,
              _touchSize.height);
    return area.containsPoint(local);
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
    // A touch that ends where it was pressed is a click: it attaches.
    bool clicked = isHighlighted();
    // The highlight is read before the base handler, which clears it. The extra reference keeps
    // the field alive for the attach below, even if a touch listener removes it. A press that a
    // scroll view turned into a drag has lost its highlight and does not attach.
    retain();
    Widget::onTouchEnded(touch, event);
    if (clicked && getAttachWithIME()) attachWithIME();
    release();
}

void TextField::rendererChanged() { refit(this, _textFieldRenderer); }

void TextField::onSizeChanged() { centre(this, _textFieldRenderer); }

void TextField::tell(UICCTextField::Event event) {
    // Only these two events change the text shown. The refit comes before the listeners are told,
    // so they see the new size.
    if (event == UICCTextField::Event::INSERT || event == UICCTextField::Event::DELETE) rendererChanged();
    // Indexed by the event's value, so the order must match UICCTextField::Event. The cast to
    // TextFiledEventType below relies on the same order.
    static constexpr EventType kTypes[] = {EventType::ATTACH_WITH_IME, EventType::DETACH_WITH_IME,
                                           EventType::INSERT_TEXT, EventType::DELETE_BACKWARD};
    // The listener may drop the field's last reference.
    retain();
    // The call runs on a local copy, so a listener that replaces or clears itself does not destroy
    // the function being executed.
    if (ccTextFieldCallback callback = _eventCallback) callback(this, kTypes[static_cast<int>(event)]);
    _textFieldSelector(this, static_cast<TextFiledEventType>(event));
    release();
}

} // namespace ui
} // namespace cocos2d

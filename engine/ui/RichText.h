#pragma once

#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

// One piece of a rich text: a tag, a colour and an opacity, and what it
// shows.
class RichElement : public Ref {
public:
    enum class Type { BASE, TEXT, IMAGE, CUSTOM };

    RichElement() = default;

    bool init(int tag, const Color3B& color, uint8_t opacity);

    Type getType() const { return _type; }
    int getTag() const { return _tag; }
    const Color3B& getColor() const { return _color; }
    uint8_t getOpacity() const { return _opacity; }

protected:
    Type _type = Type::BASE;
    int _tag = 0;
    Color3B _color = Color3B::WHITE;
    uint8_t _opacity = 255;
};

// Text in a system font (or a font file, for a name ending in ".ttf").
class RichElementText : public RichElement {
public:
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);

    RichElementText() { _type = Type::TEXT; }

    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
              float fontSize);

    const std::string& getText() const { return _text; }
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }

private:
    std::string _text;
    std::string _fontName;
    float _fontSize = 0;
};

// An image file, shown as a sprite.
class RichElementImage : public RichElement {
public:
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath);

    RichElementImage() { _type = Type::IMAGE; }

    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath);

    const std::string& getFilePath() const { return _filePath; }

private:
    std::string _filePath;
};

// A node of the caller's, shown as it is; retained by the element.
class RichElementCustomNode : public RichElement {
public:
    static RichElementCustomNode* create(int tag, const Color3B& color, uint8_t opacity, Node* customNode);

    RichElementCustomNode() { _type = Type::CUSTOM; }
    ~RichElementCustomNode() override;

    bool init(int tag, const Color3B& color, uint8_t opacity, Node* customNode);

    Node* getCustomNode() const { return _customNode; }

private:
    Node* _customNode = nullptr;
};

// A widget showing a list of elements in lines. formatText makes a node per
// element (a label per text element, one per line of its text; a sprite per
// image that loads; the custom node itself) and places them left to right
// from the top, starting a new line at a line break of a text or, when the
// widget keeps its custom size, where the next node would pass its width.
// Lines are as high as their highest node, with the vertical space between
// them. A widget that ignores its custom size takes the laid-out size.
class RichText : public Widget {
public:
    static RichText* create();

    RichText() = default;

    // Null elements are ignored, as is an index outside 0 to the count.
    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return _richElements; }

    void setVerticalSpace(float space) { _verticalSpace = space; }
    float getVerticalSpace() const { return _verticalSpace; }

    void formatText();
    // The nodes the last formatText made, in element order.
    const Vector<Node*>& getElementRenderers() const { return _elementRenderers; }

    Size getVirtualRendererSize() const override { return _formattedSize; }

protected:
    Widget* createCloneInstance() override { return create(); }

private:
    void clearRenderers();

    Vector<RichElement*> _richElements;
    Vector<Node*> _elementRenderers;
    float _verticalSpace = 0;
    Size _formattedSize;
};

} // namespace ui
} // namespace cocos2d

#include "ui/RichText.h"

#include <algorithm>
#include <vector>

#include "2d/Label.h"
#include "2d/Sprite.h"
#include "ui/Text.h"

namespace cocos2d {
namespace ui {

// --- elements --------------------------------------------------------------------

bool RichElement::init(int tag, const Color3B& color, uint8_t opacity) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    return true;
}

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize) {
    return createAutoreleased<RichElementText>(
        [&](RichElementText* element) { return element->init(tag, color, opacity, text, fontName, fontSize); });
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath) {
    return createAutoreleased<RichElementImage>(
        [&](RichElementImage* element) { return element->init(tag, color, opacity, filePath); });
}

bool RichElementImage::init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath) {
    if (!RichElement::init(tag, color, opacity)) return false;
    _filePath = filePath;
    return true;
}

RichElementCustomNode* RichElementCustomNode::create(int tag, const Color3B& color, uint8_t opacity,
                                                     Node* customNode) {
    return createAutoreleased<RichElementCustomNode>(
        [&](RichElementCustomNode* element) { return element->init(tag, color, opacity, customNode); });
}

RichElementCustomNode::~RichElementCustomNode() { safeRelease(_customNode); }

bool RichElementCustomNode::init(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    if (!RichElement::init(tag, color, opacity)) return false;
    if (customNode) customNode->retain();
    safeRelease(_customNode);
    _customNode = customNode;
    return true;
}

// --- RichText ----------------------------------------------------------------------

RichText* RichText::create() { return makeWidget<RichText>(); }

void RichText::insertElement(RichElement* element, int index) { _richElements.insert(index, element); }

void RichText::pushBackElement(RichElement* element) {
    if (element) _richElements.pushBack(element);
}

void RichText::removeElement(int index) { _richElements.erase(index); }

void RichText::removeElement(RichElement* element) {
    if (element) _richElements.eraseObject(element);
}

void RichText::clearRenderers() {
    // A custom node may have left for another parent meanwhile.
    for (Node* node : _elementRenderers)
        if (node->getParent() == this) removeProtectedChild(node, true);
    _elementRenderers.clear();
}

namespace {

// A label for one line of a text element.
Label* labelFor(const RichElementText& element, const std::string& line) {
    const std::string& font = element.getFontName();
    Label* label = nullptr;
    if (isFontFile(font)) {
        TTFConfig config;
        config.fontFilePath = font;
        config.fontSize = element.getFontSize();
        label = Label::createWithTTF(config, line);
    }
    if (!label) label = Label::createWithSystemFont(line, font, element.getFontSize());
    label->setTextColor(Color4B(element.getColor(), element.getOpacity()));
    return label;
}

// Whether `node` is `of` or one of its ancestors.
bool holds(const Node* node, const Node* of) {
    for (const Node* p = of; p; p = p->getParent())
        if (p == node) return true;
    return false;
}

} // namespace

void RichText::formatText() {
    clearRenderers();
    // The nodes of each line, in order.
    std::vector<std::vector<Node*>> lines(1);
    auto add = [&](Node* node) {
        _elementRenderers.pushBack(node);
        lines.back().push_back(node);
    };
    for (RichElement* element : _richElements) {
        switch (element->getType()) {
        case RichElement::Type::TEXT: {
            const auto& text = static_cast<const RichElementText&>(*element);
            std::size_t from = 0;
            while (true) {
                std::size_t lineEnd = text.getText().find('\n', from);
                std::string part = text.getText().substr(from, lineEnd == std::string::npos ? std::string::npos
                                                                                             : lineEnd - from);
                if (!part.empty()) add(labelFor(text, part));
                if (lineEnd == std::string::npos) break;
                lines.emplace_back();
                from = lineEnd + 1;
            }
            break;
        }
        case RichElement::Type::IMAGE: {
            Sprite* sprite = Sprite::create(static_cast<RichElementImage&>(*element).getFilePath());
            if (!sprite) break;
            sprite->setColor(element->getColor());
            sprite->setOpacity(element->getOpacity());
            add(sprite);
            break;
        }
        case RichElement::Type::CUSTOM: {
            Node* node = static_cast<RichElementCustomNode&>(*element).getCustomNode();
            // A node shows in one place only: the first element holding it;
            // the rich text itself and its ancestors are no nodes to hold.
            if (!node || _elementRenderers.contains(node) || holds(node, this)) break;
            node->removeFromParent();
            add(node);
            break;
        }
        case RichElement::Type::BASE: break;
        }
    }

    // Wraps where a line would pass the custom width.
    const float maxWidth = isIgnoreContentAdaptWithSize() ? 0 : getCustomSize().width;
    if (maxWidth > 0) {
        std::vector<std::vector<Node*>> wrapped;
        for (auto& line : lines) {
            wrapped.emplace_back();
            float x = 0;
            for (Node* node : line) {
                float w = node->getContentSize().width * node->getScaleX();
                if (x > 0 && x + w > maxWidth) {
                    wrapped.emplace_back();
                    x = 0;
                }
                wrapped.back().push_back(node);
                x += w;
            }
        }
        lines = std::move(wrapped);
    }

    std::vector<float> heights;
    float width = 0, height = 0;
    for (const auto& line : lines) {
        float x = 0, h = 0;
        for (Node* node : line) {
            x += node->getContentSize().width * node->getScaleX();
            h = std::max(h, node->getContentSize().height * node->getScaleY());
        }
        width = std::max(width, x);
        heights.push_back(h);
        height += h;
    }
    if (lines.size() > 1) height += _verticalSpace * static_cast<float>(lines.size() - 1);
    _formattedSize = Size(width, height);

    const float top = isIgnoreContentAdaptWithSize() ? height : getContentSize().height;
    float y = top;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        y -= heights[i];
        float x = 0;
        for (Node* node : lines[i]) {
            Size size(node->getContentSize().width * node->getScaleX(),
                      node->getContentSize().height * node->getScaleY());
            const Vec2& anchor = node->getAnchorPoint();
            node->setPosition(Vec2(x + anchor.x * size.width, y + anchor.y * size.height));
            addProtectedChild(node, 1, -1);
            x += size.width;
        }
        y -= _verticalSpace;
    }
    if (isIgnoreContentAdaptWithSize()) ignoreContentAdaptWithSize(true);
}

} // namespace ui
} // namespace cocos2d

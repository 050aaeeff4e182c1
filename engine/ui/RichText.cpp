/*
 * Builds a block of mixed text, images and custom nodes from a list of elements. The elements just
 * hold data, and adding or removing them changes the list alone; formatText turns them into nodes.
 * It drops the nodes of the previous run, makes new ones line by line, wraps the lines to the
 * width, measures the whole and then places each node as a protected child. _elementRenderers
 * remembers those nodes so that the next run can clear them.
 */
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

// Gives back the reference taken in init.
RichElementCustomNode::~RichElementCustomNode() { safeRelease(_customNode); }

bool RichElementCustomNode::init(int tag, const Color3B& color, uint8_t opacity, Node* customNode) {
    if (!RichElement::init(tag, color, opacity)) return false;
    // Retained before the old one is released, so passing the node already held cannot destroy it
    // in between. Null is accepted, and formatText skips such an element.
    if (customNode) customNode->retain();
    safeRelease(_customNode);
    _customNode = customNode;
    return true;
}

// --- RichText ----------------------------------------------------------------------

RichText* RichText::create() { return makeWidget<RichText>(); }

void RichText::insertElement(RichElement* element, int index) { _richElements.insert(index, element); }

void RichText::pushBackElement(RichElement* element) {
    // Null is ignored, as formatText calls each listed element without a check.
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
    // Emptied in either case, so a node that moved to another parent is forgotten here but left
    // where it is.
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
    // Reached for a font name that is no font file, and also when the TTF label could not be
    // created.
    if (!label) label = Label::createWithSystemFont(line, font, element.getFontSize());
    label->setTextColor(Color4B(element.getColor(), element.getOpacity()));
    return label;
}

// A node's size as drawn: its content size scaled.
Size shownSize(const Node* node) {
    // Scale counts in wrapping and placing: a node of 100 x 40 at scale 0.5 takes up 50 x 20.
    return Size(node->getContentSize().width * node->getScaleX(), node->getContentSize().height * node->getScaleY());
}

// Whether `node` is `of` or one of its ancestors.
bool isOrHasAsDescendant(const Node* node, const Node* of) {
    // Starts at `of` itself, so the node also matches when both are the same.
    for (const Node* p = of; p; p = p->getParent())
        if (p == node) return true;
    return false;
}

} // namespace

void RichText::formatText() {
    // Comes first so that custom nodes from the last run are detached and _elementRenderers is
    // empty; the duplicate check below relies on that.
    clearRenderers();
    // The nodes of each line, in order.
    std::vector<std::vector<Node*>> lines(1);
    // Enters the node in both lists: one for the next clearing, the other for the line being
    // filled.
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
                // Cuts the text at line breaks. The end of an element does not end the line, so
                // the next element continues beside it.
                std::size_t lineEnd = text.getText().find('\n', from);
                std::string part = text.getText().substr(from, lineEnd == std::string::npos ? std::string::npos
                                                                                             : lineEnd - from);
                // An empty part gets no label, but the line it stands for is still counted.
                if (!part.empty()) add(labelFor(text, part));
                if (lineEnd == std::string::npos) break;
                // "a\n\nb" gives three lines, the middle one without nodes. Its height is 0, so it
                // adds just the vertical space.
                lines.emplace_back();
                from = lineEnd + 1;
            }
            break;
        }
        case RichElement::Type::IMAGE: {
            Sprite* sprite = Sprite::create(static_cast<RichElementImage&>(*element).getFilePath());
            // An image that cannot be created is left out and takes no room.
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
            if (!node || _elementRenderers.contains(node) || isOrHasAsDescendant(node, this)) break;
            // The node needs to be without a parent before it is added below; the element's own
            // reference keeps it alive meanwhile.
            node->removeFromParent();
            add(node);
            break;
        }
        case RichElement::Type::BASE: break;
        }
    }

    // The lines as placed, wrapped where a node would pass the custom width,
    // each as wide as its nodes and as high as the highest.
    struct Line {
        std::vector<Node*> nodes;
        float width = 0, height = 0;
    };
    // Zero stands for no limit, so lines then break just at line breaks in the text.
    const float maxWidth = isIgnoreContentAdaptWithSize() ? 0 : getCustomSize().width;
    std::vector<Line> placed;
    for (const auto& line : lines) {
        // A line break starts a new placed line even if the line before it has room left.
        placed.emplace_back();
        for (Node* node : line) {
            Size size = shownSize(node);
            // Whole nodes wrap; a label is not split. With a limit of 100, widths 60 and 30 share
            // a line, and a further 20 makes 110 and wraps. The check for a width above 0 lets a
            // node wider than the limit use a still empty line instead of leaving that line blank.
            if (maxWidth > 0 && placed.back().width > 0 && placed.back().width + size.width > maxWidth)
                placed.emplace_back();
            Line& last = placed.back();
            last.nodes.push_back(node);
            last.width += size.width;
            last.height = std::max(last.height, size.height);
        }
    }

    float width = 0, height = 0;
    for (const Line& line : placed) {
        width = std::max(width, line.width);
        height += line.height;
    }
    // The space goes between lines: heights 20 and 30 with a space of 5 give 55.
    if (placed.size() > 1) height += _verticalSpace * static_cast<float>(placed.size() - 1);
    _formattedSize = Size(width, height);

    // With a fixed size the lines hang from the top of the content: at height 200, those two lines
    // get their bottoms at 180 and 145.
    const float top = isIgnoreContentAdaptWithSize() ? height : getContentSize().height;
    float y = top;
    for (const Line& line : placed) {
        y -= line.height;
        float x = 0;
        for (Node* node : line.nodes) {
            Size size = shownSize(node);
            const Vec2& anchor = node->getAnchorPoint();
            // Nodes share the bottom of their line, so a low one beside a high one sits at its
            // foot. The anchor is added because a position refers to it.
            node->setPosition(Vec2(x + anchor.x * size.width, y + anchor.y * size.height));
            addProtectedChild(node, 1, -1);
            x += size.width;
        }
        y -= _verticalSpace;
    }
    // The flag is already true; calling again now, after _formattedSize is set, makes the new size
    // available to that call.
    if (isIgnoreContentAdaptWithSize()) ignoreContentAdaptWithSize(true);
}

} // namespace ui
} // namespace cocos2d

/*
 * Draws an optional colour and image behind a widget's children, places those children by the
 * layout type and can clip them to its box. Changes of children, size or type only mark the layout
 * dirty, and the next visible visit does the placing before anything is drawn. The background
 * setters store their value and hand over to updateColorRenderer or updateImageRenderer, which run
 * again when the size changes. Positions are in the layout's own space, with the origin at the
 * bottom left and y growing upwards.
 */
#include "ui/Layout.h"

#include <algorithm>
#include <vector>

#include "2d/Layer.h"
#include "2d/Sprite.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "ui/ContainerHelpers.h"
#include "ui/LayoutParameter.h"

namespace cocos2d {
namespace ui {

namespace {
// The background sits behind every child: the colour, then the image.
constexpr int kColorZ = -2;
constexpr int kImageZ = -1;

// A child's box in its parent's space, from its size and anchor (scale and
// rotation are not the layout's to undo).
struct Box {
    float left, bottom, width, height;
    float right() const { return left + width; }
    float top() const { return bottom + height; }
};

// A node's position is that of its anchor point, so the anchor's share of the size is taken off.
// At (50, 50) with anchor (0.5, 0.5) and size 20 x 10, the box starts at (40, 45). placeBox does
// the reverse.
Box boxOf(const Node* child) {
    const Size& size = child->getContentSize();
    const Vec2& anchor = child->getAnchorPoint();
    return {child->getPosition().x - anchor.x * size.width, child->getPosition().y - anchor.y * size.height, size.width,
            size.height};
}

// Moves a child so that its box's bottom-left corner is at (left, bottom).
void placeBox(Widget* child, float left, float bottom) {
    const Size& size = child->getContentSize();
    const Vec2& anchor = child->getAnchorPoint();
    child->setPosition(Vec2(left + anchor.x * size.width, bottom + anchor.y * size.height));
}

// Gathers the children that are widgets, in child order. Other nodes are left out, so they are
// never moved and take up no room in a row or column.
std::vector<Widget*> widgetChildren(Node* layout) {
    std::vector<Widget*> widgets;
    for (Node* child : layout->getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child)) widgets.push_back(widget);
    return widgets;
}
} // namespace

Layout::Layout() {
    setAnchorPoint(Vec2::ZERO);
    ignoreContentAdaptWithSize(false);
}

Layout::~Layout() {
    // Each renderer carries a reference of the layout's own besides the one its place in the tree
    // gives it; this returns the former.
    safeRelease(_colorRender);
    safeRelease(_gradientRender);
    safeRelease(_imageRender);
}

bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

std::string Layout::getDescription() const { return "<Layout | tag = " + std::to_string(getTag()) + ">"; }

// --- background ---

void Layout::setBackGroundColorType(BackGroundColorType type) {
    _colorType = type;
    updateColorRenderer();
}

void Layout::setBackGroundColor(const Color3B& color) {
    _color = color;
    updateColorRenderer();
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _startColor = startColor;
    _endColor = endColor;
    updateColorRenderer();
}

void Layout::setBackGroundColorOpacity(GLubyte opacity) {
    _colorOpacity = opacity;
    updateColorRenderer();
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    _alongVector = vector;
    updateColorRenderer();
}

// The colour renderer of the colour type, made on first use, sized to the
// layout; the other one leaves.
void Layout::updateColorRenderer() {
    // Serves both renderer types. The node leaves the tree while the layout's reference still
    // keeps it alive, and the pointer is nulled so that a later change of type makes a new one.
    auto drop = [this](auto*& render) {
        if (!render) return;
        removeProtectedChild(render);
        safeRelease(render);
        render = nullptr;
    };
    // With neither type chosen, both lines apply and no colour is left.
    if (_colorType != BackGroundColorType::SOLID) drop(_colorRender);
    if (_colorType != BackGroundColorType::GRADIENT) drop(_gradientRender);
    if (_colorType == BackGroundColorType::SOLID) {
        if (!_colorRender) {
            _colorRender = LayerColor::create();
            // The pointer is still null after a failure, so the next setter or size change tries
            // again.
            if (!_colorRender) return;
            _colorRender->retain();
            addProtectedChild(_colorRender, kColorZ);
        }
        // Everything is applied on each call, whether the renderer is new or old, so a setter need
        // not know which it will meet, and values set while another type was active are not lost.
        _colorRender->setContentSize(_contentSize);
        _colorRender->setColor(_color);
        _colorRender->setOpacity(_colorOpacity);
    } else if (_colorType == BackGroundColorType::GRADIENT) {
        if (!_gradientRender) {
            _gradientRender = LayerGradient::create();
            if (!_gradientRender) return;
            _gradientRender->retain();
            addProtectedChild(_gradientRender, kColorZ);
        }
        _gradientRender->setContentSize(_contentSize);
        _gradientRender->setStartColor(_startColor);
        _gradientRender->setEndColor(_endColor);
        // A gradient has one opacity for both ends; only its colours differ.
        _gradientRender->setStartOpacity(_colorOpacity);
        _gradientRender->setEndOpacity(_colorOpacity);
        _gradientRender->setVector(_alongVector);
    }
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) {
        removeBackGroundImage();
        return;
    }
    Sprite* image = texType == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(fileName)
                                                     : Sprite::create(fileName);
    // An image that cannot be loaded leaves the background as it was.
    if (!image) return;
    removeBackGroundImage();
    // The name and the type are kept so that copySpecialProperties can load the same image for a
    // copy.
    _imageFile = fileName;
    _imageTexType = texType;
    _imageRender = image;
    _imageRender->retain();
    addProtectedChild(_imageRender, kImageZ);
    updateImageRenderer();
}

void Layout::removeBackGroundImage() {
    if (!_imageRender) return;
    removeProtectedChild(_imageRender);
    safeRelease(_imageRender);
    _imageRender = nullptr;
    // Cleared along with the sprite, so a copy made afterwards gets no image either.
    _imageFile.clear();
}

Size Layout::getBackGroundImageTextureSize() const {
    // This is the sprite's own size. updateImageRenderer stretches by scale, which leaves the
    // content size as it was.
    return _imageRender ? _imageRender->getContentSize() : Size::ZERO;
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    // The colour is remembered even without an image and is applied when one is set; the opacity
    // below works the same way.
    _imageColor = color;
    updateImageRenderer();
}

void Layout::setBackGroundImageOpacity(GLubyte opacity) {
    _imageOpacity = opacity;
    updateImageRenderer();
}

// The image is stretched over the layout's box.
void Layout::updateImageRenderer() {
    if (!_imageRender) return;
    _imageRender->setAnchorPoint(Vec2::ZERO);
    _imageRender->setPosition(Vec2::ZERO);
    const Size& image = _imageRender->getContentSize();
    // The axes scale separately, so proportions are not kept: an image 50 wide in a layout 200
    // wide gets a factor of 4, whatever its height. An empty side gets 1 to avoid a division by
    // zero.
    _imageRender->setScaleX(image.width > 0 ? _contentSize.width / image.width : 1.0f);
    _imageRender->setScaleY(image.height > 0 ? _contentSize.height / image.height : 1.0f);
    _imageRender->setColor(_imageColor);
    _imageRender->setOpacity(_imageOpacity);
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    updateColorRenderer();
    updateImageRenderer();
    // Placing depends on the size, since a column starts at the top edge and gravities measure
    // from the right or top, so children must be placed afresh.
    _doLayoutDirty = true;
}

// --- children ---

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    _doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    // In a row or column the children after the removed one have to close the gap.
    _doLayoutDirty = true;
}

// --- placing ---

void Layout::setLayoutType(Type type) {
    _layoutType = type;
    _doLayoutDirty = true;
}

void Layout::doLayout() {
    switch (_layoutType) {
        // Children keep the positions they were given.
        case Type::ABSOLUTE: break;
        case Type::VERTICAL: layoutLinearVertical(); break;
        case Type::HORIZONTAL: layoutLinearHorizontal(); break;
        case Type::RELATIVE: layoutRelative(); break;
    }
}

namespace {
struct Linear {
    Margin margin;
    LinearLayoutParameter::LinearGravity gravity = LinearLayoutParameter::LinearGravity::NONE;
};

// A child without a linear parameter is placed as one with no margins and no
// gravity.
Linear linearOf(const Widget* child) {
    Linear linear;
    // The cast gives null both for a child with no parameter and for one with another kind, so
    // both keep the defaults.
    if (auto* parameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter())) {
        linear.margin = parameter->getMargin();
        linear.gravity = parameter->getGravity();
    }
    return linear;
}
} // namespace

// From the top down, each child below the previous one's bottom margin; across
// by gravity, with the margin of its side (left without a gravity).
void Layout::layoutLinearVertical() {
    using G = LinearLayoutParameter::LinearGravity;
    // This is the upper edge still free. In a layout 100 high, a child 20 high with margins of 5
    // above and 3 below gets its bottom at 75, and the next child starts from 72.
    float top = _contentSize.height;
    for (Widget* child : widgetChildren(this)) {
        const Linear p = linearOf(child);
        const Size& size = child->getContentSize();
        float left;
        // Only the horizontal gravities count in a column; any other value falls to the default
        // and aligns left.
        switch (p.gravity) {
            case G::RIGHT: left = _contentSize.width - size.width - p.margin.right; break;
            case G::CENTER_HORIZONTAL:
                // The margins shift the centred child instead of shrinking its space: width 100,
                // child 40 and margins 10 left and 4 right give 30 + 10 - 4 = 36.
                left = (_contentSize.width - size.width) / 2 + p.margin.left - p.margin.right;
                break;
            default: left = p.margin.left; break;
        }
        // Nothing stops at the lower edge: children that need more than the height go on to
        // negative positions.
        const float bottom = top - p.margin.top - size.height;
        placeBox(child, left, bottom);
        top = bottom - p.margin.bottom;
    }
}

// From the left, each child after the previous one's right margin; up and
// down by gravity, with the margin of its side (bottom without a gravity).
void Layout::layoutLinearHorizontal() {
    using G = LinearLayoutParameter::LinearGravity;
    // This is the left edge still free. A first child 30 wide with margins of 5 left and 2 right
    // sits at 5, and the next starts from 37.
    float left = 0;
    for (Widget* child : widgetChildren(this)) {
        const Linear p = linearOf(child);
        const Size& size = child->getContentSize();
        float bottom;
        // Only the vertical gravities count in a row; a horizontal one falls to the default and
        // aligns to the bottom.
        switch (p.gravity) {
            case G::TOP: bottom = _contentSize.height - size.height - p.margin.top; break;
            case G::CENTER_VERTICAL:
                bottom = (_contentSize.height - size.height) / 2 + p.margin.bottom - p.margin.top;
                break;
            default: bottom = p.margin.bottom; break;
        }
        const float x = left + p.margin.left;
        placeBox(child, x, bottom);
        left = x + size.width + p.margin.right;
    }
}

// Each child with a relative parameter against the layout's box or against
// the sibling whose relative name it gives, which is placed first; children
// whose sibling cannot be placed (missing, or a cycle) stay where they are.
void Layout::layoutRelative() {
    using A = RelativeLayoutParameter::RelativeAlign;
    // Children without a relative parameter are neither placed nor found by name, so none can be
    // positioned against them.
    std::vector<Widget*> pending;
    for (Widget* child : widgetChildren(this))
        if (dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter())) pending.push_back(child);
    std::vector<Widget*> placed;
    auto siblingNamed = [&](const std::string& name) -> Widget* {
        // An empty name must match nothing, or a child that names no sibling would be tied to the
        // first unnamed one. When several share a name, the first in child order is taken.
        if (name.empty()) return nullptr;
        for (Widget* w : widgetChildren(this)) {
            auto* p = dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter());
            if (p && p->getRelativeName() == name) return w;
        }
        return nullptr;
    };
    const float W = _contentSize.width, H = _contentSize.height;
    bool progress = true;
    // Each pass places whatever has become ready, and a pass that places nothing ends the loop,
    // which is what stops a cycle. If the first child leans on the second, the second on the third
    // and the third on the parent, three passes are needed, placing the third, the second and then
    // the first.
    while (!pending.empty() && progress) {
        progress = false;
        for (auto it = pending.begin(); it != pending.end();) {
            Widget* child = *it;
            // The static cast holds because only children whose parameter passed the dynamic cast
            // were put in pending.
            auto* p = static_cast<RelativeLayoutParameter*>(child->getLayoutParameter());
            const Margin& m = p->getMargin();
            const float w = child->getContentSize().width, h = child->getContentSize().height;
            const A align = p->getAlign();
            float l = 0, b = 0;
            // Relies on the order of the enum: the alignments against the parent must come before
            // those against a sibling, with PARENT_RIGHT_BOTTOM as the last of them.
            if (align <= A::PARENT_RIGHT_BOTTOM) {
                // Margins count only at the edges and are ignored when centring. With a width of
                // 200, a child 50 wide and a right margin of 10, rightX is 140 and centreX is 75.
                const float leftX = m.left, centreX = (W - w) / 2, rightX = W - w - m.right;
                const float topY = H - h - m.top, centreY = (H - h) / 2, bottomY = m.bottom;
                switch (align) {
                    // No alignment means the top left corner, not the child's present position.
                    case A::NONE:
                    case A::PARENT_TOP_LEFT: l = leftX, b = topY; break;
                    case A::PARENT_TOP_CENTER_HORIZONTAL: l = centreX, b = topY; break;
                    case A::PARENT_TOP_RIGHT: l = rightX, b = topY; break;
                    case A::PARENT_LEFT_CENTER_VERTICAL: l = leftX, b = centreY; break;
                    case A::CENTER_IN_PARENT: l = centreX, b = centreY; break;
                    case A::PARENT_RIGHT_CENTER_VERTICAL: l = rightX, b = centreY; break;
                    case A::PARENT_LEFT_BOTTOM: l = leftX, b = bottomY; break;
                    case A::PARENT_BOTTOM_CENTER_HORIZONTAL: l = centreX, b = bottomY; break;
                    default: l = rightX, b = bottomY; break;
                }
            } else {
                Widget* sibling = siblingNamed(p->getRelativeToWidgetName());
                // A child that names itself is refused here, as it could never be placed before
                // itself.
                bool ready = sibling && sibling != child &&
                             (std::find(placed.begin(), placed.end(), sibling) != placed.end() ||
                              std::find(pending.begin(), pending.end(), sibling) == pending.end());
                if (!ready) {
                    // It stays in pending for the next pass, by which time its sibling may have
                    // been placed.
                    ++it;
                    continue;
                }
                // Read only now, after the sibling has its final position in this run; an earlier
                // reading would give the old place.
                const Box s = boxOf(sibling);
                // For a sibling box from 20 to 80 and a child 40 wide without margins, these are
                // 20, 30 and 40.
                const float alignLeft = s.left + m.left, centreX = s.left + (s.width - w) / 2,
                            alignRight = s.right() - w - m.right;
                // The child's margin on the side facing the sibling makes the gap; the sibling's
                // own margins are not added. With a sibling from 50 to 80, a child 10 high and
                // margins of 4, above is 84 and below is 36.
                const float above = s.top() + m.bottom, below = s.bottom - h - m.top;
                const float alignTop = s.top() - h - m.top, centreY = s.bottom + (s.height - h) / 2,
                            alignBottom = s.bottom + m.bottom;
                const float leftOf = s.left - w - m.right, rightOf = s.right() + m.left;
                switch (align) {
                    case A::LOCATION_ABOVE_LEFTALIGN: l = alignLeft, b = above; break;
                    case A::LOCATION_ABOVE_CENTER: l = centreX, b = above; break;
                    case A::LOCATION_ABOVE_RIGHTALIGN: l = alignRight, b = above; break;
                    case A::LOCATION_LEFT_OF_TOPALIGN: l = leftOf, b = alignTop; break;
                    case A::LOCATION_LEFT_OF_CENTER: l = leftOf, b = centreY; break;
                    case A::LOCATION_LEFT_OF_BOTTOMALIGN: l = leftOf, b = alignBottom; break;
                    case A::LOCATION_RIGHT_OF_TOPALIGN: l = rightOf, b = alignTop; break;
                    case A::LOCATION_RIGHT_OF_CENTER: l = rightOf, b = centreY; break;
                    case A::LOCATION_RIGHT_OF_BOTTOMALIGN: l = rightOf, b = alignBottom; break;
                    case A::LOCATION_BELOW_LEFTALIGN: l = alignLeft, b = below; break;
                    case A::LOCATION_BELOW_CENTER: l = centreX, b = below; break;
                    default: l = alignRight, b = below; break;
                }
            }
            placeBox(child, l, b);
            placed.push_back(child);
            // erase returns the following element, so the iterator is advanced either here or in
            // the branch that is not ready, never in both.
            it = pending.erase(it);
            progress = true;
        }
    }
}

// --- drawing ---

Rect Layout::getClippingRect() const {
    Vec2 a = convertToWorldSpace(Vec2::ZERO);
    Vec2 b = convertToWorldSpace(Vec2(_contentSize.width, _contentSize.height));
    // A negative scale swaps the corners, so the smaller coordinate is the origin and the
    // difference is made positive: corners at x 100 and 40 give origin 40 and width 60.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // An invisible layout's visit does not go on, so its end is never called.
    if (!_visible) return Widget::visit(renderer, parentTransform, parentFlags);
    // Children must be moved before they are visited, or they would be drawn once more at their
    // old places.
    if (_doLayoutDirty) forceDoLayout();
    // The clip opens before the widget's visit so that what is drawn there falls inside it.
    // visitEnd closes it, and _clipLayers links the two.
    beginBoxClip(_clippingEnabled, renderer, parentTransform, _contentSize.width, _contentSize.height, _clipLayers);
    Widget::visit(renderer, parentTransform, parentFlags);
}

void Layout::visitEnd(Renderer* renderer) {
    // The widget's own end runs first, while the clip is still open.
    Widget::visitEnd(renderer);
    endBoxClip(renderer, _clipLayers);
}

// --- copies ---

void Layout::copySpecialProperties(Widget* model) {
    auto* layout = dynamic_cast<Layout*>(model);
    // A model that is not a layout leaves this one untouched.
    if (!layout) return;
    setBackGroundColorType(layout->_colorType);
    // The plain colour and the gradient's colours are both copied, whichever is in use, so the
    // copy still matches its model after a later change of type.
    setBackGroundColor(layout->_color);
    setBackGroundColor(layout->_startColor, layout->_endColor);
    setBackGroundColorOpacity(layout->_colorOpacity);
    setBackGroundColorVector(layout->_alongVector);
    // The image is loaded again by name instead of sharing the sprite; a model without an image
    // has an empty name, which removes this layout's image.
    setBackGroundImage(layout->_imageFile, layout->_imageTexType);
    setBackGroundImageScale9Enabled(layout->_imageScale9Enabled);
    setBackGroundImageCapInsets(layout->_imageCapInsets);
    setBackGroundImageColor(layout->_imageColor);
    setBackGroundImageOpacity(layout->_imageOpacity);
    setClippingType(layout->_clippingType);
    setClippingEnabled(layout->_clippingEnabled);
    setLayoutType(layout->_layoutType);
    setLoopFocus(layout->_loopFocus);
    setPassFocusToChild(layout->_passFocusToChild);
}

// --- boxes ---

namespace {
// Here Box is the template's parameter and hides the struct of that name above. The concrete type
// is needed so that its own initWithSize is called.
template <class Box>
Box* sizedBox(const Size& size) {
    return createAutoreleased<Box>([&](Box* box) { return box->initWithSize(size); });
}
} // namespace

HBox* HBox::create(const Size& size) { return sizedBox<HBox>(size); }
VBox* VBox::create(const Size& size) { return sizedBox<VBox>(size); }
RelativeBox* RelativeBox::create(const Size& size) { return sizedBox<RelativeBox>(size); }

bool Layout::initWithLayoutSize(const Size& size) {
    // init must come first, because it sets the size to zero and would undo one given earlier.
    if (!init()) return false;
    setContentSize(size);
    return true;
}

bool HBox::initWithSize(const Size& size) { return initWithLayoutSize(size); }
bool VBox::initWithSize(const Size& size) { return initWithLayoutSize(size); }
bool RelativeBox::initWithSize(const Size& size) { return initWithLayoutSize(size); }

} // namespace ui
} // namespace cocos2d

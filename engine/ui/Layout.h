#pragma once

#include <string>

#include "ui/Widget.h"

namespace cocos2d {

class LayerColor;
class LayerGradient;
class Sprite;

namespace ui {

// A widget that holds children and places them by its type: where they stand
// (absolute), one after another from the top (vertical) or from the left
// (horizontal) with their linear parameters, or against the layout and
// their named siblings (relative). It shows a background colour (plain or a
// two-colour gradient) and an image, stretched over its size, and may clip
// its children to its box.
//
// Placing happens in doLayout: forceDoLayout runs it now, requestDoLayout
// (and adding a child, or a new size) at the layout's next drawing.
class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create() { return makeWidget<Layout>(); }
    static Ref* createInstance() { return create(); }

    Layout();
    ~Layout() override;

    bool init() override;
    std::string getDescription() const override;

    // --- background ---
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _startColor; }
    const Color3B& getBackGroundEndColor() const { return _endColor; }
    void setBackGroundColorOpacity(GLubyte opacity);
    GLubyte getBackGroundColorOpacity() const { return _colorOpacity; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _alongVector; }
    // An empty path removes the image.
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void removeBackGroundImage();
    const std::string& getBackGroundImageFile() const { return _imageFile; }
    void setBackGroundImageScale9Enabled(bool enabled) { _imageScale9Enabled = enabled; }
    bool isBackGroundImageScale9Enabled() const { return _imageScale9Enabled; }
    void setBackGroundImageCapInsets(const Rect& capInsets) { _imageCapInsets = capInsets; }
    const Rect& getBackGroundImageCapInsets() const { return _imageCapInsets; }
    void setBackGroundImageColor(const Color3B& color);
    const Color3B& getBackGroundImageColor() const { return _imageColor; }
    void setBackGroundImageOpacity(GLubyte opacity);
    GLubyte getBackGroundImageOpacity() const { return _imageOpacity; }
    // The image's own size; zero without one.
    Size getBackGroundImageTextureSize() const;

    // --- clipping ---
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    // Both types clip to the layout's box.
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }

    // --- placing ---
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    void requestDoLayout() { _doLayoutDirty = true; }
    void forceDoLayout() {
        _doLayoutDirty = false;
        doLayout();
    }
    // Places the children now.
    virtual void doLayout();
    bool isLayoutRequested() const { return _doLayoutDirty; }

    // --- focus ---
    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }

    // --- children ---
    using Widget::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // The layout's box in the world, for clipping and hit tests.
    Rect getClippingRect() const;

protected:
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;
    // init, then the given size: the boxes' initWithSize.
    bool initWithLayoutSize(const Size& size);
    void visitEnd(Renderer* renderer) override;

private:
    void updateColorRenderer();
    void updateImageRenderer();
    void layoutLinearVertical();
    void layoutLinearHorizontal();
    void layoutRelative();

    Type _layoutType = Type::ABSOLUTE;
    bool _doLayoutDirty = true;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::STENCIL;
    // The stencil layer of each visit under way (-1: unclipped).
    std::vector<int> _clipLayers;

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color = Color3B::WHITE;
    Color3B _startColor = Color3B::WHITE;
    Color3B _endColor = Color3B::WHITE;
    Vec2 _alongVector{0.0f, -1.0f};
    GLubyte _colorOpacity = 255;
    LayerColor* _colorRender = nullptr;
    LayerGradient* _gradientRender = nullptr;

    std::string _imageFile;
    TextureResType _imageTexType = TextureResType::LOCAL;
    Sprite* _imageRender = nullptr;
    bool _imageScale9Enabled = false;
    Rect _imageCapInsets;
    Color3B _imageColor = Color3B::WHITE;
    GLubyte _imageOpacity = 255;

    bool _loopFocus = false;
    bool _passFocusToChild = true;
};

class HBox : public Layout {
public:
    static HBox* create() { return makeWidget<HBox>(); }
    static HBox* create(const Size& size);
    HBox() { setLayoutType(Type::HORIZONTAL); }
    bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return create(); }
};

class VBox : public Layout {
public:
    static VBox* create() { return makeWidget<VBox>(); }
    static VBox* create(const Size& size);
    VBox() { setLayoutType(Type::VERTICAL); }
    bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return create(); }
};

class RelativeBox : public Layout {
public:
    static RelativeBox* create() { return makeWidget<RelativeBox>(); }
    static RelativeBox* create(const Size& size);
    RelativeBox() { setLayoutType(Type::RELATIVE); }
    bool initWithSize(const Size& size);

protected:
    Widget* createCloneInstance() override { return create(); }
};

} // namespace ui
} // namespace cocos2d

#pragma once

#include <vector>

#include "2d/Node.h"

namespace cocos2d {

// Layers: plain, coloured, gradient, and a multiplexer showing one of several.

// A node the size of the window once initialised, whose position places its
// bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();

    Layer();

    bool init() override;
    std::string getDescription() const override;
};

// The old colour-and-opacity layer, kept for scripts that still use it.
class __LayerRGBA : public Layer {
public:
    static __LayerRGBA* create();
};

// A layer filled with one colour and opacity, blended with a blend function.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    LayerColor();

    // Transparent black, the window's size.
    bool init() override;
    // The window's size.
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    std::string getDescription() const override;

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    // Fills the content size.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;
    bool coversPoint(const Vec2& point) override { return Rect(Vec2::ZERO, _contentSize).containsPoint(point); }

protected:
    // The colours of the corners: bottom-left, bottom-right, top-left,
    // top-right.
    virtual void cornerColors(Color4B corners[4]) const;

    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

// A colour layer shading from a start colour and opacity (the layer's colour)
// to an end colour and opacity along a vector.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    // Black to black, downwards.
    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);
    using LayerColor::initWithColor;

    const Color3B& getStartColor() const { return _realColor; }
    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getEndColor() const { return _endColor; }
    void setEndColor(const Color3B& color);
    GLubyte getStartOpacity() const { return _startOpacity; }
    void setStartOpacity(GLubyte opacity);
    GLubyte getEndOpacity() const { return _endOpacity; }
    void setEndOpacity(GLubyte opacity);
    const Vec2& getVector() const { return _alongVector; }
    void setVector(const Vec2& vector);
    // Whether a diagonal vector's colours are spread over the whole layer.
    bool isCompressedInterpolation() const { return _compressedInterpolation; }
    void setCompressedInterpolation(bool compress);

protected:
    // Shaded along the vector from the start (where it points from) to the
    // end; compressed, a diagonal's corners reach the two colours.
    void cornerColors(Color4B corners[4]) const override;

    Color3B _endColor = Color3B::BLACK;
    GLubyte _startOpacity = 255;
    GLubyte _endOpacity = 255;
    Vec2 _alongVector{0.0f, -1.0f};
    bool _compressedInterpolation = true;
};

// Holds several layers and shows one of them, as its only child from the
// list, at a time. A slot given up by switchToAndReleaseMe stays empty.
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* create();
    static LayerMultiplex* createWithLayer(Layer* layer);
    static LayerMultiplex* createWithArray(const Vector<Layer*>& layers);

    LayerMultiplex() = default;
    ~LayerMultiplex() override;

    // Shows the first of the layers.
    bool initWithArray(const Vector<Layer*>& layers);
    void addLayer(Layer* layer);
    // Out-of-range indices and empty slots are refused.
    void switchTo(int index);
    // As switchTo, and gives up the layer shown so far.
    void switchToAndReleaseMe(int index);

private:
    bool isSwitchable(int index) const;

    std::vector<Layer*> _layers;
    int _enabledLayer = 0;
};

} // namespace cocos2d

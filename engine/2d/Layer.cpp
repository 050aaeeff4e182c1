#include "2d/Layer.h"

#include <algorithm>
#include <cmath>

#include "2d/Director.h"
#include "renderer/GLProgram.h"

namespace cocos2d {

namespace {

Size winSize() { return Director::getInstance()->getWinSize(); }

} // namespace

// Layer.

Layer* Layer::create() {
    return createAutoreleased<Layer>([](Layer* layer) { return layer->init(); });
}

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
    setContentSize(winSize());
    return true;
}

std::string Layer::getDescription() const { return "<Layer | Tag = " + std::to_string(_tag) + ">"; }

__LayerRGBA* __LayerRGBA::create() {
    return createAutoreleased<__LayerRGBA>([](__LayerRGBA* layer) { return layer->init(); });
}

// LayerColor.

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>([](LayerColor* layer) { return layer->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createAutoreleased<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>(
        [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

LayerColor::LayerColor() = default;

bool LayerColor::init() {
    Size size = winSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size size = winSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor = _realColor = Color3B(color);
    _displayedOpacity = _realOpacity = color.a;
    updateColor();
    setContentSize(Size(width, height));
    return true;
}

std::string LayerColor::getDescription() const { return "<LayerColor | Tag = " + std::to_string(_tag) + ">"; }

void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::cornerColors(Color4B corners[4]) const {
    corners[0] = corners[1] = corners[2] = corners[3] = Color4B(_displayedColor, _displayedOpacity);
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!drawsInto(renderer)) return;
    Color4B corners[4];
    cornerColors(corners);
    const float w = _contentSize.width, h = _contentSize.height;
    V3F_C4B_T2F_Quad quad;
    quad.bl = {Vec3(0, 0, 0), corners[0], Tex2F()};
    quad.br = {Vec3(w, 0, 0), corners[1], Tex2F()};
    quad.tl = {Vec3(0, h, 0), corners[2], Tex2F()};
    quad.tr = {Vec3(w, h, 0), corners[3], Tex2F()};
    renderer->addQuads(_globalZOrder, drawMaterial(GLProgram::SHADER_NAME_POSITION_COLOR, nullptr, _blendFunc), &quad, 1,
                       transform);
}

// LayerGradient.

void LayerGradient::cornerColors(Color4B corners[4]) const {
    const float length = _alongVector.length();
    if (!(length > 0) || !std::isfinite(length)) {
        LayerColor::cornerColors(corners);
        return;
    }
    // The corners sit at (+-1, +-1); each takes the start colour by how far
    // against the unit vector it lies. Compressed, the vector stretches so
    // that the farthest corners lie exactly at the two ends.
    const float c = std::sqrt(2.0f);
    Vec2 u(_alongVector.x / length, _alongVector.y / length);
    if (_compressedInterpolation) {
        const float stretch = c / (std::fabs(u.x) + std::fabs(u.y));
        u = Vec2(u.x * stretch, u.y * stretch);
    }
    const float opacity = _displayedOpacity / 255.0f;
    const float start[4] = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                            _startOpacity * opacity / 255.0f};
    const float end[4] = {_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f,
                          _endOpacity * opacity / 255.0f};
    const Vec2 at[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)};
    for (int i = 0; i < 4; ++i) {
        float t = (c - (u.x * at[i].x + u.y * at[i].y)) / (2.0f * c);
        t = std::clamp(t, 0.0f, 1.0f);
        auto mix = [&](int k) { return static_cast<GLubyte>(std::lround((end[k] + (start[k] - end[k]) * t) * 255.0f)); };
        corners[i] = Color4B(mix(0), mix(1), mix(2), mix(3));
    }
}

LayerGradient* LayerGradient::create() {
    return createAutoreleased<LayerGradient>([](LayerGradient* layer) { return layer->init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return createAutoreleased<LayerGradient>([&](LayerGradient* layer) { return layer->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return createAutoreleased<LayerGradient>(
        [&](LayerGradient* layer) { return layer->initWithColor(start, end, vector); });
}

bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    _endColor = Color3B(end);
    _endOpacity = end.a;
    _startOpacity = start.a;
    _alongVector = vector;
    _compressedInterpolation = true;
    // The layer's own opacity stays full: the two opacities shade it.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setEndColor(const Color3B& color) {
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(GLubyte opacity) {
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(GLubyte opacity) {
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector) {
    _alongVector = vector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compress) {
    _compressedInterpolation = compress;
    updateColor();
}

// LayerMultiplex.

LayerMultiplex* LayerMultiplex::create() {
    return createAutoreleased<LayerMultiplex>([](LayerMultiplex* layer) { return layer->init(); });
}

LayerMultiplex* LayerMultiplex::createWithLayer(Layer* layer) {
    Vector<Layer*> layers;
    layers.pushBack(layer);
    return createWithArray(layers);
}

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& layers) {
    return createAutoreleased<LayerMultiplex>([&](LayerMultiplex* layer) { return layer->initWithArray(layers); });
}

LayerMultiplex::~LayerMultiplex() {
    // Taken out first: a layer's cleanup may reach this multiplexer again.
    std::vector<Layer*> layers;
    layers.swap(_layers);
    for (Layer* layer : layers)
        if (layer) {
            // A layer that is not shown was never entered, but it may hold schedules.
            layer->cleanup();
            layer->release();
        }
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& layers) {
    if (!Layer::init()) return false;
    for (Layer* layer : layers) addLayer(layer);
    _enabledLayer = 0;
    if (!_layers.empty() && _layers.front()) addChild(_layers.front());
    return true;
}

void LayerMultiplex::addLayer(Layer* layer) {
    if (!layer) return;
    layer->retain();
    _layers.push_back(layer);
}

bool LayerMultiplex::isSwitchable(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < _layers.size() && _layers[static_cast<std::size_t>(index)];
}

void LayerMultiplex::switchTo(int index) {
    if (!isSwitchable(index)) return;
    if (isSwitchable(_enabledLayer)) removeChild(_layers[static_cast<std::size_t>(_enabledLayer)], true);
    _enabledLayer = index;
    addChild(_layers[static_cast<std::size_t>(index)]);
}

void LayerMultiplex::switchToAndReleaseMe(int index) {
    if (!isSwitchable(index)) return;
    if (isSwitchable(_enabledLayer)) {
        auto slot = static_cast<std::size_t>(_enabledLayer);
        Layer* current = _layers[slot];
        removeChild(current, true);
        // The exit calls above may have given the slot up already.
        if (_layers[slot] == current) {
            _layers[slot] = nullptr;
            current->release();
        }
    }
    _enabledLayer = index;
    addChild(_layers[static_cast<std::size_t>(index)]);
}

} // namespace cocos2d

/*
 * Makes an off-screen target, sends drawing into it through a renderer, and reads it back as an
 * image or a saved file. Initialisation builds a texture and, when a GL context exists, a
 * framebuffer around it; without one a byte buffer holds the pixels. The begin variants, the
 * clears and the automatic draw in visit go through open and close, which share a stack, so pairs
 * may nest and close in reverse order. Reading runs from readPixels through newImage to writeFile,
 * and a save's callback waits on the scheduler. Before a successful initialisation open does
 * nothing and newImage returns null.
 */
#include "2d/RenderTexture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "2d/Director.h"
#include "2d/Sprite.h"
#include "base/ColorBytes.h"
#include "base/Console.h"
#include "base/Scheduler.h"
#include "platform/FileUtils.h"
#include "renderer/GLStateCache.h"

namespace cocos2d {

namespace {

Renderer* directorsRenderer() {
    Director* director = Director::getInstanceIfAlive();
    return director ? director->getRenderer() : nullptr;
}

// Restores the framebuffer binding on the way out.
class FramebufferBinding {
public:
    // The old binding has to be read before the new one replaces it.
    explicit FramebufferBinding(GLuint framebuffer) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_saved);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    ~FramebufferBinding() { GL::bindFramebuffer(static_cast<GLuint>(_saved)); }
    // A copy would restore the binding a second time, at a moment of its own.
    FramebufferBinding(const FramebufferBinding&) = delete;
    FramebufferBinding& operator=(const FramebufferBinding&) = delete;

private:
    GLint _saved = 0;
};

}  // namespace

// initWithWidthAndHeight takes 3 bytes a pixel for RGB888 and 4 for anything else, so a format
// added here may need its size there too.
bool RenderTexture::supportsFormat(Texture2D::PixelFormat format) {
    return format == Texture2D::PixelFormat::RGBA8888 || format == Texture2D::PixelFormat::RGB888;
}

// Only GL_DEPTH24_STENCIL8 gets a stencil attachment and keeps the stencil bit in buffersOf;
// another combined format would need both places changed.
bool RenderTexture::supportsDepthStencilFormat(GLuint format) {
    return format == 0 || format == GL_DEPTH_COMPONENT16 || format == GL_DEPTH_COMPONENT24 ||
           format == GL_DEPTH24_STENCIL8;
}

RenderTexture* RenderTexture::create(int w, int h) { return create(w, h, Texture2D::PixelFormat::RGBA8888, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) { return create(w, h, format, 0); }

// The shorter forms end here. A texture that fails to initialise is deleted directly, since it has
// not been given to the autorelease pool.
RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    auto* texture = new RenderTexture();
    if (texture->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

// The sprite is released apart from the target because a repeated initialisation also calls
// releaseTarget, and there setSprite swaps the sprite.
RenderTexture::~RenderTexture() {
    releaseTarget();
    if (_sprite) _sprite->release();
}

// Returns the node to its uninitialised state. Handles are tested before use and zeroed after it,
// so a call before any initialisation, or a second one, finds nothing to delete.
void RenderTexture::releaseTarget() {
    // GL objects of a context that is gone went with it.
    if (_glContext && _glContext == GL::contextId()) {
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    }
    _framebuffer = 0;
    _depthStencil = 0;
    _glContext = 0;
    _memory.clear();
    if (_texture) _texture->release();
    _texture = nullptr;
    _initialized = false;
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

// The new target is built in locals and the members change only once GL has accepted it, so a
// failure leaves an earlier target and its sprite as they were.
bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    // Open targets block a new initialisation: their framebuffer would be deleted between a begin
    // and its end.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || !supportsFormat(format) ||
        !supportsDepthStencilFormat(depthStencilFormat) || !_opened.empty())
        return false;
    const std::size_t pixelBytes = format == Texture2D::PixelFormat::RGB888 ? 3 : 4;
    std::vector<unsigned char> blank(static_cast<std::size_t>(w) * h * pixelBytes, 0);
    auto* texture = new Texture2D();
    if (!texture->initWithData(blank.data(), static_cast<ssize_t>(blank.size()), format, w, h,
                               Size(static_cast<float>(w), static_cast<float>(h)))) {
        texture->release();
        return false;
    }
    GLuint framebuffer = 0;
    GLuint depthStencil = 0;
    // A context id of 0 means no GL; framebuffer then stays 0, which later selects the memory
    // buffer.
    if (GL::contextId() != 0) {
        if (texture->getName() == 0) {
            texture->release();
            return false;
        }
        glGenFramebuffers(1, &framebuffer);
        // Puts the earlier binding back when this block is left, on the failing return as well.
        FramebufferBinding bound(framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
        if (depthStencilFormat != 0) {
            // The renderbuffer binding has no guard object, so it is saved and put back by hand.
            GLint savedRenderbuffer = 0;
            glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);
            glGenRenderbuffers(1, &depthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
            glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
            // This format packs depth and stencil together, so one renderbuffer serves both
            // attachments.
            if (depthStencilFormat == GL_DEPTH24_STENCIL8)
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(savedRenderbuffer));
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("RenderTexture: GL refused a %d x %d framebuffer", w, h);
            glDeleteFramebuffers(1, &framebuffer);
            if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
            texture->release();
            return false;
        }
    }
    // Must come before the assignments below, as it zeroes the same members.
    releaseTarget();
    _texture = texture;
    _framebuffer = framebuffer;
    _depthStencil = depthStencil;
    _depthStencilFormat = depthStencilFormat;
    _glContext = framebuffer ? GL::contextId() : 0;
    // Memory pixels take 4 bytes whatever the format, as readPixels returns RGBA: a 2 x 3 RGB888
    // target has 18 bytes of blank texture data but 24 here.
    if (!framebuffer) _memory.assign(static_cast<std::size_t>(w) * h * 4, 0);
    _width = w;
    _height = h;
    _format = format;
    _initialized = true;
    // The target's rows run bottom to top.
    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (sprite) sprite->setFlippedY(true);
    // Replaces a sprite the caller set earlier. If none could be created the node is left without
    // one, and initialisation still succeeds.
    setSprite(sprite);
    return true;
}

// Retains the new sprite before releasing the old, so a sprite kept alive only through the old one
// survives the swap.
void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    _rtBegin = rtBegin;
    _fullRect = fullRect;
    _fullViewport = fullViewport;
}

// Drops the clear bits of buffers the target lacks: with GL_DEPTH_COMPONENT16, a mask of colour,
// depth and stencil comes back as colour and depth.
unsigned int RenderTexture::buffersOf(unsigned int mask) const {
    unsigned int kept = mask & GL_COLOR_BUFFER_BIT;
    if (_depthStencilFormat != 0) kept |= mask & GL_DEPTH_BUFFER_BIT;
    if (_depthStencilFormat == GL_DEPTH24_STENCIL8) kept |= mask & GL_STENCIL_BUFFER_BIT;
    return kept;
}

// Past the initialised check, each path pushes one entry, even when nothing can be drawn, so that
// nested calls to close pop the entry of their own open.
void RenderTexture::open(Renderer* renderer, const Renderer::TargetClear& clear) {
    if (!_initialized) return;
    if (_framebuffer) {
        if (!renderer) renderer = directorsRenderer();
        // A target of another context (the view was remade) draws nothing.
        if (renderer && renderer->isActive() && _glContext == GL::contextId()) {
            Renderer::TargetClear kept = clear;
            kept.mask = buffersOf(clear.mask);
            renderer->beginRenderTarget(_globalZOrder, _framebuffer, _width, _height,
                                        Renderer::targetProjection(_width, _height), kept);
            // The depth is read after the target has been opened, so it counts this target; close
            // compares against it to see whether the target is still the innermost one.
            _opened.push_back(Opened{renderer, renderer->getTargetDepth()});
            return;
        }
    } else if (clear.mask & GL_COLOR_BUFFER_BIT) {
        // In memory the clear takes effect at once instead of being queued, and the depth and
        // stencil bits have nothing to act on.
        const Color4B bytes = clampedColor4B(clear.color);
        const unsigned char rgba[4] = {bytes.r, bytes.g, bytes.b, bytes.a};
        for (std::size_t i = 0; i < _memory.size(); i += 4) std::memcpy(&_memory[i], rgba, 4);
    }
    _opened.push_back(Opened{nullptr, 0});
}

void RenderTexture::close(Renderer* renderer) {
    (void)renderer;
    // An end without a begin, or after a begin that came before initialisation, is ignored.
    if (_opened.empty()) return;
    const Opened opened = _opened.back();
    _opened.pop_back();
    // A target the renderer has drawn and let go since (a begin left
    // without its end over a frame) is not this begin's to end.
    if (!opened.renderer || opened.renderer->getTargetDepth() != opened.depth) return;
    opened.renderer->endRenderTarget();
    // Outside the frame's drawing nothing else is queued: draw the target
    // now, so that the texture holds it when end returns.
    if (!_inVisit && opened.renderer->getTargetDepth() == 0) opened.renderer->render();
}

void RenderTexture::begin() { open(nullptr, Renderer::TargetClear{}); }

// The depth and stencil values only fill the structure; the mask asks for colour alone.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    open(nullptr, Renderer::TargetClear{GL_COLOR_BUFFER_BIT, Color4F(r, g, b, a), _clearDepth, _clearStencil});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    open(nullptr, Renderer::TargetClear{GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, Color4F(r, g, b, a), depthValue,
                                        _clearStencil});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    open(nullptr, Renderer::TargetClear{GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                                        Color4F(r, g, b, a), depthValue, stencilValue});
}

void RenderTexture::end() { close(nullptr); }

// A clear is an empty begin and end pair, so outside the frame's drawing, with no other target
// open, it has been carried out when this returns.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float depthValue) {
    open(nullptr, Renderer::TargetClear{GL_DEPTH_BUFFER_BIT, _clearColor, depthValue, _clearStencil});
    end();
}

void RenderTexture::clearStencil(int stencilValue) {
    open(nullptr, Renderer::TargetClear{GL_STENCIL_BUFFER_BIT, _clearColor, _clearDepth, stencilValue});
    end();
}

// Children are drawn into the texture before the sprite is visited, so the sprite shows this
// frame's content. Without automatic drawing the children are not visited at all and only the
// sprite appears.
void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible) return;
    const Mat4 transform = modelViewTransform(parentTransform);
    if (_autoDraw && _initialized) {
        // The children draw into the texture, in the node's own space.
        const bool outer = !_inVisit;
        // Set before open, so that close leaves the drawing queued for the frame instead of
        // rendering at once.
        _inVisit = true;
        open(renderer, Renderer::TargetClear{_clearFlags, _clearColor, _clearDepth, _clearStencil});
        sortAllChildren();
        // The copy keeps the children alive and the loop steady while a visit changes the list;
        // the parent test below skips those removed meanwhile. The sprite is skipped even as a
        // child, since it would draw the texture into itself.
        const Vector<Node*> children = _children;
        for (Node* child : children)
            if (child != _sprite && child->getParent() == this) child->visit(renderer, Mat4::IDENTITY, parentFlags);
        close(renderer);
        // Only the outermost visit resets the flag, so a nested one does not end it early.
        if (outer) _inVisit = false;
    }
    if (_sprite) _sprite->visit(renderer, transform, parentFlags);
}

// Returns 4 bytes a pixel whatever the target's format, and nothing before initialisation.
std::vector<unsigned char> RenderTexture::readPixels() const {
    if (!_initialized) return {};
    if (!_framebuffer) return _memory;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(_width) * _height * 4, 0);
    // The pixels of a lost context cannot be read; zeros of the full size still let newImage make
    // an image.
    if (_glContext != GL::contextId()) return pixels;
    FramebufferBinding bound(_framebuffer);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows must be packed tightly to fit the vector. Under an alignment of 8, a width of 3 would
    // pad its 12-byte rows to 16 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return pixels;
}

Image* RenderTexture::newImage(bool flipImage) {
    if (!_initialized) return nullptr;
    std::vector<unsigned char> pixels = readPixels();
    if (flipImage) {
        const std::size_t row = static_cast<std::size_t>(_width) * 4;
        // Swaps rows from both ends inwards: with a height of 5, rows 0 and 4, then 1 and 3, while
        // row 2 stays.
        for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row, pixels.begin() + bottom * row);
    }
    auto* image = new Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), _width, _height, 8)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA, SaveCallback callback) {
    std::string lower = filename;
    // Lower-casing lets "Shot.PNG" count as PNG. The unsigned char parameter matters because
    // tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    if (!jpeg && !lower.ends_with(".png")) return false;
    return saveToFile(filename, jpeg ? Image::Format::JPG : Image::Format::PNG, isRGBA, std::move(callback));
}

// The file is written before this returns; only the callback is put off. True means the file was
// written, even if no director is alive to deliver the callback.
bool RenderTexture::saveToFile(const std::string& filename, Image::Format format, bool isRGBA,
                               SaveCallback callback) {
    if (!_initialized || filename.empty() || (format != Image::Format::PNG && format != Image::Format::JPG))
        return false;
    FileUtils* files = FileUtils::getInstance();
    std::string path = filename;
    // Absolute paths are taken as given. In relative ones whole parts are compared, so
    // "maps/../a.png" is refused while "a..b.png" passes.
    if (!files->isAbsolutePath(filename)) {
        // A relative name stays inside the writable folder.
        for (const auto& part : std::filesystem::path(filename))
            if (part == "..") {
                log("RenderTexture: \"%s\" leaves the writable path: not saved", filename.c_str());
                return false;
            }
        path = files->getWritablePath() + filename;
    }
    if (!writeFile(path, format, isRGBA)) return false;
    Director* director = Director::getInstanceIfAlive();
    if (callback && director) {
        // This reference is given back by the deleter below once the last copy of the SavedFile is
        // gone, so the callback gets a live node even if its owner has let go.
        retain();
        std::shared_ptr<RenderTexture> self(this, [](RenderTexture* t) { t->release(); });
        director->getScheduler()->performFunctionInCocosThread(
            SavedFile{std::move(self), path, std::move(callback), director->getTotalFrames()});
    }
    return true;
}

void RenderTexture::SavedFile::operator()() {
    Director* director = Director::getInstanceIfAlive();
    if (!director) return;
    // Functions queued inside a tick run at its end: wait for the next frame.
    if (director->getTotalFrames() == frame) {
        // The copy keeps the original frame number: a file saved in frame 10 is queued again while
        // the count is 10 and reported once it has moved on.
        director->getScheduler()->performFunctionInCocosThread(*this);
        return;
    }
    callback(texture.get(), path);
}

// Asks for flipped rows, as image files run top to bottom. The alpha choice reaches only the PNG
// writer.
bool RenderTexture::writeFile(const std::string& path, Image::Format format, bool isRGBA) {
    Image* image = newImage(true);
    if (!image) return false;
    image->retain();
    const bool written = format == Image::Format::PNG ? image->savePNG(path, isRGBA) : image->saveJPEG(path);
    image->release();
    return written;
}

} // namespace cocos2d

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "platform/Image.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

class Sprite;

// A node that renders into a texture of its own. With a GL context the
// texture is the colour target of a framebuffer object (with a depth and
// stencil buffer when asked for); without one it is a buffer in memory that
// the clears fill and newImage reads, while nodes draw nothing.
//
// begin (or beginWithClear) and end bracket drawing: nodes visited between
// them land in the texture instead of the frame. Called from a script, end
// draws what was queued at once, so the texture holds it when end returns;
// inside the frame's own drawing it lands where the frame draws it. The
// sprite (flipped, as GL's rows run bottom-up) shows the texture wherever
// the node is visited, centred on the node's position.
class RenderTexture : public Node {
public:
    // Called in a later frame with the render texture and the path written.
    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;

    // Formats the colour target takes.
    static bool supportsFormat(Texture2D::PixelFormat format);
    // Depth and stencil formats taken: 0 (none), GL_DEPTH_COMPONENT16,
    // GL_DEPTH_COMPONENT24 and GL_DEPTH24_STENCIL8.
    static bool supportsDepthStencilFormat(GLuint format);
    // The largest side the stand-in makes (64 MiB of pixels).
    static constexpr int kMaxSide = 4096;

    static RenderTexture* create(int w, int h);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);

    RenderTexture() = default;
    ~RenderTexture() override;

    // False, with nothing changed, for a side that is not 1 to kMaxSide, a
    // format that is not taken, or a framebuffer GL refuses.
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);

    // Drawing into the texture; clearing only the buffers it has.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    void end();
    void endToLua() { end(); }
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    void clearStencil(int stencilValue);

    // The pixels now in the texture, rows top to bottom (bottom to top
    // without `flipImage`), autoreleased; null before init.
    Image* newImage(bool flipImage = true);

    // Writes the texture as PNG or JPEG: by the name's extension, or in
    // `format` (Image::Format::PNG or JPG). A relative name goes under the
    // writable path; one with ".." in it is refused. With `isRGBA` a PNG
    // keeps alpha. The callback runs in a later frame, once the file exists.
    bool saveToFile(const std::string& filename, bool isRGBA = true, SaveCallback callback = nullptr);
    bool saveToFile(const std::string& filename, Image::Format format, bool isRGBA = true,
                    SaveCallback callback = nullptr);

    // Retained; null leaves the node without one.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }

    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    float getClearDepth() const { return _clearDepth; }
    void setClearDepth(float depth) { _clearDepth = depth; }
    int getClearStencil() const { return _clearStencil; }
    void setClearStencil(int stencil) { _clearStencil = stencil; }
    // GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT: what
    // an automatic draw clears first.
    unsigned int getClearFlags() const { return _clearFlags; }
    void setClearFlags(unsigned int flags) { _clearFlags = flags; }
    // Whether visiting the node draws its children into the texture first.
    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    // Kept for scripts; the target always draws with its own projection.
    bool isKeepMatrix() const { return _keepMatrix; }
    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);
    const Rect& getFullRect() const { return _fullRect; }
    const Rect& getFullViewport() const { return _fullViewport; }
    const Vec2& getRTBegin() const { return _rtBegin; }

    // The target: its size in pixels, format, GL objects (0 headless).
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Texture2D::PixelFormat getPixelFormat() const { return _format; }
    GLuint getFramebuffer() const { return _framebuffer; }
    GLuint getDepthStencilBuffer() const { return _depthStencil; }
    GLuint getDepthStencilFormat() const { return _depthStencilFormat; }
    // Whether the target lives in memory (no GL context at init).
    bool isInMemory() const { return _initialized && _framebuffer == 0; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

private:
    // A saved file's callback, called in a frame after the one that saved,
    // holding the render texture until then.
    struct SavedFile {
        std::shared_ptr<RenderTexture> texture;
        std::string path;
        SaveCallback callback;
        unsigned int frame;
        void operator()();
    };

    // Opens the target in `renderer` (the director's when null) with what to
    // clear; headless, clears the memory buffer.
    void open(Renderer* renderer, const Renderer::TargetClear& clear);
    void close(Renderer* renderer);
    unsigned int buffersOf(unsigned int mask) const;
    // The colour target's rows, bottom to top, as RGBA bytes.
    std::vector<unsigned char> readPixels() const;
    void releaseTarget();
    bool writeFile(const std::string& path, Image::Format format, bool isRGBA);

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    // The memory target (headless), RGBA rows bottom to top.
    std::vector<unsigned char> _memory;
    bool _memoryDirty = false;
    int _width = 0;
    int _height = 0;
    Texture2D::PixelFormat _format = Texture2D::PixelFormat::NONE;
    GLuint _framebuffer = 0;
    GLuint _depthStencil = 0;
    GLuint _depthStencilFormat = 0;
    unsigned int _glContext = 0;
    bool _initialized = false;
    // Open targets: the renderer each begin went to (null headless) and the
    // depth of targets it then had open.
    struct Opened {
        Renderer* renderer;
        int depth;
    };
    std::vector<Opened> _opened;
    // Set while the frame's drawing visits the node.
    bool _inVisit = false;

    Color4F _clearColor;
    float _clearDepth = 0.0f;
    int _clearStencil = 0;
    unsigned int _clearFlags = 0;
    bool _autoDraw = false;
    bool _keepMatrix = false;
    Vec2 _rtBegin;
    Rect _fullRect;
    Rect _fullViewport;
};

} // namespace cocos2d

#include "renderer/TextureCube.h"

#include <GL/glew.h>

#include "base/Console.h"
#include "platform/Image.h"
#include "renderer/GLStateCache.h"

namespace cocos2d {

namespace {

// The image's pixels as RGBA, 8 bits a component; empty for a format that is
// not decoded here.
std::vector<unsigned char> rgbaOf(Image& image) {
    const std::size_t pixels = static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight());
    const unsigned char* data = image.getData();
    std::vector<unsigned char> out;
    int channels = 0;
    switch (image.getRenderFormat()) {
        case Texture2D::PixelFormat::RGBA8888: channels = 4; break;
        case Texture2D::PixelFormat::RGB888: channels = 3; break;
        case Texture2D::PixelFormat::AI88: channels = 2; break;
        case Texture2D::PixelFormat::I8: channels = 1; break;
        default: return out;
    }
    if (!data || static_cast<std::size_t>(image.getDataLen()) < pixels * static_cast<std::size_t>(channels)) return out;
    out.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = data + i * static_cast<std::size_t>(channels);
        unsigned char* q = &out[i * 4];
        switch (channels) {
            case 4: q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = p[3]; break;
            case 3: q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255; break;
            case 2: q[0] = q[1] = q[2] = p[0], q[3] = p[1]; break;
            default: q[0] = q[1] = q[2] = p[0], q[3] = 255; break;
        }
    }
    return out;
}

// Binds a cube map for the length of a scope, giving the binding back.
class BoundCubeMap {
public:
    explicit BoundCubeMap(GLuint name) {
        glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &_previous);
        glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    }
    ~BoundCubeMap() { glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(_previous)); }
    BoundCubeMap(const BoundCubeMap&) = delete;
    BoundCubeMap& operator=(const BoundCubeMap&) = delete;

private:
    GLint _previous = 0;
};

}  // namespace

TextureCube* TextureCube::create(const std::string& positiveX, const std::string& negativeX,
                                 const std::string& positiveY, const std::string& negativeY,
                                 const std::string& positiveZ, const std::string& negativeZ) {
    return createAutoreleased<TextureCube>([&](TextureCube* cube) {
        return cube->init({positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ});
    });
}

TextureCube::TextureCube() = default;

TextureCube::~TextureCube() { releaseCubeMap(); }

bool TextureCube::readFaces(const std::array<std::string, 6>& paths, std::array<std::vector<unsigned char>, 6>& rgba,
                            int& side) {
    side = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Image image;
        if (paths[i].empty() || !image.initWithImageFile(paths[i])) return false;
        if (image.getWidth() != image.getHeight() || (i > 0 && image.getWidth() != side)) {
            log("cocos2d: TextureCube: the face \"%s\" is %d x %d: the faces must be squares of one size",
                paths[i].c_str(), image.getWidth(), image.getHeight());
            return false;
        }
        side = image.getWidth();
        rgba[i] = rgbaOf(image);
        if (rgba[i].empty()) return false;
    }
    return true;
}

bool TextureCube::init(const std::array<std::string, 6>& paths) {
    std::array<std::vector<unsigned char>, 6> rgba;
    int side = 0;
    if (!readFaces(paths, rgba, side)) return false;
    _paths = paths;
    _sizes.fill(Size(static_cast<float>(side), static_cast<float>(side)));
    upload(rgba, side);
    return true;
}

bool TextureCube::reloadTexture() {
    std::array<std::vector<unsigned char>, 6> rgba;
    int side = 0;
    if (!readFaces(_paths, rgba, side)) return false;
    _sizes.fill(Size(static_cast<float>(side), static_cast<float>(side)));
    upload(rgba, side);
    return true;
}

void TextureCube::upload(const std::array<std::vector<unsigned char>, 6>& rgba, int side) {
    const unsigned int context = GL::contextId();
    if (_cubeName && _cubeContext != context) {
        // Made under a context that is gone: went with it.
        _cubeName = 0;
        _cubeContext = 0;
    }
    if (!context) return;
    if (!_cubeName) {
        glGenTextures(1, &_cubeName);
        _cubeContext = context;
    }
    BoundCubeMap bound(_cubeName);
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGBA, side, side, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba[i].data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    applyTexParameters();
}

void TextureCube::setTexParameters(const TexParams& texParams) {
    Texture2D::setTexParameters(texParams);
    if (_cubeName && _cubeContext == GL::contextId()) {
        BoundCubeMap bound(_cubeName);
        applyTexParameters();
    }
}

void TextureCube::applyTexParameters() const {
    const TexParams& params = getTexParameters();
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, static_cast<GLint>(params.wrapT));
}

void TextureCube::releaseCubeMap() {
    if (_cubeName && _cubeContext == GL::contextId()) glDeleteTextures(1, &_cubeName);
    _cubeName = 0;
    _cubeContext = 0;
}

}  // namespace cocos2d

/*
 * Turns six square image files into one GL cube map and keeps what is needed to build it again.
 * Creation and reloading both go through loadFaces, which decodes and checks the faces one by one
 * and uploads them when a context is current. The object's own state changes after the sixth face
 * has passed, except that a cube map name from a context that is gone is dropped at the start. A
 * GL name is kept together with the id of its context, and the two are compared before the name is
 * used or deleted.
 */
#include "renderer/TextureCube.h"

#include <GL/glew.h>

#include <optional>

#include "base/Console.h"
#include "platform/Image.h"
#include "renderer/GLStateCache.h"

namespace cocos2d {

namespace {

// Channels of the formats decoded here; 0 for any other.
int channelsOf(const Image& image) {
    switch (image.getRenderFormat()) {
        case Texture2D::PixelFormat::RGBA8888: return 4;
        case Texture2D::PixelFormat::RGB888: return 3;
        case Texture2D::PixelFormat::AI88: return 2;
        case Texture2D::PixelFormat::I8: return 1;
        default: return 0;
    }
}

// The image's pixels as RGBA, 8 bits a component.
std::vector<unsigned char> rgbaOf(Image& image, int channels) {
    // Both sides are widened before the multiplication, since the product of two ints could
    // overflow for a very large image.
    const std::size_t pixels = static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight());
    const unsigned char* data = image.getData();
    std::vector<unsigned char> out(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = data + i * static_cast<std::size_t>(channels);
        unsigned char* q = &out[i * 4];
        switch (channels) {
            case 4: q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = p[3]; break;
            case 3: q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255; break;
            // Grey goes into all three colours and the second byte becomes alpha: (200, 128) turns
            // into (200, 200, 200, 128).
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
        // GL answers for the active texture unit, so that unit must be the same when the
        // destructor binds the old name again.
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
        // loadFaces turns positions in this list into GL face targets, so swapping two entries
        // would swap two sides of the cube.
        return cube->init({positiveX, negativeX, positiveY, negativeY, positiveZ, negativeZ});
    });
}

TextureCube::TextureCube() = default;

TextureCube::~TextureCube() { releaseCubeMap(); }

bool TextureCube::loadFaces(const std::array<std::string, 6>& paths) {
    // A face is let go before the next is read, so that one decoded face is
    // held at a time (six large ones would be gigabytes); they go into a cube
    // map of their own, which takes the place of the one there once all six
    // have loaded.
    const unsigned int context = GL::contextId();
    if (_cubeName && _cubeContext != context) {
        // Made under a context that is gone: went with it.
        _cubeName = 0;
        _cubeContext = 0;
    }
    // Stays 0 without a context; the faces are then still decoded and checked, but nothing is
    // uploaded.
    GLuint made = 0;
    GLint previousAlignment = 4;
    std::optional<BoundCubeMap> bound;
    if (context) {
        glGenTextures(1, &made);
        bound.emplace(made);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
        // Rows are packed without padding. Under an alignment of 8, GL would read a 3-pixel RGBA
        // row of 12 bytes as 16 and shear the face.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    int side = 0;
    bool loaded = true;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        Image image;
        loaded = !paths[i].empty() && image.initWithImageFile(paths[i]);
        if (!loaded) break;
        // The first face has nothing to be compared with, as side is still 0; it sets the size
        // that the other five must match.
        if (image.getWidth() != image.getHeight() || (i > 0 && image.getWidth() != side)) {
            log("cocos2d: TextureCube: the face \"%s\" is %d x %d: the faces must be squares of one size",
                paths[i].c_str(), image.getWidth(), image.getHeight());
            loaded = false;
            break;
        }
        side = image.getWidth();
        const int channels = channelsOf(image);
        const auto needed = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * channels;
        // GL reads the full square whatever the buffer holds, so a short buffer must be refused: a
        // 64 x 64 RGB888 face needs 12288 bytes. An unhandled format has 0 channels and fails here
        // too.
        loaded = channels > 0 && image.getData() && static_cast<std::size_t>(image.getDataLen()) >= needed;
        if (!loaded) break;
        if (!made) continue;
        // RGBA is taken as it is; other formats are widened to it, as GL
        // keeps the faces.
        std::vector<unsigned char> widened;
        if (channels != 4) widened = rgbaOf(image, channels);
        // The six face targets are consecutive values in the order of the paths. GL copies the
        // pixels during the call, so the image and the widened copy may go at the end of the
        // iteration.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGBA, side, side, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, channels == 4 ? image.getData() : widened.data());
    }
    if (made) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
        // Acts on whatever cube map is bound, so it must come before the old binding is given
        // back.
        if (loaded) applyTexParameters();
        // The binding to restore may be this object's old cube map, so this has to happen before
        // releaseCubeMap deletes that name.
        bound.reset();
        if (!loaded) glDeleteTextures(1, &made);
    }
    if (!loaded) return false;
    _sizes.fill(Size(static_cast<float>(side), static_cast<float>(side)));
    if (made) {
        releaseCubeMap();
        _cubeName = made;
        _cubeContext = context;
    }
    return true;
}

bool TextureCube::init(const std::array<std::string, 6>& paths) {
    if (!loadFaces(paths)) return false;
    // Kept after success, so a failed init leaves the earlier paths for reloadTexture.
    _paths = paths;
    return true;
}

bool TextureCube::reloadTexture() { return loadFaces(_paths); }

void TextureCube::setTexParameters(const TexParams& texParams) {
    Texture2D::setTexParameters(texParams);
    // Without a cube map in this context the values just stay in the base class, and loadFaces
    // applies them to the next one it makes.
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
    // In another context the same number may name a different texture, so there the name is
    // forgotten without a delete.
    if (_cubeName && _cubeContext == GL::contextId()) glDeleteTextures(1, &_cubeName);
    _cubeName = 0;
    _cubeContext = 0;
}

}  // namespace cocos2d

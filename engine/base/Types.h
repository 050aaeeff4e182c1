#pragma once

#include <cstdint>
#include <string>

#include "math/Rect.h"
#include "math/Vec3.h"

namespace cocos2d {

using GLubyte = std::uint8_t;
using GLenum = unsigned int;
using GLint = int;
using GLuint = unsigned int;
using GLfloat = float;
using GLsizei = int;
using GLboolean = unsigned char;
using GLchar = char;
using GLvoid = void;

struct Color4B;
struct Color4F;

// An RGB colour, one byte per channel.
struct Color3B {
    GLubyte r = 0, g = 0, b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(GLubyte red, GLubyte green, GLubyte blue) : r(red), g(green), b(blue) {}
    explicit Color3B(const Color4B& color);
    explicit Color3B(const Color4F& color);

    bool operator==(const Color3B&) const = default;
    bool equals(const Color3B& other) const { return *this == other; }

    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

// An RGBA colour, one byte per channel.
struct Color4B {
    GLubyte r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& color, GLubyte alpha) : r(color.r), g(color.g), b(color.b), a(alpha) {}
    explicit Color4B(const Color4F& color);

    bool operator==(const Color4B&) const = default;

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

// An RGBA colour, channels from 0 to 1.
struct Color4F {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4F(const Color3B& color, float alpha)
        : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(alpha) {}
    explicit constexpr Color4F(const Color4B& color)
        : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}

    bool operator==(const Color4F&) const = default;
    bool equals(const Color4F& other) const { return *this == other; }

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::MAGENTA{255, 0, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::ORANGE{255, 127, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};

inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::YELLOW{255, 255, 0, 255};
inline const Color4B Color4B::BLUE{0, 0, 255, 255};
inline const Color4B Color4B::GREEN{0, 255, 0, 255};
inline const Color4B Color4B::RED{255, 0, 0, 255};
inline const Color4B Color4B::MAGENTA{255, 0, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};
inline const Color4B Color4B::ORANGE{255, 127, 0, 255};
inline const Color4B Color4B::GRAY{166, 166, 166, 255};

inline const Color4F Color4F::WHITE{1, 1, 1, 1};
inline const Color4F Color4F::YELLOW{1, 1, 0, 1};
inline const Color4F Color4F::BLUE{0, 0, 1, 1};
inline const Color4F Color4F::GREEN{0, 1, 0, 1};
inline const Color4F Color4F::RED{1, 0, 0, 1};
inline const Color4F Color4F::MAGENTA{1, 0, 1, 1};
inline const Color4F Color4F::BLACK{0, 0, 0, 1};
inline const Color4F Color4F::ORANGE{1, 0.5f, 0, 1};
inline const Color4F Color4F::GRAY{0.65f, 0.65f, 0.65f, 1};

inline Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}
// A float component as a byte, truncated as the engine does; out of range
// (NaN too) clamped, since converting such a float to a byte is undefined.
inline GLubyte truncatedColorByte(float component) {
    if (!(component > 0.0f)) return 0;
    return component >= 1.0f ? 255 : static_cast<GLubyte>(component * 255);
}
inline Color3B::Color3B(const Color4F& color)
    : r(truncatedColorByte(color.r)), g(truncatedColorByte(color.g)), b(truncatedColorByte(color.b)) {}
inline Color4B::Color4B(const Color4F& color)
    : r(truncatedColorByte(color.r)), g(truncatedColorByte(color.g)), b(truncatedColorByte(color.b)),
      a(truncatedColorByte(color.a)) {}

// A texture coordinate pair.
struct Tex2F {
    GLfloat u = 0, v = 0;

    constexpr Tex2F() = default;
    constexpr Tex2F(float left, float right) : u(left), v(right) {}
    bool operator==(const Tex2F&) const = default;
};

// A vertex with a 3D position, a byte colour and texture coordinates.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;

    bool operator==(const V3F_C4B_T2F&) const = default;
};

// The four vertices of a textured quad.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;

    bool operator==(const V3F_C4B_T2F_Quad&) const = default;
};

// The four corners of a quad in space.
struct Quad3 {
    Vec3 bl;
    Vec3 br;
    Vec3 tl;
    Vec3 tr;

    bool operator==(const Quad3&) const = default;
};

// The GL blend factors of a source and a destination.
struct BlendFunc {
    GLenum src = 0;
    GLenum dst = 0;

    bool operator==(const BlendFunc&) const = default;
    bool operator<(const BlendFunc& other) const { return src < other.src || (src == other.src && dst < other.dst); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

// GL_ZERO, GL_ONE, GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA.
inline const BlendFunc BlendFunc::DISABLE{1, 0};
inline const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
inline const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{0x0302, 0x0303};
inline const BlendFunc BlendFunc::ADDITIVE{0x0302, 1};

// One accelerometer reading, in g, with its time in seconds.
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

enum class TextVAlignment { TOP, CENTER, BOTTOM };
enum class TextHAlignment { LEFT, CENTER, RIGHT };

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0;
    float _shadowOpacity = 0;
};

struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    GLubyte _strokeAlpha = 255;
    float _strokeSize = 0;
};

// How a system-font label draws its text.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    // The box the text is laid out in; zero means as large as the text.
    Size _dimensions;
    Color3B _fontFillColor = Color3B::WHITE;
    GLubyte _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
    bool _enableWrap = true;
};

// One vertex attribute of a mesh.
struct MeshVertexAttrib {
    // The number of components.
    GLint size = 0;
    // Their GL type, e.g. GL_FLOAT.
    GLenum type = 0;
    // Which attribute (position, colour, normal ...).
    int vertexAttrib = 0;
    int attribSizeBytes = 0;
};

// An active uniform of a linked GL program.
struct Uniform {
    GLint location = -1;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

} // namespace cocos2d

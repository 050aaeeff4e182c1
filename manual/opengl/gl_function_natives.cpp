#include "opengl/gl_function_natives.h"

#include "base/Console.h"

namespace jsb::gl {

namespace {

bool toldNoContext = false;

GLint integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Components per pixel of a client image format; 0 for one GL has no size
// for here (bitmaps among them).
unsigned componentsOf(GLenum format) {
    switch (format) {
        case GL_RED: case GL_GREEN: case GL_BLUE: case GL_ALPHA: case GL_LUMINANCE: case GL_DEPTH_COMPONENT:
        case GL_STENCIL_INDEX: case GL_COLOR_INDEX: case GL_RED_INTEGER: case GL_GREEN_INTEGER:
        case GL_BLUE_INTEGER: case GL_ALPHA_INTEGER:
            return 1;
        case GL_RG: case GL_LUMINANCE_ALPHA: case GL_RG_INTEGER: case GL_DEPTH_STENCIL:
            return 2;
        case GL_RGB: case GL_BGR: case GL_RGB_INTEGER: case GL_BGR_INTEGER:
            return 3;
        case GL_RGBA: case GL_BGRA: case GL_RGBA_INTEGER: case GL_BGRA_INTEGER:
            return 4;
        default:
            return 0;
    }
}

// Bytes of one component, and of a whole pixel for the packed types (their
// own size whatever the format); 0 for a type GL has no size for here.
struct TypeSize {
    unsigned bytes;
    bool packed;
};
TypeSize sizeOf(GLenum type) {
    switch (type) {
        case GL_UNSIGNED_BYTE: case GL_BYTE:
            return {1, false};
        case GL_UNSIGNED_SHORT: case GL_SHORT: case GL_HALF_FLOAT: case GL_HALF_FLOAT_OES:
            return {2, false};
        case GL_UNSIGNED_INT: case GL_INT: case GL_FLOAT:
            return {4, false};
        case GL_UNSIGNED_BYTE_3_3_2: case GL_UNSIGNED_BYTE_2_3_3_REV:
            return {1, true};
        case GL_UNSIGNED_SHORT_5_6_5: case GL_UNSIGNED_SHORT_5_6_5_REV: case GL_UNSIGNED_SHORT_4_4_4_4:
        case GL_UNSIGNED_SHORT_4_4_4_4_REV: case GL_UNSIGNED_SHORT_5_5_5_1: case GL_UNSIGNED_SHORT_1_5_5_5_REV:
            return {2, true};
        case GL_UNSIGNED_INT_8_8_8_8: case GL_UNSIGNED_INT_8_8_8_8_REV: case GL_UNSIGNED_INT_10_10_10_2:
        case GL_UNSIGNED_INT_2_10_10_10_REV: case GL_UNSIGNED_INT_24_8: case GL_UNSIGNED_INT_10F_11F_11F_REV:
        case GL_UNSIGNED_INT_5_9_9_9_REV:
            return {4, true};
        case GL_FLOAT_32_UNSIGNED_INT_24_8_REV:
            return {8, true};
        default:
            return {0, false};
    }
}

}  // namespace

void noContext() {
    if (toldNoContext) return;
    toldNoContext = true;
    cocos2d::log("gl: no GL context (the host is headless): gl functions make no GL call and give undefined or 0");
}

void newRuntime() { toldNoContext = false; }

bool bufferBound(GLenum binding) { return integer(binding) != 0; }

uint64_t imageBytes(Transfer transfer, GLsizei width, GLsizei height, GLenum format, GLenum type) {
    const bool pack = transfer == Transfer::Pack;
    TypeSize size = sizeOf(type);
    unsigned components = componentsOf(format);
    if (size.bytes == 0 || components == 0) return kUnsizable;
    if (width <= 0 || height <= 0) return 0;
    const uint64_t pixel = size.packed ? size.bytes : static_cast<uint64_t>(size.bytes) * components;
    // GL takes none of these negative; an alignment is 1, 2, 4 or 8.
    const uint64_t alignment = static_cast<uint64_t>(std::max(integer(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT), 1));
    const GLint rowLength = integer(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH);
    const uint64_t skipRows = static_cast<uint64_t>(std::max(integer(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS), 0));
    const uint64_t skipPixels =
        static_cast<uint64_t>(std::max(integer(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS), 0));
    const uint64_t rowPixels = rowLength > 0 ? static_cast<uint64_t>(rowLength) : static_cast<uint64_t>(width);
    // Each row starts at a multiple of the alignment. Every factor is below
    // 2^32 and a pixel at most 16 bytes, so the stride fits; the products
    // after it are checked.
    const uint64_t stride = (rowPixels * pixel + alignment - 1) / alignment * alignment;
    uint64_t rows = 0, last = 0, total = 0;
    if (__builtin_mul_overflow(skipRows + static_cast<uint64_t>(height) - 1, stride, &rows) ||
        __builtin_mul_overflow(skipPixels + static_cast<uint64_t>(width), pixel, &last) ||
        __builtin_add_overflow(rows, last, &total))
        return kUnsizable;
    return total;
}

uint64_t indexBytes(GLsizei count, GLenum type) {
    switch (type) {
        case GL_UNSIGNED_BYTE: return times(count, 1);
        case GL_UNSIGNED_SHORT: return times(count, 2);
        case GL_UNSIGNED_INT: return times(count, 4);
        default: return 0;
    }
}

}  // namespace jsb::gl

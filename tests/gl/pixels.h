#pragma once

// Pixels read back from what the tests draw, and the colours they draw with.

#include <array>
#include <cstddef>

#include "platform/Image.h"

using Rgba = std::array<int, 4>;
inline const Rgba kBlack{0, 0, 0, 255};
inline const Rgba kRed{255, 0, 0, 255};
inline const Rgba kGreen{0, 255, 0, 255};
inline const Rgba kBlue{0, 0, 255, 255};
inline const Rgba kYellow{255, 255, 0, 255};
inline const Rgba kWhite{255, 255, 255, 255};

// A pixel of an image whose rows run top to bottom, by GL's coordinates
// (y from the bottom).
inline Rgba pixelAt(cocos2d::Image* image, int x, int y) {
    const int w = image->getWidth(), h = image->getHeight();
    const int channels = static_cast<int>(image->getDataLen() / (static_cast<ssize_t>(w) * h));
    const unsigned char* p = image->getData() + (static_cast<std::size_t>(h - 1 - y) * w + x) * channels;
    return {p[0], p[1], p[2], channels == 4 ? p[3] : 255};
}

// Without alpha, as WindowGL::rgb reads a pixel.
using Rgb = std::array<int, 3>;
inline const Rgb kRgbBlack{0, 0, 0};
inline const Rgb kRgbRed{255, 0, 0};
inline const Rgb kRgbGreen{0, 255, 0};
inline const Rgb kRgbBlue{0, 0, 255};

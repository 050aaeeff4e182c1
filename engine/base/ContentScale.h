#pragma once

#include "base/DirectorProtocol.h"

namespace cocos2d {

// The director's content scale factor, pixels per point, for converting
// sizes. A factor that is not positive would make no pixels of points: it
// counts as 1, as it does when there is no director.
inline float contentScaleFactor() {
    DirectorProtocol* director = DirectorProtocol::current();
    float factor = director ? director->getContentScaleFactor() : 1.0f;
    return factor > 0.0f ? factor : 1.0f;
}

} // namespace cocos2d

#pragma once

#include "base/Ref.h"

namespace cocos2d {

// What a camera clears its viewport with before drawing.

class CameraBackgroundBrush : public Ref {};
class CameraBackgroundDepthBrush : public CameraBackgroundBrush {};
class CameraBackgroundColorBrush : public CameraBackgroundDepthBrush {};
class CameraBackgroundSkyBoxBrush : public CameraBackgroundBrush {};

} // namespace cocos2d

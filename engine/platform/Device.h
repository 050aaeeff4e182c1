#pragma once

namespace cocos2d {

// The device's sensors and screen; every member is static.
class Device {};

} // namespace cocos2d

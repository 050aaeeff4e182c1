#pragma once

namespace cocos2d {

// The device's sensors and screen; every member is static. A desktop has no
// accelerometer and no vibrator: their settings are kept and nothing more
// happens (no acceleration events come).
class Device {
public:
    static void setAccelerometerEnabled(bool isEnabled);
    static bool isAccelerometerEnabled();
    // Seconds between acceleration events, were there any.
    static void setAccelerometerInterval(float interval);
    static float getAccelerometerInterval();
    // The screen saver is not held off on a desktop; the wish is kept.
    static void setKeepScreenOn(bool keepScreenOn);
    static bool isKeepScreenOn();
    // Does nothing: a desktop does not vibrate.
    static void vibrate(float duration);
    // Dots per inch of the primary monitor, from its physical width as the
    // window system reports it; 96 without a window or when the monitor
    // gives no size.
    static int getDPI();
};

} // namespace cocos2d

#include "platform/Device.h"

// GLFW without the system GL header: nothing here draws, and that header must
// not come before GLEW's, which a file compiled in the same unit includes.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#undef GLFW_INCLUDE_NONE

#include <cmath>

#include "2d/Director.h"
#include "platform/GLViewImpl.h"

namespace cocos2d {

namespace {
bool s_accelerometerEnabled = false;
float s_accelerometerInterval = 1.0f / 60.0f;
bool s_keepScreenOn = false;
}  // namespace

void Device::setAccelerometerEnabled(bool isEnabled) { s_accelerometerEnabled = isEnabled; }
bool Device::isAccelerometerEnabled() { return s_accelerometerEnabled; }
void Device::setAccelerometerInterval(float interval) { s_accelerometerInterval = interval; }
float Device::getAccelerometerInterval() { return s_accelerometerInterval; }
void Device::setKeepScreenOn(bool keepScreenOn) { s_keepScreenOn = keepScreenOn; }
bool Device::isKeepScreenOn() { return s_keepScreenOn; }
void Device::vibrate(float) {}

int Device::getDPI() {
    constexpr int kDefaultDPI = 96;
    // GLFW answers only once a window has been opened through it.
    Director* director = Director::getInstanceIfAlive();
    auto* view = director ? dynamic_cast<GLViewImpl*>(director->getOpenGLView()) : nullptr;
    if (!view || view->isHeadless()) return kDefaultDPI;
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    int widthMM = 0, heightMM = 0;
    if (monitor) glfwGetMonitorPhysicalSize(monitor, &widthMM, &heightMM);
    if (!mode || widthMM <= 0) return kDefaultDPI;
    return static_cast<int>(std::lround(mode->width * 25.4 / widthMM));
}

} // namespace cocos2d

#pragma once

#include "platform/GLView.h"

struct GLFWwindow;

namespace cocos2d {

// A GLFW window with a GL context, or, when no display can be opened, a
// headless view that keeps the same state and draws nothing.
class GLViewImpl : public GLView {
public:
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);
    ~GLViewImpl() override;

    void end() override;
    bool isOpenGLReady() override { return _window != nullptr; }
    void swapBuffers() override;
    bool windowShouldClose() override;
    void pollEvents() override;

    bool isHeadless() const { return _window == nullptr; }
    GLFWwindow* getWindow() const { return _window; }

private:
    GLViewImpl() = default;
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);
    static void onIconify(GLFWwindow* window, int iconified);

    GLFWwindow* _window = nullptr;
    bool _shouldClose = false;
};

} // namespace cocos2d

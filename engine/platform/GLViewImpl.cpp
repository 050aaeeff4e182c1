#include "platform/GLViewImpl.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "base/Console.h"
#include "platform/Application.h"

namespace cocos2d {

static bool s_glfwReady = false;

static void onGlfwError(int code, const char* description) {
    // Failing to reach a display is expected on headless machines and is
    // reported once by the view itself.
    if (code != GLFW_PLATFORM_ERROR && code != GLFW_API_UNAVAILABLE) log("GLFW error %d: %s", code, description);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    auto* view = new GLViewImpl();
    view->initWithRect(viewName, rect, frameZoomFactor);
    view->autorelease();
    return view;
}

bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    _viewName = viewName;
    _frameZoomFactor = frameZoomFactor;
    _frameSize = rect.size;

    if (!s_glfwReady) {
        glfwSetErrorCallback(onGlfwError);
        s_glfwReady = glfwInit() == GLFW_TRUE;
    }
    if (s_glfwReady) {
        GLContextAttrs attrs = getGLContextAttrs();
        glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
        glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
        glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
        glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
        glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
        glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
        int width = static_cast<int>(rect.size.width * frameZoomFactor);
        int height = static_cast<int>(rect.size.height * frameZoomFactor);
        _window = glfwCreateWindow(width, height, viewName.c_str(), nullptr, nullptr);
    }
    if (!_window) {
        log("GLViewImpl: no display available, running headless");
        return false;
    }
    glfwMakeContextCurrent(_window);
    glewExperimental = GL_TRUE;
    GLenum glewStatus = glewInit();
    // GLEW built for GLX reports "no GLX display" under some setups although
    // the context works; only a real failure leaves the entry points unset.
    if (glewStatus != GLEW_OK && !glGenBuffers) {
        log("GLViewImpl: GLEW failed: %s", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        glfwDestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    glfwSwapInterval(0);  // the application paces frames itself
    glfwSetWindowUserPointer(_window, this);
    glfwSetWindowIconifyCallback(_window, onIconify);
    return true;
}

GLViewImpl::~GLViewImpl() {
    if (_window) glfwDestroyWindow(_window);
}

void GLViewImpl::onIconify(GLFWwindow*, int iconified) {
    Application* app = Application::getInstance();
    if (!app) return;
    if (iconified)
        app->enterBackground();
    else
        app->enterForeground();
}

void GLViewImpl::end() {
    _shouldClose = true;
    if (_window) glfwSetWindowShouldClose(_window, GLFW_TRUE);
}

void GLViewImpl::swapBuffers() {
    if (_window) glfwSwapBuffers(_window);
}

bool GLViewImpl::windowShouldClose() { return _shouldClose || (_window && glfwWindowShouldClose(_window)); }

void GLViewImpl::pollEvents() {
    if (_window) glfwPollEvents();
}

} // namespace cocos2d

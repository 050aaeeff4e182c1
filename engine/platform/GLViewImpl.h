#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/EventMouse.h"
#include "base/EventTouch.h"
#include "math/Vec2.h"
#include "platform/GLView.h"

struct GLFWwindow;

namespace cocos2d {

class Touch;

// A GLFW window with a GL context. When no display can be opened, an
// offscreen context through Mesa's surfaceless EGL platform, drawing into a
// framebuffer object of the frame's size that stands in for the window's
// (QUILLOMAR_OFFSCREEN=0 forbids it); where neither can be had, a headless
// view that keeps the same state and draws nothing.
class GLViewImpl : public GLView {
public:
    static GLViewImpl* createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor = 1.0f);
    ~GLViewImpl() override;

    void end() override;
    bool isOpenGLReady() override { return _window != nullptr || _offscreen; }
    void swapBuffers() override;
    bool windowShouldClose() override;
    void pollEvents() override;

    // Takes a request of the window manager to close the window out of the
    // display's event queue, from any thread: how a watchdog learns of it
    // while the main thread, which reads the window's events, is held up.
    // False when there is none, or no window.
    static bool takeCloseRequest();

    // No window: offscreen or without GL.
    bool isHeadless() const { return _window == nullptr; }
    bool isOffscreen() const { return _offscreen; }
    GLFWwindow* getWindow() const { return _window; }

    // These also resize, retitle or change the window.
    void setFrameSize(float width, float height) override;
    void setFrameZoomFactor(float zoomFactor) override;
    void setViewName(const std::string& name) override;
    void setCursorVisible(bool visible) override;

    // Input, delivered to the director's event dispatcher. The window's
    // callbacks come through these; so can tests and headless runs, which
    // get no input of their own. Positions are in points (origin top-left);
    // the window's callbacks convert its screen coordinates through the
    // zoom, the viewport and the scale.

    // Touches by the caller's ids. Each new touch takes a free slot, whose
    // index is its Touch id, until it ends or is cancelled; ids already down
    // (for a begin) or unknown (otherwise) are passed over.
    void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);
    // The mouse, with GLFW's button numbers (0 left, 1 right, 2 middle, up
    // to 7). The left button is also touch id 0: pressed, dragged, released.
    void handleMouseMove(float x, float y);
    void handleMouseButton(int button, bool pressed);
    // GLFW's wheel offsets (y > 0 away from the user); the event's vertical
    // scroll is the opposite, as the engine counts it.
    void handleMouseScroll(float x, float y);
    // A GLFW key and action (release, press or repeat); a repeat is another
    // press. Keys without an engine key code are passed over.
    // Backspace pressed (or repeated) also reaches the attached text input.
    void handleKey(int key, int action);
    // A typed Unicode character, for the attached text input (IMEDispatcher);
    // control characters and non-characters are passed over.
    void handleChar(unsigned int codepoint);
    // The window lost the press: the mouse's touch is cancelled.
    void handleFocusLost();

private:
    GLViewImpl() = default;
    bool initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor);
    // The surfaceless context and its framebuffer; false (nothing kept)
    // where EGL cannot give one.
    bool initOffscreen(int width, int height);
    void endOffscreen();
    // GL's entry points for the current context; false when they are missing.
    static bool loadGL();
    static void onIconify(GLFWwindow* window, int iconified);
    static void onFocus(GLFWwindow* window, int focused);
    static void onMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void onCursorPos(GLFWwindow* window, double x, double y);
    static void onScroll(GLFWwindow* window, double x, double y);
    static void onKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* window, unsigned int codepoint);

    void handleTouchesOfEndOrCancel(EventTouch::EventCode code, int num, const intptr_t ids[], const float xs[],
                                    const float ys[]);
    void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    void dispatchMouseEvent(EventMouse::MouseEventType type, EventMouse::MouseButton button, const Vec2& previous,
                            float scrollX = 0.0f, float scrollY = 0.0f);
    void mouseTouch(EventTouch::EventCode code);

    GLFWwindow* _window = nullptr;
    bool _offscreen = false;
    void* _eglDisplay = nullptr;
    void* _eglContext = nullptr;
    unsigned int _framebuffer = 0;
    unsigned int _colorBuffer = 0;
    unsigned int _depthStencilBuffer = 0;
    // The id the engine's GL state knows the window's context by.
    unsigned int _glContext = 0;
    bool _shouldClose = false;
    bool _polling = false;

    // Touches down, by slot; each slot holds a reference.
    Touch* _touches[EventTouch::MAX_TOUCHES] = {};
    std::map<intptr_t, int> _touchSlots;
    Vec2 _cursor;
    // Where the cursor was before its last move, and where the current press
    // began.
    Vec2 _previousCursor;
    Vec2 _pressStart;
    unsigned int _pressedButtons = 0;
    // The left button's touch is down.
    bool _captured = false;
};

} // namespace cocos2d

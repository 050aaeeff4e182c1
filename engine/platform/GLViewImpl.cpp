/*
 * Gives the engine a GLFW window to draw into or, where none can be made, an offscreen framebuffer
 * on a surfaceless EGL context, or no GL at all. pollEvents runs GLFW's callbacks, which find the
 * view through the window's user pointer, turn positions into points and call the handle
 * functions; those update the touch slots and mouse state and dispatch events through the
 * director. The left mouse button also acts as a touch. Handlers run in the middle of these
 * functions and may drop touches or the view itself, so references are held across each dispatch.
 */
#include "platform/GLViewImpl.h"

#include <GL/glew.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLFW/glfw3.h>
#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include <algorithm>
#include <cmath>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/Console.h"
#include "base/EventKeyboard.h"
#include "base/KeepAlive.h"
#include "base/Touch.h"
#include "base/UTF8.h"
#include "platform/Application.h"
#include "platform/IMEDispatcher.h"
#include "platform/X11Window.h"
#include "renderer/GLStateCache.h"

namespace cocos2d {

// Shared by all views, so GLFW is set up once; while it is false, the next view made tries
// glfwInit again.
static bool s_glfwReady = false;
// The offscreen views alive: the last one to go lets EGL's display go too.
static int s_offscreenViews = 0;

static void onGlfwError(int code, const char* description) {
    // Failing to reach a display is expected on headless machines and is
    // reported once by the view itself.
    if (code != GLFW_PLATFORM_ERROR && code != GLFW_API_UNAVAILABLE) log("GLFW error %d: %s", code, description);
}

#ifdef __SANITIZE_ADDRESS__
// eglTerminate unloads Mesa's driver, and the blocks it keeps for the whole
// process are then reachable from no module: the leak check, run at exit,
// would report them. Sanitized builds keep the driver loaded.
static void keepGLDriverLoaded() {
    // Names are gathered first and opened afterwards, so that no dlopen runs while the loader is
    // walking its list of modules.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD finds only a library that is already in memory, and RTLD_NODELETE then makes it
    // stay there through later unloads.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

// The window's size is the frame's times the zoom, within what a window
// system takes.
static int windowPixels(float frame, float zoom) {
    // Multiplied in double and clamped before the cast, so a huge product cannot overflow int. An
    // empty frame still gives 1, as GLFW refuses a window of size zero; 960 at zoom 0.5 gives 480.
    return static_cast<int>(std::clamp(static_cast<double>(frame) * zoom, 1.0, 32767.0));
}

// The result of initWithRect is not passed on: without a window or offscreen context the caller
// still gets an autoreleased view, with its sizes and scales set.
GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    auto* view = new GLViewImpl();
    view->initWithRect(viewName, rect, frameZoomFactor);
    view->autorelease();
    return view;
}

// Tries a window first, then the offscreen framebuffer, and returns false when neither gives a
// usable context. The frame is stored directly, not through setFrameSize, so an empty rectangle is
// accepted and no window is resized here.
bool GLViewImpl::initWithRect(const std::string& viewName, const Rect& rect, float frameZoomFactor) {
    _viewName = viewName;
    _frameZoomFactor = std::isfinite(frameZoomFactor) && frameZoomFactor > 0.0f ? frameZoomFactor : 1.0f;
    _frameSize = rect.size;
    // Done before any window exists, so that the geometry holds on the paths that return false as
    // well.
    updateDesignResolutionSize();

    if (!s_glfwReady) {
        glfwSetErrorCallback(onGlfwError);
        s_glfwReady = glfwInit() == GLFW_TRUE;
        if (s_glfwReady) x11::endProcessWhenDisplayLost();
    }
    if (s_glfwReady) {
        GLContextAttrs attrs = getGLContextAttrs();
        // Hints affect only windows created after them, so they must all come before
        // glfwCreateWindow.
        glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
        glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
        glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
        glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
        glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
        glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
        int width = windowPixels(_frameSize.width, _frameZoomFactor);
        int height = windowPixels(_frameSize.height, _frameZoomFactor);
        _window = glfwCreateWindow(width, height, viewName.c_str(), nullptr, nullptr);
    }
    if (!_window) {
        // Only the value 0 turns offscreen drawing off; unset or anything else allows it.
        const char* offscreen = std::getenv("QUILLOMAR_OFFSCREEN");
        bool allowed = !offscreen || std::string(offscreen) != "0";
        if (allowed && initOffscreen(static_cast<int>(rect.size.width * frameZoomFactor),
                                     static_cast<int>(rect.size.height * frameZoomFactor))) {
            log("GLViewImpl: no display available, drawing offscreen");
            return true;
        }
        log("GLViewImpl: no display available, running headless: nothing is drawn");
        return false;
    }
    // GLEW looks its functions up through the current context, so this has to come before loadGL.
    glfwMakeContextCurrent(_window);
    if (!loadGL()) {
        glfwDestroyWindow(_window);
        _window = nullptr;
        return false;
    }
    // Called once the GL functions are loaded; the destructor hands the value back to
    // contextDestroyed.
    _glContext = GL::contextCreated();
    glfwSwapInterval(0);  // the application paces frames itself
    // Every input callback that goes through viewOf depends on this pointer, so it is set before
    // they are registered.
    glfwSetWindowUserPointer(_window, this);
    glfwSetWindowIconifyCallback(_window, onIconify);
    glfwSetWindowFocusCallback(_window, onFocus);
    glfwSetMouseButtonCallback(_window, onMouseButton);
    glfwSetCursorPosCallback(_window, onCursorPos);
    glfwSetScrollCallback(_window, onScroll);
    glfwSetKeyCallback(_window, onKey);
    glfwSetCharCallback(_window, onChar);
    x11::watchCloseRequests(_window);
    return true;
}

bool GLViewImpl::takeCloseRequest() { return x11::takeCloseRequest(); }

bool GLViewImpl::loadGL() {
    // Has to be set before glewInit; it makes GLEW load functions even where the driver does not
    // list their extension.
    glewExperimental = GL_TRUE;
    GLenum glewStatus = glewInit();
    // GLEW built for GLX reports "no GLX display" under some setups (and
    // always under EGL) although the context works; only a real failure
    // leaves the entry points unset.
    if (glewStatus != GLEW_OK && !glGenBuffers) {
        log("GLViewImpl: GLEW failed: %s", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        return false;
    }
    return true;
}

// Builds a context with no window or surface and a framebuffer object to stand in for the
// window's. Once the display is initialized, every failure leaves through endOffscreen, which
// copes with a half-built state.
bool GLViewImpl::initOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // An extension function, so it is looked up at run time; a null here means EGL does not offer
    // it and the view falls back to running without GL.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
#ifdef __SANITIZE_ADDRESS__
    keepGLDriverLoaded();
#endif
    // The count and _eglDisplay are set together, because endOffscreen uses the display to decide
    // whether there is a count to take back.
    ++s_offscreenViews;
    _eglDisplay = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        endOffscreen();
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // Without a match the context is asked for with no config at all. That is possible because no
    // EGL surface has to agree with it: the pixel formats come from the renderbuffers below.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) config = nullptr;
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        endOffscreen();
        return false;
    }
    _eglContext = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) || !loadGL()) {
        endOffscreen();
        return false;
    }
    // The window's framebuffer, as the attributes ask for it.
    glGenRenderbuffers(1, &_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depthStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencilBuffer);
    // The framebuffer stays bound from here on, since drawing has nowhere else to go.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        endOffscreen();
        return false;
    }
    // GL normally takes its first viewport from the surface made current, and here there is none.
    glViewport(0, 0, width, height);
    _offscreen = true;
    // The framebuffer is passed along because number 0, the usual window framebuffer, has nothing
    // behind it in this context.
    _glContext = GL::contextCreated(_framebuffer);
    return true;
}

// Undoes initOffscreen from whatever point it reached. Clearing _eglDisplay makes a second call do
// nothing, so the destructor may call it after a failed start or for a view with a window.
void GLViewImpl::endOffscreen() {
    if (!_eglDisplay) return;
    auto display = static_cast<EGLDisplay>(_eglDisplay);
    if (_eglContext) {
        auto context = static_cast<EGLContext>(_eglContext);
        // Another view's context may be the current one by now.
        if (eglGetCurrentContext() == context) {
            // GL names belong to the current context, so deleting them under another view's
            // context could remove that view's objects. When the deletion is skipped, the objects
            // go with their own context, which shares them with no other.
            if (_framebuffer) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glDeleteFramebuffers(1, &_framebuffer);
                glDeleteRenderbuffers(1, &_colorBuffer);
                glDeleteRenderbuffers(1, &_depthStencilBuffer);
            }
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        eglDestroyContext(display, context);
    }
    _eglContext = nullptr;
    _eglDisplay = nullptr;
    _framebuffer = _colorBuffer = _depthStencilBuffer = 0;
    _offscreen = false;
    // EGL hands out the same display for the same platform, so terminating it earlier would take
    // the contexts of the other offscreen views with it.
    if (--s_offscreenViews == 0) {
        eglTerminate(display);
        eglReleaseThread();
    }
}

GLViewImpl::~GLViewImpl() {
    // Comes before the context is torn down below, whether that is EGL's or the window's.
    GL::contextDestroyed(_glContext);
    endOffscreen();
    if (_window) {
        // The watch is keyed to the window, so it ends while the handle is still valid.
        x11::unwatchCloseRequests(_window);
        glfwDestroyWindow(_window);
    }
    // Touches still down when the view goes were never ended, so their slots still own a
    // reference.
    for (Touch*& touch : _touches) safeRelease(touch);
}

// Minimizing the window moves the whole application to the background, and restoring it brings it
// back; the view itself keeps no state for this.
void GLViewImpl::onIconify(GLFWwindow*, int iconified) {
    Application* app = Application::getInstance();
    if (!app) return;
    if (iconified)
        app->enterBackground();
    else
        app->enterForeground();
}

void GLViewImpl::setFrameSize(float width, float height) {
    // If the base class refuses the size, _frameSize is unchanged and the window is merely asked
    // for the size it should already have.
    GLView::setFrameSize(width, height);
    if (_window) glfwSetWindowSize(_window, windowPixels(_frameSize.width, _frameZoomFactor),
                                   windowPixels(_frameSize.height, _frameZoomFactor));
}

void GLViewImpl::setFrameZoomFactor(float zoomFactor) {
    // The base class runs first because the window size below is computed from the zoom it
    // accepts, or from the old one if it refuses. A 960 x 640 frame at zoom 0.5 makes a 480 x 320
    // window.
    GLView::setFrameZoomFactor(zoomFactor);
    if (_window) glfwSetWindowSize(_window, windowPixels(_frameSize.width, _frameZoomFactor),
                                   windowPixels(_frameSize.height, _frameZoomFactor));
}

void GLViewImpl::setViewName(const std::string& name) {
    GLView::setViewName(name);
    if (_window) glfwSetWindowTitle(_window, name.c_str());
}

void GLViewImpl::setCursorVisible(bool visible) {
    GLView::setCursorVisible(visible);
    if (_window) glfwSetInputMode(_window, GLFW_CURSOR, visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN);
}

// The window's input. GLFW gives positions in screen coordinates of a
// window the frame size times the zoom factor; the design area lies in the
// frame at the viewport, at the view's scale.

static GLViewImpl* viewOf(GLFWwindow* window) { return static_cast<GLViewImpl*>(glfwGetWindowUserPointer(window)); }

// The reverse of the mapping used to set the viewport: with zoom 0.5, the viewport at 40 and scale
// 2, a cursor x of 30 becomes (30 / 0.5 - 40) / 2 = 10 points. GLFW counts y from the top; the
// viewport is centred, so its y is the offset from that edge too. The result still has y pointing
// down.
static Vec2 inPoints(const GLViewImpl* view, double x, double y) {
    float zoom = view->getFrameZoomFactor();
    const Rect& viewPort = view->getViewPortRect();
    return Vec2(static_cast<float>((x / zoom - viewPort.origin.x) / view->getScaleX()),
                static_cast<float>((y / zoom - viewPort.origin.y) / view->getScaleY()));
}

void GLViewImpl::onFocus(GLFWwindow* window, int focused) {
    // Only losing the focus matters: a button released over another window might never be reported
    // here.
    if (!focused) viewOf(window)->handleFocusLost();
}

void GLViewImpl::onMouseButton(GLFWwindow* window, int button, int action, int) {
    GLViewImpl* view = viewOf(window);
    // Where the press happens, though the cursor may not have moved since
    // the window appeared under it.
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    // Sets the cursor without a move event, so the press or release is reported at the right place
    // but no motion is.
    view->_cursor = inPoints(view, x, y);
    if (action == GLFW_PRESS || action == GLFW_RELEASE) view->handleMouseButton(button, action == GLFW_PRESS);
}

void GLViewImpl::onCursorPos(GLFWwindow* window, double x, double y) {
    Vec2 point = inPoints(viewOf(window), x, y);
    viewOf(window)->handleMouseMove(point.x, point.y);
}

void GLViewImpl::onScroll(GLFWwindow* window, double x, double y) {
    viewOf(window)->handleMouseScroll(static_cast<float>(x), static_cast<float>(y));
}

void GLViewImpl::onKey(GLFWwindow* window, int key, int, int action, int) { viewOf(window)->handleKey(key, action); }

void GLViewImpl::onChar(GLFWwindow* window, unsigned int codepoint) { viewOf(window)->handleChar(codepoint); }

// Touches.

namespace {


} // namespace

// Null once the director is gone; callers then drop the event.
static EventDispatcher* inputDispatcher() {
    Director* director = Director::getInstanceIfAlive();
    return director ? director->getEventDispatcher() : nullptr;
}

// Does not retain the touches: the caller must hold them until this returns. The event lives on
// the stack and is gone afterwards.
void GLViewImpl::dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    EventDispatcher* dispatcher = inputDispatcher();
    if (touches.empty() || !dispatcher) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    dispatcher->dispatchEvent(&event);
}

// Gives each platform id the lowest free slot, which becomes the touch's id for the engine. If ids
// 70 and 90 begin they get slots 0 and 1; once 70 ends, a new id 55 gets slot 0 again. _touches
// and _touchSlots must change together.
void GLViewImpl::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> began;
    for (int i = 0; i < num; ++i) {
        // An id that is already down, or listed twice in one call, keeps its first touch, so no
        // slot is taken twice for it.
        if (_touchSlots.count(ids[i])) continue;
        int slot = 0;
        while (slot < EventTouch::MAX_TOUCHES && _touches[slot]) ++slot;
        // The rest of the call's touches are dropped, but those that already got a slot are still
        // dispatched below.
        if (slot == EventTouch::MAX_TOUCHES) {
            log("GLViewImpl: more than %d touches at once", EventTouch::MAX_TOUCHES);
            break;
        }
        auto* touch = new Touch();
        touch->setTouchInfo(slot, xs[i], ys[i]);
        // The slot takes over the reference from new; ending or cancelling the touch gives it
        // back.
        _touches[slot] = touch;
        _touchSlots[ids[i]] = slot;
        began.push_back(touch);
    }
    // Input handlers may release the view, and it must last until this function returns.
    KeepAlive view(this);
    // Held through the dispatch: a handler may end them.
    for (Touch* touch : began) touch->retain();
    dispatchTouches(EventTouch::EventCode::BEGAN, began);
    for (Touch* touch : began) touch->release();
}

void GLViewImpl::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> moved;
    for (int i = 0; i < num; ++i) {
        auto found = _touchSlots.find(ids[i]);
        // An id without a slot is passed over, such as one refused at its begin because all slots
        // were taken.
        if (found == _touchSlots.end()) continue;
        Touch* touch = _touches[found->second];
        touch->setTouchInfo(found->second, xs[i], ys[i]);
        moved.push_back(touch);
    }
    KeepAlive view(this);
    // A handler may end one of these touches, which releases the slot's reference while the list
    // is still in use.
    for (Touch* touch : moved) touch->retain();
    dispatchTouches(EventTouch::EventCode::MOVED, moved);
    for (Touch* touch : moved) touch->release();
}

void GLViewImpl::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouchesOfEndOrCancel(EventTouch::EventCode::ENDED, num, ids, xs, ys);
}

void GLViewImpl::handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handleTouchesOfEndOrCancel(EventTouch::EventCode::CANCELLED, num, ids, xs, ys);
}

// Ending and cancelling differ only in the event code. The final position is stored in the touch
// first, so handlers see where it ended.
void GLViewImpl::handleTouchesOfEndOrCancel(EventTouch::EventCode code, int num, const intptr_t ids[],
                                            const float xs[], const float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    // The slots' references move here, to go after the dispatch.
    std::vector<Touch*> ended;
    for (int i = 0; i < num; ++i) {
        auto found = _touchSlots.find(ids[i]);
        if (found == _touchSlots.end()) continue;
        int slot = found->second;
        Touch* touch = _touches[slot];
        touch->setTouchInfo(slot, xs[i], ys[i]);
        // Slot and id are freed before the dispatch, so a handler that begins a new touch, even
        // with the same id, finds them available.
        _touches[slot] = nullptr;
        _touchSlots.erase(found);
        ended.push_back(touch);
    }
    KeepAlive view(this);
    dispatchTouches(code, ended);
    for (Touch* touch : ended) touch->release();
}

// The mouse.

void GLViewImpl::mouseTouch(EventTouch::EventCode code) {
    // The mouse always uses touch id 0 and goes through the same slots as other touches.
    intptr_t id = 0;
    float x = _cursor.x, y = _cursor.y;
    switch (code) {
    case EventTouch::EventCode::BEGAN: handleTouchesBegin(1, &id, &x, &y); break;
    case EventTouch::EventCode::MOVED: handleTouchesMove(1, &id, &x, &y); break;
    case EventTouch::EventCode::ENDED: handleTouchesEnd(1, &id, &x, &y); break;
    case EventTouch::EventCode::CANCELLED: handleTouchesCancel(1, &id, &x, &y); break;
    }
}

// Positions are held with y pointing down and converted by the director here. Without a director
// nothing is sent. Callers pass the current cursor as previous when the event is not a movement.
void GLViewImpl::dispatchMouseEvent(EventMouse::MouseEventType type, EventMouse::MouseButton button,
                                    const Vec2& previous, float scrollX, float scrollY) {
    Director* director = Director::getInstanceIfAlive();
    if (!director) return;
    EventMouse event(type);
    event.setMouseButton(button);
    event.setScrollData(scrollX, scrollY);
    // The event keeps the first position it is given as its start and the
    // one before the last as its previous position.
    Vec2 start = director->convertToGL(_pressedButtons ? _pressStart : _cursor);
    Vec2 before = director->convertToGL(previous);
    Vec2 now = director->convertToGL(_cursor);
    // For a press at x = 10 and a move from 14 to 20 the calls give 10, 14, 20: start 10, previous
    // 14, current 20. Another order would mix these up.
    event.setCursorPosition(start.x, start.y);
    event.setCursorPosition(before.x, before.y);
    event.setCursorPosition(now.x, now.y);
    director->getEventDispatcher()->dispatchEvent(&event);
}

// The lowest button held, which a move event reports.
static EventMouse::MouseButton heldButton(unsigned int pressedButtons) {
    // Bit n stands for GLFW button n, so a mask of 6 (buttons 1 and 2) gives button 1. The cast
    // relies on the engine's buttons having the same numbers as GLFW's.
    for (int button = GLFW_MOUSE_BUTTON_1; button <= GLFW_MOUSE_BUTTON_LAST; ++button)
        if (pressedButtons & (1u << button)) return static_cast<EventMouse::MouseButton>(button);
    return EventMouse::MouseButton::BUTTON_UNSET;
}

void GLViewImpl::handleMouseMove(float x, float y) {
    KeepAlive view(this);
    // Both positions are updated before any dispatch, so the touch and the mouse event agree on
    // them.
    _previousCursor = _cursor;
    _cursor.set(x, y);
    // Without a captured press there is no touch to move, and only the mouse event goes out.
    if (_captured) mouseTouch(EventTouch::EventCode::MOVED);
    dispatchMouseEvent(EventMouse::MouseEventType::MOUSE_MOVE, heldButton(_pressedButtons), _previousCursor);
}

// Keeps one bit per held button and turns the left one into a touch. In both directions the touch
// event goes out before the mouse event.
void GLViewImpl::handleMouseButton(int button, bool pressed) {
    // Also keeps the shift below within the width of the mask.
    if (button < GLFW_MOUSE_BUTTON_1 || button > GLFW_MOUSE_BUTTON_LAST) return;
    KeepAlive view(this);
    unsigned int bit = 1u << button;
    auto mouseButton = static_cast<EventMouse::MouseButton>(button);
    if (pressed) {
        // Only the first button of a group sets the start: with left held, pressing right turns
        // the mask from 1 to 5 or 3 depending on its number, and the start stays put.
        if (!_pressedButtons) _pressStart = _cursor;
        _pressedButtons |= bit;
        if (button == GLFW_MOUSE_BUTTON_LEFT && !_captured) {
            // Set before the dispatch, so that a focus loss during the handler can still cancel
            // the touch.
            _captured = true;
            mouseTouch(EventTouch::EventCode::BEGAN);
        }
        dispatchMouseEvent(EventMouse::MouseEventType::MOUSE_DOWN, mouseButton, _cursor);
        return;
    }
    // After a focus loss has cancelled the touch, a late release finds nothing captured; only the
    // mouse event is sent.
    if (button == GLFW_MOUSE_BUTTON_LEFT && _captured) {
        _captured = false;
        mouseTouch(EventTouch::EventCode::ENDED);
    }
    // The up event still starts where the press did.
    dispatchMouseEvent(EventMouse::MouseEventType::MOUSE_UP, mouseButton, _cursor);
    // Cleared last because dispatchMouseEvent uses the press position only while some bit is set.
    _pressedButtons &= ~bit;
}

void GLViewImpl::handleMouseScroll(float x, float y) {
    KeepAlive view(this);
    // The vertical sign is turned round: GLFW's 1 for scrolling up reaches handlers as -1.
    dispatchMouseEvent(EventMouse::MouseEventType::MOUSE_SCROLL, EventMouse::MouseButton::BUTTON_UNSET, _cursor, x, -y);
}

// Ends a press whose release may never arrive. The touch is cancelled, not ended, so handlers can
// tell it from a real release, and no mouse-up event is sent.
void GLViewImpl::handleFocusLost() {
    _pressedButtons = 0;
    if (!_captured) return;
    _captured = false;
    KeepAlive view(this);
    mouseTouch(EventTouch::EventCode::CANCELLED);
}

// Keys.

static EventKeyboard::KeyCode engineKeyCode(int key) {
    using K = EventKeyboard::KeyCode;
    // Runs of keys in the same order in both.
    auto offset = [](K first, int steps) { return static_cast<K>(static_cast<int>(first) + steps); };
    // Only the distance from the start of the run matters: GLFW_KEY_C is 2 past GLFW_KEY_A, so it
    // becomes KEY_A + 2. This breaks if either enumeration is reordered within a run.
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return offset(K::KEY_0, key - GLFW_KEY_0);
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return offset(K::KEY_A, key - GLFW_KEY_A);
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return offset(K::KEY_F1, key - GLFW_KEY_F1);
    // Keypad digits become the ordinary digits, so handlers cannot tell keypad 7 from 7.
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return offset(K::KEY_0, key - GLFW_KEY_KP_0);
    switch (key) {
    case GLFW_KEY_SPACE: return K::KEY_SPACE;
    case GLFW_KEY_APOSTROPHE: return K::KEY_APOSTROPHE;
    case GLFW_KEY_COMMA: return K::KEY_COMMA;
    case GLFW_KEY_MINUS: return K::KEY_MINUS;
    case GLFW_KEY_PERIOD: return K::KEY_PERIOD;
    case GLFW_KEY_SLASH: return K::KEY_SLASH;
    case GLFW_KEY_SEMICOLON: return K::KEY_SEMICOLON;
    case GLFW_KEY_EQUAL: return K::KEY_EQUAL;
    case GLFW_KEY_LEFT_BRACKET: return K::KEY_LEFT_BRACKET;
    case GLFW_KEY_BACKSLASH: return K::KEY_BACK_SLASH;
    case GLFW_KEY_RIGHT_BRACKET: return K::KEY_RIGHT_BRACKET;
    case GLFW_KEY_GRAVE_ACCENT: return K::KEY_GRAVE;
    case GLFW_KEY_ESCAPE: return K::KEY_ESCAPE;
    case GLFW_KEY_ENTER: return K::KEY_ENTER;
    case GLFW_KEY_TAB: return K::KEY_TAB;
    case GLFW_KEY_BACKSPACE: return K::KEY_BACKSPACE;
    case GLFW_KEY_INSERT: return K::KEY_INSERT;
    case GLFW_KEY_DELETE: return K::KEY_DELETE;
    case GLFW_KEY_RIGHT: return K::KEY_RIGHT_ARROW;
    case GLFW_KEY_LEFT: return K::KEY_LEFT_ARROW;
    case GLFW_KEY_DOWN: return K::KEY_DOWN_ARROW;
    case GLFW_KEY_UP: return K::KEY_UP_ARROW;
    case GLFW_KEY_PAGE_UP: return K::KEY_PG_UP;
    case GLFW_KEY_PAGE_DOWN: return K::KEY_PG_DOWN;
    case GLFW_KEY_HOME: return K::KEY_HOME;
    case GLFW_KEY_END: return K::KEY_END;
    case GLFW_KEY_CAPS_LOCK: return K::KEY_CAPS_LOCK;
    case GLFW_KEY_SCROLL_LOCK: return K::KEY_SCROLL_LOCK;
    case GLFW_KEY_NUM_LOCK: return K::KEY_NUM_LOCK;
    case GLFW_KEY_PRINT_SCREEN: return K::KEY_PRINT;
    case GLFW_KEY_PAUSE: return K::KEY_PAUSE;
    case GLFW_KEY_KP_DECIMAL: return K::KEY_PERIOD;
    case GLFW_KEY_KP_DIVIDE: return K::KEY_KP_DIVIDE;
    case GLFW_KEY_KP_MULTIPLY: return K::KEY_KP_MULTIPLY;
    case GLFW_KEY_KP_SUBTRACT: return K::KEY_KP_MINUS;
    case GLFW_KEY_KP_ADD: return K::KEY_KP_PLUS;
    case GLFW_KEY_KP_ENTER: return K::KEY_KP_ENTER;
    case GLFW_KEY_KP_EQUAL: return K::KEY_EQUAL;
    case GLFW_KEY_LEFT_SHIFT: return K::KEY_LEFT_SHIFT;
    case GLFW_KEY_LEFT_CONTROL: return K::KEY_LEFT_CTRL;
    case GLFW_KEY_LEFT_ALT: return K::KEY_LEFT_ALT;
    // Left and right super share one engine code, unlike shift, control and alt.
    case GLFW_KEY_LEFT_SUPER: return K::KEY_HYPER;
    case GLFW_KEY_RIGHT_SHIFT: return K::KEY_RIGHT_SHIFT;
    case GLFW_KEY_RIGHT_CONTROL: return K::KEY_RIGHT_CTRL;
    case GLFW_KEY_RIGHT_ALT: return K::KEY_RIGHT_ALT;
    case GLFW_KEY_RIGHT_SUPER: return K::KEY_HYPER;
    case GLFW_KEY_MENU: return K::KEY_MENU;
    // handleKey sends no event for these, which include keys GLFW itself does not know.
    default: return K::KEY_NONE;
    }
}

// Feeds text input first and the keyboard event second. The text part needs neither a director nor
// a known key code, so it comes before the check that returns early.
void GLViewImpl::handleKey(int key, int action) {
    if (action != GLFW_PRESS && action != GLFW_REPEAT && action != GLFW_RELEASE) return;
    // Repeats count here, so holding backspace keeps deleting, while enter below acts on the first
    // press only.
    if (key == GLFW_KEY_BACKSPACE && action != GLFW_RELEASE) IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    // Enter reaches the text input as a line break, which ends the input.
    if ((key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) && action == GLFW_PRESS)
        IMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
    EventKeyboard::KeyCode keyCode = engineKeyCode(key);
    EventDispatcher* dispatcher = inputDispatcher();
    if (keyCode == EventKeyboard::KeyCode::KEY_NONE || !dispatcher) return;
    // A repeat is sent as another press, so handlers may see several presses before one release.
    EventKeyboard event(keyCode, action != GLFW_RELEASE);
    dispatcher->dispatchEvent(&event);
}

void GLViewImpl::handleChar(unsigned int codepoint) {
    // Keeps out control characters, delete, surrogates and values past the end of Unicode.
    // Backspace and enter reach the text input through handleKey instead.
    if (codepoint < 0x20 || (codepoint >= 0x7F && codepoint < 0xA0) || codepoint > 0x10FFFF ||
        (codepoint >= 0xD800 && codepoint <= 0xDFFF))
        return;
    std::string text;
    // The length passed on is in bytes, not characters: U+00E9 becomes the two bytes C3 A9.
    utf8::append(codepoint, text);
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

void GLViewImpl::end() {
    // The flag makes windowShouldClose true even for a view without a window.
    _shouldClose = true;
    if (_window) glfwSetWindowShouldClose(_window, GLFW_TRUE);
}

void GLViewImpl::swapBuffers() {
    // An offscreen view has nothing to swap: its picture stays in the framebuffer.
    if (_window) glfwSwapBuffers(_window);
}

bool GLViewImpl::windowShouldClose() { return _shouldClose || (_window && glfwWindowShouldClose(_window)); }

void GLViewImpl::pollEvents() {
    // GLFW must not poll from inside its own callbacks, which is where an
    // input handler asking for events again would be.
    if (!_window || _polling) return;
    // A handler may let go of the view: it goes after the poll, not inside.
    retain();
    // Guards against nested polls and is cleared before release, which may delete the view and its
    // fields.
    _polling = true;
    glfwPollEvents();
    _polling = false;
    release();
}

} // namespace cocos2d

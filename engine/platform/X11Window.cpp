#include "platform/X11Window.h"

// Before Xlib, whose macros (None, Bool, Status) would rename what follows.
#include "platform/Application.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <mutex>

namespace cocos2d {
namespace x11 {

namespace {

// Called on whichever thread read from the display: the main thread, or the
// watchdog while the main thread is held up.
int onDisplayLost(Display* display) {
    char line[512];
    std::snprintf(line, sizeof line, "GLViewImpl: the connection to the display \"%s\" was lost; the game ends",
                  DisplayString(display));
    Application::endProcessNow(line);
}

// The watched window; guarded by s_mutex, which also keeps the window from
// being unwatched (and then destroyed) while another thread looks at it.
std::mutex s_mutex;
GLFWwindow* s_watched = nullptr;
Display* s_display = nullptr;
Window s_window = 0;
Atom s_protocols = 0;
Atom s_deleteWindow = 0;

// Called by Xlib with the display locked: it may only look at the event.
Bool isCloseRequest(Display*, XEvent* event, XPointer) {
    const XClientMessageEvent& message = event->xclient;
    return event->type == ClientMessage && message.window == s_window && message.message_type == s_protocols &&
           message.format == 32 && static_cast<Atom>(message.data.l[0]) == s_deleteWindow;
}

} // namespace

void endProcessWhenDisplayLost() { XSetIOErrorHandler(onDisplayLost); }

void watchCloseRequests(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    if (!window || !display) return;
    std::lock_guard<std::mutex> lock(s_mutex);
    s_watched = window;
    s_display = display;
    s_window = glfwGetX11Window(window);
    s_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    s_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
}

void unwatchCloseRequests(GLFWwindow* window) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (s_watched != window) return;
    s_watched = nullptr;
    s_display = nullptr;
    s_window = 0;
}

bool takeCloseRequest() {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (!s_display) return false;
    XEvent event;
    return XCheckIfEvent(s_display, &event, isCloseRequest, nullptr) == True;
}

} // namespace x11
} // namespace cocos2d

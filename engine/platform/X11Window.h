#pragma once

struct GLFWwindow;

namespace cocos2d {
namespace x11 {

// What the window needs of X11 beyond what GLFW offers.

// A lost display connection (the X server gone) ends the process at once,
// with one line on standard error and status 1 (Application::endProcessNow).
// Xlib's own handler exits through the process's exit handlers, under which
// the audio library, whose threads still run, aborts.
void endProcessWhenDisplayLost();

// The window whose close requests takeCloseRequest looks for, until it is
// unwatched (before it is destroyed). Main thread.
void watchCloseRequests(GLFWwindow* window);
void unwatchCloseRequests(GLFWwindow* window);

// Takes the watched window's close request (the window manager's
// WM_DELETE_WINDOW message) out of the display's event queue; any other
// event stays for the main thread. Any thread: Xlib locks the display
// itself (GLFW initialises it for threads).
bool takeCloseRequest();

} // namespace x11
} // namespace cocos2d

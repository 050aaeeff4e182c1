// An offscreen run drops the display before any view looks for one.
#include <cstdlib>

#include "needs_gl.h"

namespace {

const bool kDisplayDropped = [] {
    if (!offscreenRun()) return false;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return true;
}();

} // namespace

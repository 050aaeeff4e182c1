// The host tests run without GL: CTest clears DISPLAY, so no window opens,
// and this forbids the offscreen context too, so that the path without GL is
// the one they test (unless the environment asks otherwise).
#include <cstdlib>

namespace {

const int kOffscreenForbidden = setenv("QUILLOMAR_OFFSCREEN", "0", 0);

} // namespace

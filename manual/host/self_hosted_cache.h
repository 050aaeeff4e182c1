#pragma once

// The engine's built-in (self-hosted) code, parsed once per machine. Parsing
// it costs about 20 ms at every start and every restart; decoding a stored
// parse costs a fifth of that.

#include <jsapi.h>

#include <string>

namespace jsb {

// Sets up the context's self-hosted code: decoded from what this process
// parsed already, else from the file `path` when this very engine library
// wrote it and it is whole, else parsed and written to `path` (an empty path
// keeps it in this process only). False only when the engine cannot set it
// up at all.
bool initSelfHostedCode(JSContext* cx, const std::string& path);

}  // namespace jsb

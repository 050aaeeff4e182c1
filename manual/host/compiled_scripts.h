#pragma once

// The host's compiled-script form (".jsc"), written by encodeScriptFile.

#include <js/experimental/JSStencil.h>
#include <jsapi.h>

#include <cstddef>

// The stencil of a compiled script's bytes (the whole file); null, with why
// in `refusal`, when they are not this build's whole and undamaged output or
// the engine cannot decode them.
RefPtr<JS::Stencil> decodeCompiledScript(JSContext* cx, const unsigned char* bytes, std::size_t size,
                                         const char** refusal);

#pragma once

// Hand-written natives of cc.RenderTexture.

#include <jsapi.h>

// cc.RenderTexture.prototype.saveToFile.
extern const JSFunctionSpec kRenderTextureFunctions[];

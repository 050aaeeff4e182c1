#pragma once

#include <jsapi.h>

#include "3d/Terrain.h"

// Publishes the hand-written 3D natives.
void js_cocos2dx_3d_manual_registerAll(JSContext* cx, JS::HandleObject global);

// Terrain data and detail maps from their script objects. Unlike the other
// conversions, a failure raises its own "Error processing arguments" (after
// its two log lines) unless an error is already pending; fields written
// before a failure stay in the record.
bool jsval_to_TerrainData(JSContext* cx, JS::HandleValue v, cocos2d::Terrain::TerrainData* ret);
bool jsval_to_DetailMap(JSContext* cx, JS::HandleValue v, cocos2d::Terrain::DetailMap* ret);

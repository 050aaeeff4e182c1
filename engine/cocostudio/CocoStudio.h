#pragma once

// The studio runtime: armatures, their data and displays, timelines, bone
// nodes, components and UI actions.

#include "cocostudio/AnimationInfo.h"
#include "cocostudio/Armature.h"
#include "cocostudio/ArmatureData.h"
#include "cocostudio/BoneNode.h"
#include "cocostudio/Components.h"
#include "cocostudio/Display.h"
#include "cocostudio/Timeline.h"
#include "cocostudio/UIActions.h"

#pragma once

#include <string>

#include "base/Vector.h"
#include "cocostudio/ArmatureData.h"

namespace cocostudio {

// What one armature file holds.
struct ArmatureFileContents {
    cocos2d::Vector<ArmatureData*> armatures;
    cocos2d::Vector<AnimationData*> animations;
};

// Reads an armature file (README.md, "Armature files"). False, logged, when
// it cannot be read or anything in it is malformed: then nothing is kept.
bool readArmatureFile(const std::string& path, ArmatureFileContents* contents);

}  // namespace cocostudio

#pragma once

#include <memory>
#include <string>

#include "base/Vector.h"
#include "cocostudio/ArmatureData.h"

namespace cocostudio {

// What one armature file holds.
struct ArmatureFileContents {
    cocos2d::Vector<ArmatureData*> armatures;
    cocos2d::Vector<AnimationData*> animations;
};

// Reads an armature file (docs/file-formats.md, "Armature files"). False, logged, when
// it cannot be read or anything in it is malformed: then nothing is kept.
bool readArmatureFile(const std::string& path, ArmatureFileContents* contents);

// The same in two halves, for loading off the main thread: the text read
// and parsed (any thread; it makes no engine object and logs nothing), then
// the records made from it (main thread; logs what is wrong, the read's
// faults too). `fullPath` is the file's path as FileUtils resolved it (empty:
// not found); `path` names it in the log.
struct ParsedArmatureFile;
std::shared_ptr<ParsedArmatureFile> parseArmatureFile(const std::string& path, const std::string& fullPath);
bool readParsedArmatureFile(const ParsedArmatureFile& parsed, ArmatureFileContents* contents);

}  // namespace cocostudio

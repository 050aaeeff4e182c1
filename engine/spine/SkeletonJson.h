#pragma once

#include <memory>
#include <string>

#include "spine/SkeletonData.h"

namespace spine {

// Reads skeleton files: the JSON format described in docs/scripting.md (bones,
// slots, skins of region attachments, events and animations), with the
// regions of `atlas`. Lengths and positions are multiplied by `scale`.
//
// A file that is missing, is no JSON, or breaks the format anywhere (a
// wrong type, a name that is unknown or given twice, keys out of time order,
// a number that is not finite) gives null and one log line saying where.
class SkeletonJson {
public:
    static std::shared_ptr<SkeletonData> readFile(const std::string& path, std::shared_ptr<Atlas> atlas,
                                                  float scale = 1);
    // `path` only names the text in the log line.
    static std::shared_ptr<SkeletonData> readText(const std::string& text, const std::string& path,
                                                  std::shared_ptr<Atlas> atlas, float scale = 1);
};

} // namespace spine

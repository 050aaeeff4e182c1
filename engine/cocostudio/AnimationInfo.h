#pragma once

#include <functional>
#include <string>

namespace cocostudio {
namespace timeline {

// A named range of frames of a timeline action.
struct AnimationInfo {
    AnimationInfo() = default;
    AnimationInfo(const std::string& otherName, int otherStartIndex, int otherEndIndex)
        : name(otherName), startIndex(otherStartIndex), endIndex(otherEndIndex) {}

    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    // Called when playing reaches the end of the range.
    std::function<void()> clipEndCallBack;
};

}  // namespace timeline
}  // namespace cocostudio

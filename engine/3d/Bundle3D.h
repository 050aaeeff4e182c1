#pragma once

namespace cocos2d {

// A reader of model files that scripts own (not reference counted: its
// script object deletes it). Its loading is not built yet.
class Bundle3D {
public:
    Bundle3D() = default;
    virtual ~Bundle3D() = default;
    Bundle3D(const Bundle3D&) = delete;
    Bundle3D& operator=(const Bundle3D&) = delete;
};

}  // namespace cocos2d

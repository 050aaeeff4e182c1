#pragma once

#include <type_traits>

#include "base/Ref.h"

namespace cocos2d {

// Keeps a reference-counted object alive for a scope: a call on it may run a
// script (or an input handler) that drops the last reference while the call
// still uses the object. An object whose destructor is running (no reference
// left; a script can reach it from a hook its destructor calls) is left
// alone, and so is null. For a class that is not reference counted it holds
// nothing, so that generic callers need no case of their own.
template <class T>
class KeepAlive {
public:
    explicit KeepAlive(T* object) {
        if constexpr (std::is_base_of_v<Ref, T>) {
            if (object && object->getReferenceCount() > 0) {
                _object = object;
                _object->retain();
            }
        }
    }
    ~KeepAlive() {
        if constexpr (std::is_base_of_v<Ref, T>) {
            if (_object) _object->release();
        }
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    T* _object = nullptr;
};

}  // namespace cocos2d

#pragma once

#include <new>

namespace cocostudio {

// The studio classes' `create()`: a new object, autoreleased; null when no
// memory is left.
template <class T>
T* createAutoreleased() {
    T* object = new (std::nothrow) T();
    if (object) object->autorelease();
    return object;
}

}  // namespace cocostudio

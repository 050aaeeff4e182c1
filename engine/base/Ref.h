#pragma once

namespace cocos2d {

// Intrusive reference counting shared by every engine object. A new object
// starts with one reference owned by its creator.
class Ref {
public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    virtual ~Ref();

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    friend class AutoreleasePool;
    unsigned int _referenceCount = 1;
    // How many of the references autorelease pools hold. A release that would
    // take one of those (a script releasing what it never retained) is
    // refused: the pool would release the object again after it was freed.
    unsigned int _pooled = 0;
};

// Releases and nulls a pointer; tolerates null.
template <typename T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Points a retaining pointer at `value` (null allowed): the new object is
// retained before the old one is released, so the same object stays alive.
template <typename T>
inline void retainAssign(T*& slot, T* value) {
    if (value) value->retain();
    T* old = slot;
    slot = value;
    if (old) old->release();
}

// A new autoreleased T that `init` accepted, or null.
template <class T, class Init>
T* createAutoreleased(Init init) {
    auto* made = new T();
    if (!init(made)) {
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}

} // namespace cocos2d

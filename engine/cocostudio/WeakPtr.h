#pragma once

#include <cstddef>
#include <vector>

namespace cocostudio {

class WeakLink;

// An object that weak pointers may point at: they read null once it is gone.
// The armature runtime's back pointers (a bone's armature, a tween's bone)
// are weak, as in the engine, and scripts can set most of them to any object
// they like; this keeps them from ever reaching a freed one. Derive from it
// last, so that its destructor, which clears the pointers, runs first.
class WeakTarget {
public:
    WeakTarget() = default;
    WeakTarget(const WeakTarget&) = delete;
    WeakTarget& operator=(const WeakTarget&) = delete;

protected:
    ~WeakTarget();

private:
    friend class WeakLink;
    std::vector<WeakLink*> _links;
};

class WeakLink {
public:
    WeakLink() = default;
    WeakLink(const WeakLink&) = delete;
    WeakLink& operator=(const WeakLink&) = delete;

protected:
    ~WeakLink() { link(nullptr); }
    void link(WeakTarget* target) {
        if (_target) {
            // In constant time: an armature's bones all point at it, and
            // each leaves on its own.
            std::vector<WeakLink*>& links = _target->_links;
            links[_index] = links.back();
            links[_index]->_index = _index;
            links.pop_back();
        }
        _target = target;
        if (_target) {
            _index = _target->_links.size();
            _target->_links.push_back(this);
        }
    }
    bool linked() const { return _target != nullptr; }

private:
    friend class WeakTarget;
    WeakTarget* _target = nullptr;
    // Where this link is in its target's list.
    std::size_t _index = 0;
};

inline WeakTarget::~WeakTarget() {
    for (WeakLink* link : _links) link->_target = nullptr;
}

// A pointer that does not keep its object alive and reads null once the
// object is gone.
template <class T>
class WeakPtr : private WeakLink {
public:
    WeakPtr() = default;
    void reset(T* object = nullptr) {
        link(object);
        _object = object;
    }
    WeakPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    T* get() const { return linked() ? _object : nullptr; }

private:
    T* _object = nullptr;
};

}  // namespace cocostudio

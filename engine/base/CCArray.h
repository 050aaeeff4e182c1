#pragma once

#include <cstddef>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

// The older reference-counted array of engine objects: holds a reference to
// each element while it is in the array. Null elements are refused; bad
// indices are ignored (or give null).
class __Array : public Ref {
public:
    using iterator = std::vector<Ref*>::iterator;
    using const_iterator = std::vector<Ref*>::const_iterator;

    // Autoreleased.
    static __Array* create();
    static __Array* createWithCapacity(std::ptrdiff_t capacity);
    static __Array* createWithArray(__Array* otherArray);

    ~__Array() override;

    std::ptrdiff_t count() const { return static_cast<std::ptrdiff_t>(_data.size()); }
    std::ptrdiff_t capacity() const { return static_cast<std::ptrdiff_t>(_data.capacity()); }
    // The index of `object`, or -1.
    std::ptrdiff_t getIndexOfObject(Ref* object) const;
    Ref* getObjectAtIndex(std::ptrdiff_t index) const;
    Ref* getLastObject() const { return _data.empty() ? nullptr : _data.back(); }
    bool containsObject(Ref* object) const { return getIndexOfObject(object) >= 0; }
    bool isEqualToArray(__Array* otherArray) const;

    void addObject(Ref* object);
    void addObjectsFromArray(__Array* otherArray);
    void insertObject(Ref* object, std::ptrdiff_t index);
    void setObject(Ref* object, std::ptrdiff_t index);
    void removeLastObject();
    // Removes every occurrence.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::ptrdiff_t index);
    void removeObjectsInArray(__Array* otherArray);
    void removeAllObjects();
    void exchangeObjectAtIndex(std::ptrdiff_t index1, std::ptrdiff_t index2);
    void replaceObjectAtIndex(std::ptrdiff_t index, Ref* object) { setObject(object, index); }
    void reverseObjects();

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }

private:
    __Array() = default;
    bool inRange(std::ptrdiff_t index) const { return index >= 0 && index < count(); }

    std::vector<Ref*> _data;
};

} // namespace cocos2d

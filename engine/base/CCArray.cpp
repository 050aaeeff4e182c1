/*
 * Implements a vector of raw Ref pointers that owns one reference per slot, so an object stored
 * twice is retained twice. Insertions retain before the pointer goes in, and removals take the
 * pointer out before releasing it, so a destructor run by that release finds the array already
 * consistent. Exchanging and reversing only move pointers and leave the counts alone.
 */
#include "base/CCArray.h"

#include <algorithm>

namespace cocos2d {

__Array* __Array::create() { return createWithCapacity(0); }

__Array* __Array::createWithCapacity(std::ptrdiff_t capacity) {
    auto* array = new __Array();
    if (capacity > 0) array->_data.reserve(static_cast<std::size_t>(capacity));
    array->autorelease();
    return array;
}

__Array* __Array::createWithArray(__Array* otherArray) {
    __Array* array = createWithCapacity(otherArray ? otherArray->count() : 0);
    array->addObjectsFromArray(otherArray);
    return array;
}

__Array::~__Array() { removeAllObjects(); }

std::ptrdiff_t __Array::getIndexOfObject(Ref* object) const {
    // Compares addresses, not contents, and gives the first match.
    auto found = std::find(_data.begin(), _data.end(), object);
    return found == _data.end() ? -1 : found - _data.begin();
}

Ref* __Array::getObjectAtIndex(std::ptrdiff_t index) const {
    return inRange(index) ? _data[static_cast<std::size_t>(index)] : nullptr;
}

bool __Array::isEqualToArray(__Array* otherArray) const { return otherArray && _data == otherArray->_data; }

void __Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    _data.push_back(object);
}

void __Array::addObjectsFromArray(__Array* otherArray) {
    if (!otherArray) return;
    std::vector<Ref*> items(otherArray->_data);  // the array may be this one
    for (Ref* object : items) addObject(object);
}

void __Array::insertObject(Ref* object, std::ptrdiff_t index) {
    // An index equal to count() is allowed and appends: with 3 elements, 3 is accepted and 4 is
    // ignored.
    if (!object || index < 0 || index > count()) return;
    object->retain();
    _data.insert(_data.begin() + index, object);
}

void __Array::setObject(Ref* object, std::ptrdiff_t index) {
    if (!object || !inRange(index)) return;
    // Retained before the old element is released, because both may be the same object with no
    // other owner.
    object->retain();
    Ref* old = _data[static_cast<std::size_t>(index)];
    _data[static_cast<std::size_t>(index)] = object;
    old->release();
}

void __Array::removeLastObject() {
    if (_data.empty()) return;
    Ref* last = _data.back();
    _data.pop_back();
    last->release();
}

void __Array::removeObject(Ref* object) {
    if (!object) return;
    auto it = std::remove(_data.begin(), _data.end(), object);
    // Counted before the erase invalidates the iterators. Removing A from [A, B, A] leaves one
    // element and gives 2, hence two releases.
    auto removed = _data.end() - it;
    _data.erase(it, _data.end());
    for (; removed > 0; --removed) object->release();
}

void __Array::removeObjectAtIndex(std::ptrdiff_t index) {
    if (!inRange(index)) return;
    Ref* object = _data[static_cast<std::size_t>(index)];
    _data.erase(_data.begin() + index);
    object->release();
}

void __Array::removeObjectsInArray(__Array* otherArray) {
    if (!otherArray) return;
    // A copy, since removing an array's elements from itself would change the vector being walked.
    // A pointer listed twice matches nothing the second time and is not released again.
    std::vector<Ref*> items(otherArray->_data);
    for (Ref* object : items) removeObject(object);
}

void __Array::removeAllObjects() {
    // Detach first: releasing an element may reach this array again.
    std::vector<Ref*> items;
    items.swap(_data);
    for (Ref* object : items) object->release();
}

void __Array::exchangeObjectAtIndex(std::ptrdiff_t index1, std::ptrdiff_t index2) {
    if (inRange(index1) && inRange(index2))
        std::swap(_data[static_cast<std::size_t>(index1)], _data[static_cast<std::size_t>(index2)]);
}

void __Array::reverseObjects() { std::reverse(_data.begin(), _data.end()); }

} // namespace cocos2d

/*
 * Pairs every pointer stored in a std::vector with one reference on the object it points to. Each
 * method that adds an element retains it, and each that removes one takes the pointer out of the
 * storage before releasing it, because a release can run a destructor that comes back to this
 * vector. Copies therefore retain again, while moves hand the references over unchanged. An object
 * listed twice is held twice. Positions are signed, so a negative index can be recognised and
 * refused.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

// An ordered list of engine objects that holds a reference to each element
// while the element is in it. Null elements are refused; bad indices are
// ignored (or give null), never followed.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    explicit Vector(std::ptrdiff_t capacity) { reserve(capacity); }
    // Goes through pushBack, so null entries are dropped and the size can be smaller than the
    // list.
    Vector(std::initializer_list<T> list) {
        for (T object : list) pushBack(object);
    }
    // Copying the pointers takes no references by itself, so each element is retained afterwards.
    Vector(const Vector& other) : _data(other._data) { addRefForAllObjects(); }
    // The references travel with the pointers, so no count changes. The source must end up empty,
    // or its destructor would release references it no longer owns.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    // Checked here rather than on the class, so that a class can hold a
    // vector of its own kind while it is still incomplete.
    ~Vector() {
        static_assert(std::is_pointer_v<T> && std::is_base_of_v<Ref, std::remove_cv_t<std::remove_pointer_t<T>>>,
                      "Vector holds pointers to engine objects");
        clear();
    }

    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // Retain first: `other` may share elements with this vector.
            std::vector<T> copy(other._data);
            for (T object : copy) object->retain();
            clear();
            _data = std::move(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    // The mutable iterators expose the raw slots: assigning through one changes the pointer
    // without any retain or release, so use replace() for that. Growth or removal invalidates them
    // as it does for std::vector.
    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    void reserve(std::ptrdiff_t n) {
        // A negative count cast to size_t would turn into an enormous request, so only positive
        // ones are passed on.
        if (n > 0) _data.reserve(static_cast<std::size_t>(n));
    }
    std::ptrdiff_t capacity() const { return static_cast<std::ptrdiff_t>(_data.capacity()); }
    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(_data.size()); }
    bool empty() const { return _data.empty(); }
    std::size_t max_size() const { return _data.max_size(); }

    // The index of `object`, or -1.
    std::ptrdiff_t getIndex(T object) const {
        auto found = std::find(_data.begin(), _data.end(), object);
        return found == _data.end() ? -1 : found - _data.begin();
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }

    // Null for an index out of range.
    T at(std::ptrdiff_t index) const { return inRange(index) ? _data[static_cast<std::size_t>(index)] : nullptr; }
    T front() const { return _data.empty() ? nullptr : _data.front(); }
    T back() const { return _data.empty() ? nullptr : _data.back(); }
    bool contains(T object) const { return find(object) != _data.end(); }
    bool equals(const Vector& other) const { return _data == other._data; }
    bool operator==(const Vector& other) const { return equals(other); }

    void pushBack(T object) {
        if (!object) return;
        // Stored before it is retained: if the growth throws, no reference is left behind.
        _data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector& other) {
        // Copy first: pushing a vector onto itself must not iterate while growing.
        std::vector<T> items(other._data);
        for (T object : items) pushBack(object);
    }
    // Out of range indices are refused; size() appends.
    void insert(std::ptrdiff_t index, T object) {
        // With three elements, indices 0 to 3 are accepted and 4 is ignored.
        if (!object || index < 0 || index > size()) return;
        _data.insert(_data.begin() + index, object);
        object->retain();
    }

    void popBack() {
        if (_data.empty()) return;
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first (or every) occurrence of `object`.
    void eraseObject(T object, bool removeAll = false) {
        if (!object) return;
        if (removeAll) {
            // Drops one reference per occurrence removed. Elements are compared by address alone,
            // so the loop can go on after the last release has freed the object.
            for (auto it = _data.begin(); it != _data.end();) {
                if (*it == object) {
                    it = _data.erase(it);
                    object->release();
                } else {
                    ++it;
                }
            }
        } else {
            auto it = std::find(_data.begin(), _data.end(), object);
            if (it != _data.end()) {
                _data.erase(it);
                object->release();
            }
        }
    }
    iterator erase(iterator position) {
        // `position` must point at an element; end() may not be passed. The pointer is copied out
        // because the erase overwrites its slot.
        T object = *position;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }
    iterator erase(iterator first, iterator last) {
        // The pointers are saved first, as the erase shifts later elements over them. Releasing
        // waits until the vector is consistent again.
        std::vector<T> removed(first, last);
        iterator next = _data.erase(first, last);
        for (T object : removed) object->release();
        return next;
    }
    iterator erase(std::ptrdiff_t index) {
        if (!inRange(index)) return _data.end();
        return erase(_data.begin() + index);
    }
    void clear() {
        // Detach first: a released element may reach this vector again.
        std::vector<T> items;
        items.swap(_data);
        for (T object : items) object->release();
    }

    void swap(T object1, T object2) {
        // Finds the first occurrence of each object. The two only trade places, so no reference
        // count changes, and nothing happens when either is absent.
        std::ptrdiff_t i1 = getIndex(object1), i2 = getIndex(object2);
        if (i1 >= 0 && i2 >= 0) std::swap(_data[static_cast<std::size_t>(i1)], _data[static_cast<std::size_t>(i2)]);
    }
    void swap(std::ptrdiff_t index1, std::ptrdiff_t index2) {
        if (inRange(index1) && inRange(index2))
            std::swap(_data[static_cast<std::size_t>(index1)], _data[static_cast<std::size_t>(index2)]);
    }
    void replace(std::ptrdiff_t index, T object) {
        if (!object || !inRange(index)) return;
        // Retained before the old element is released, so replacing an object with itself takes a
        // count of 1 to 2 and back, never to 0.
        object->retain();
        T old = _data[static_cast<std::size_t>(index)];
        _data[static_cast<std::size_t>(index)] = object;
        old->release();
    }
    void reverse() { std::reverse(_data.begin(), _data.end()); }
    void shrinkToFit() { _data.shrink_to_fit(); }

private:
    bool inRange(std::ptrdiff_t index) const { return index >= 0 && index < size(); }
    void addRefForAllObjects() {
        for (T object : _data) object->retain();
    }

    // The methods store no null here, so a null from at() means a bad index.
    std::vector<T> _data;
};

} // namespace cocos2d

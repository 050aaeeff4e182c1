/*
 * Pairs each table entry with one reference on its value: the retain comes when an entry is added
 * or copied, the release when it is erased, replaced or cleared. A move hands the references over
 * without touching the counts. A release can run a destructor that calls back into the map, so the
 * removing methods take the entry out of the table first and release last.
 */
#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

// A map from keys to engine objects that holds a reference to each value
// while it is in the map. Null values are refused.
template <class K, class V>
class Map {
    // The class V points to has to be fully defined where a Map is instantiated, since the base
    // check needs a complete type.
    static_assert(std::is_pointer_v<V> && std::is_base_of_v<Ref, std::remove_cv_t<std::remove_pointer_t<V>>>,
                  "Map holds pointers to engine objects");

public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    Map() = default;
    explicit Map(std::size_t capacity) { _data.reserve(capacity); }
    Map(const Map& other) : _data(other._data) {
        // Copying the table copies only pointers; without these retains both maps would release
        // the same references.
        for (auto& entry : _data) entry.second->retain();
    }
    // A moved-from table has unspecified contents, so it is emptied lest both maps release the
    // same references.
    Map(Map&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Map() { clear(); }

    Map& operator=(const Map& other) {
        if (this != &other) {
            // Copied and retained before clear, whose releases may run a destructor that changes
            // `other`.
            RefMap copy(other._data);
            for (auto& entry : copy) entry.second->retain();
            clear();
            _data = std::move(copy);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    void reserve(std::size_t capacity) { _data.reserve(capacity); }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_data.size());
        for (const auto& entry : _data) result.push_back(entry.first);
        return result;
    }
    // The keys under which `object` is stored.
    std::vector<K> keys(V object) const {
        std::vector<K> result;
        for (const auto& entry : _data)
            if (entry.second == object) result.push_back(entry.first);
        return result;
    }

    // Null when the key is absent.
    V at(const K& key) const {
        auto found = _data.find(key);
        return found == _data.end() ? nullptr : found->second;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }

    // Replaces (and releases) a value already under `key`.
    void insert(const K& key, V object) {
        if (!object) return;
        // Retained before the old value is released, so storing the same object again keeps it
        // alive: its count goes 1, 2, 1.
        object->retain();
        auto found = _data.find(key);
        if (found != _data.end()) {
            V old = found->second;
            found->second = object;
            old->release();
        } else {
            _data.emplace(key, object);
        }
    }

    iterator erase(const_iterator position) {
        // Read before the erase, which invalidates `position`.
        V object = position->second;
        iterator next = _data.erase(position);
        object->release();
        return next;
    }
    std::size_t erase(const K& key) {
        auto found = _data.find(key);
        if (found == _data.end()) return 0;
        erase(const_iterator(found));
        return 1;
    }
    void erase(const std::vector<K>& keys) {
        for (const K& key : keys) erase(key);
    }
    void clear() {
        RefMap items;
        // Swapped out first, so a destructor that looks at the map finds it empty, and a value it
        // inserts stays in `_data`.
        items.swap(_data);
        for (auto& entry : items) entry.second->release();
    }

private:
    RefMap _data;
};

} // namespace cocos2d

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

class __Array;

// One entry of a __Dictionary: a string or an integer key and its object.
class DictElement {
public:
    const char* getStrKey() const { return _strKey.c_str(); }
    intptr_t getIntKey() const { return _intKey; }
    Ref* getObject() const { return _object; }

private:
    friend class __Dictionary;
    std::string _strKey;
    intptr_t _intKey = 0;
    Ref* _object = nullptr;
};

// The older reference-counted dictionary of engine objects, keyed either by
// strings or by integers (the first key decides which). It holds a reference
// to each object while the object is in it, and walks its entries in the
// order they were first added.
class __Dictionary : public Ref {
public:
    enum class DictType { NONE, STRING, INT };

    // Autoreleased.
    static __Dictionary* create();
    static __Dictionary* createWithDictionary(__Dictionary* srcDict);

    ~__Dictionary() override;

    unsigned int count() const { return static_cast<unsigned int>(_elements.size()); }
    DictType getType() const { return _type; }
    // The keys as __String or __Integer objects, in order; autoreleased.
    __Array* allKeys() const;

    // Null when absent (or when the dictionary has the other kind of key).
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(intptr_t key) const;

    // A key of the other kind than the dictionary's is refused, and so is a
    // null object. An object already under the key is replaced.
    void setObject(Ref* object, const std::string& key);
    void setObject(Ref* object, intptr_t key);
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeAllObjects();

    class const_iterator {
    public:
        explicit const_iterator(std::vector<std::unique_ptr<DictElement>>::const_iterator it) : _it(it) {}
        const DictElement* operator*() const { return _it->get(); }
        const DictElement* operator->() const { return _it->get(); }
        const_iterator& operator++() {
            ++_it;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return _it == other._it; }

    private:
        std::vector<std::unique_ptr<DictElement>>::const_iterator _it;
    };
    const_iterator begin() const { return const_iterator(_elements.begin()); }
    const_iterator end() const { return const_iterator(_elements.end()); }

private:
    __Dictionary() = default;
    DictElement* add(Ref* object);
    // Files `object` under `key` in `index`, in place of the key's old object;
    // refused when the dictionary holds the other kind of key.
    template <class Key>
    void put(std::unordered_map<Key, DictElement*>& index, const Key& key, Ref* object, DictType kind);
    void remove(DictElement* element);

    DictType _type = DictType::NONE;
    std::vector<std::unique_ptr<DictElement>> _elements;
    std::unordered_map<std::string, DictElement*> _byString;
    std::unordered_map<intptr_t, DictElement*> _byInt;
};

} // namespace cocos2d

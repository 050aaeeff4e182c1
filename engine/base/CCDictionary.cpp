/*
 * Keeps the entries in a vector that owns them and fixes the walking order, while a hash map for
 * the key kind in use points at the same entries for lookup. Both setObject overloads meet in put,
 * where the first insertion settles the key kind; it then holds until removeAllObjects, even if
 * single removals empty the dictionary. Each entry accounts for one reference to its object. On
 * removal the map lets go first, then the vector, and the object is released last, when both
 * already agree.
 */
#include "base/CCDictionary.h"

#include <algorithm>
#include <type_traits>

#include "base/CCArray.h"
#include "base/CCScalars.h"
#include "base/CCString.h"
#include "base/Console.h"

namespace cocos2d {

__Dictionary* __Dictionary::create() {
    auto* dictionary = new __Dictionary();
    dictionary->autorelease();
    return dictionary;
}

__Dictionary* __Dictionary::createWithDictionary(__Dictionary* srcDict) {
    __Dictionary* dictionary = create();
    if (!srcDict) return dictionary;
    for (const DictElement* element : *srcDict) {
        // An entry has fields for both kinds of key but only one is filled, so the source's type
        // picks the overload. The objects are shared with the copy, which takes its own
        // references.
        if (srcDict->_type == DictType::STRING)
            dictionary->setObject(element->getObject(), element->_strKey);
        else
            dictionary->setObject(element->getObject(), element->getIntKey());
    }
    return dictionary;
}

__Dictionary::~__Dictionary() { removeAllObjects(); }

__Array* __Dictionary::allKeys() const {
    __Array* keys = __Array::createWithCapacity(static_cast<std::ptrdiff_t>(_elements.size()));
    for (const auto& element : _elements) {
        if (_type == DictType::STRING)
            keys->addObject(__String::create(element->_strKey));
        else
            keys->addObject(__Integer::create(static_cast<int>(element->_intKey)));
    }
    return keys;
}

Ref* __Dictionary::objectForKey(const std::string& key) const {
    auto found = _byString.find(key);
    return found == _byString.end() ? nullptr : found->second->_object;
}

Ref* __Dictionary::objectForKey(intptr_t key) const {
    auto found = _byInt.find(key);
    return found == _byInt.end() ? nullptr : found->second->_object;
}

DictElement* __Dictionary::add(Ref* object) {
    object->retain();
    // Each entry is allocated on its own, so its address survives the vector's growth and the maps
    // can hold plain pointers to it.
    _elements.push_back(std::make_unique<DictElement>());
    DictElement* element = _elements.back().get();
    element->_object = object;
    return element;
}

template <class Key>
void __Dictionary::put(std::unordered_map<Key, DictElement*>& index, const Key& key, Ref* object, DictType kind) {
    if (!object) return;
    if (_type != DictType::NONE && _type != kind) {
        log(kind == DictType::INT ? "__Dictionary: an integer key in a dictionary of string keys is refused"
                                  : "__Dictionary: a string key in a dictionary of integer keys is refused");
        return;
    }
    _type = kind;
    auto found = index.find(key);
    if (found != index.end()) {
        // Retained first, as the new object may be the old one. The entry keeps its place: setting
        // "a" again after "a" and "b" still walks "a", "b".
        object->retain();
        Ref* old = found->second->_object;
        found->second->_object = object;
        old->release();
        return;
    }
    DictElement* element = add(object);
    // The choice must be made at compile time, because a string key could not be assigned to the
    // integer field.
    if constexpr (std::is_same_v<Key, std::string>)
        element->_strKey = key;
    else
        element->_intKey = key;
    index.emplace(key, element);
}

void __Dictionary::setObject(Ref* object, const std::string& key) { put(_byString, key, object, DictType::STRING); }

void __Dictionary::setObject(Ref* object, intptr_t key) { put(_byInt, key, object, DictType::INT); }

void __Dictionary::remove(DictElement* element) {
    Ref* object = element->_object;
    // A linear search by address. The element must still be in the vector, which the callers
    // ensure by taking it from a map; the erase destroys it, so its object was read beforehand.
    auto it = std::find_if(_elements.begin(), _elements.end(), [&](const auto& e) { return e.get() == element; });
    _elements.erase(it);
    object->release();
}

void __Dictionary::removeObjectForKey(const std::string& key) {
    auto found = _byString.find(key);
    if (found == _byString.end()) return;
    DictElement* element = found->second;
    _byString.erase(found);
    remove(element);
}

void __Dictionary::removeObjectForKey(intptr_t key) {
    auto found = _byInt.find(key);
    if (found == _byInt.end()) return;
    DictElement* element = found->second;
    _byInt.erase(found);
    remove(element);
}

void __Dictionary::removeAllObjects() {
    // Detach first: releasing an object may reach this dictionary again.
    std::vector<std::unique_ptr<DictElement>> elements;
    elements.swap(_elements);
    _byString.clear();
    _byInt.clear();
    // With the kind forgotten, the next key may be a string or an integer again.
    _type = DictType::NONE;
    for (const auto& element : elements) element->_object->release();
}

} // namespace cocos2d

#pragma once

#include <cstddef>
#include <string>

#include "base/Value.h"

// Property lists in their XML form, read into engine values and written back.
// Textures, sprite sheets, animations and particles read their files through
// these (usually by way of FileUtils::getValueMapFromFile).
//
// Reading: `dict` gives a ValueMap, `array` a ValueVector, `string` a string,
// `integer` an int (a double when it does not fit), `real` a double, `true`
// and `false` booleans; `date` and `data` keep their text (the base64 of
// `data` without its white space). Number text that is no number reads as 0.
// In a dict, a later entry replaces an earlier one of the same key. A
// document that is not well-formed, holds an element no plist has, a value
// without its key or a key without its value is refused whole.
namespace cocos2d::plist {

// The value the document's `plist` element holds (or its root element, when
// that is itself a value); a null Value when the document is refused.
Value read(const char* data, std::size_t size);
// The root dict or array; empty when the root is anything else.
ValueMap readMap(const char* data, std::size_t size);
ValueVector readVector(const char* data, std::size_t size);

// The document holding `root`, into `out`. Keys are written in byte order;
// null values are left out (with their key). False, leaving `out` alone,
// when a string holds what XML cannot carry (bytes that are not UTF-8,
// control characters other than tab and line ends) or the nesting is deeper
// than a reader takes (SAXParser::kMaxDepth).
bool write(const Value& root, std::string* out);
bool write(const ValueMap& root, std::string* out);
bool write(const ValueVector& root, std::string* out);

} // namespace cocos2d::plist

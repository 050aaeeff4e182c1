/*
 * Implements a tagged value: _type says which member of _field is live, and strings, vectors and
 * maps sit in heap objects the value owns, while scalars are stored directly. Changes of type pass
 * through clear(), which frees the old contents, and mostly through reset(), which also allocates
 * an empty object for the new type. Assignments build on those two, and the as... readers convert
 * scalars and strings on the fly without changing the value. The non-const container accessors are
 * different: they turn the value into the requested type. getDescription() walks nested containers
 * recursively to produce indented text.
 */
#include "base/Value.h"

#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace cocos2d {

const Value Value::Null;

// Frees the heap object that _type selects; scalar types own nothing. The tag must match the live
// member here, or the wrong pointer would be deleted.
void Value::clear() {
    switch (_type) {
        case Type::STRING: delete _field.strVal; break;
        case Type::VECTOR: delete _field.vectorVal; break;
        case Type::MAP: delete _field.mapVal; break;
        case Type::INT_KEY_MAP: delete _field.intKeyMapVal; break;
        default: break;
    }
    // Field and tag are both put back, so a second clear() finds nothing to delete.
    _field = Field{};
    _type = Type::NONE;
}

// When the type already matches, the contents stay as they are and the existing allocation is
// reused, so callers that want a new value must overwrite it afterwards.
void Value::reset(Type type) {
    if (_type == type) return;
    clear();
    switch (type) {
        case Type::STRING: _field.strVal = new std::string(); break;
        case Type::VECTOR: _field.vectorVal = new ValueVector(); break;
        case Type::MAP: _field.mapVal = new ValueMap(); break;
        case Type::INT_KEY_MAP: _field.intKeyMapVal = new ValueMapIntKey(); break;
        default: break;
    }
    // Set last: if an allocation above throws, the value is still a consistent NONE rather than a
    // container tag without its object.
    _type = type;
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // The owning types go to the by-value overloads below. Their parameter is a full copy made
    // before reset() runs, so assigning a vector's own element to that vector still works.
    switch (other._type) {
        case Type::STRING: return *this = *other._field.strVal;
        case Type::VECTOR: return *this = *other._field.vectorVal;
        case Type::MAP: return *this = *other._field.mapVal;
        case Type::INT_KEY_MAP: return *this = *other._field.intKeyMapVal;
        // Scalars and NONE have no heap object, so copying the field is a complete copy. For a
        // pointer type it would leave two owners deleting the same object.
        default: {
            // Read before clearing: `other` may live inside this value.
            Field field = other._field;
            Type type = other._type;
            clear();
            _field = field;
            _type = type;
            return *this;
        }
    }
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // Take `other`'s contents before clearing: it may live inside this value.
    Field field = other._field;
    Type type = other._type;
    // The source becomes NONE, so its own clear() cannot delete the object whose ownership has
    // just moved here.
    other._field = Field{};
    other._type = Type::NONE;
    clear();
    _field = field;
    _type = type;
    return *this;
}

// The scalar overloads all work this way: reset() frees any old string or container and sets the
// tag, then the matching member is written.
Value& Value::operator=(unsigned char v) {
    reset(Type::BYTE);
    _field.byteVal = v;
    return *this;
}

Value& Value::operator=(int v) {
    reset(Type::INTEGER);
    _field.intVal = v;
    return *this;
}

Value& Value::operator=(unsigned int v) {
    reset(Type::UNSIGNED);
    _field.unsignedVal = v;
    return *this;
}

Value& Value::operator=(float v) {
    reset(Type::FLOAT);
    _field.floatVal = v;
    return *this;
}

Value& Value::operator=(double v) {
    reset(Type::DOUBLE);
    _field.doubleVal = v;
    return *this;
}

Value& Value::operator=(bool v) {
    reset(Type::BOOLEAN);
    _field.boolVal = v;
    return *this;
}

// Null is stored as a STRING, not as NONE. Without this overload a char pointer would convert to
// bool, which C++ prefers over constructing a std::string.
Value& Value::operator=(const char* v) { return *this = std::string(v ? v : ""); }

Value& Value::operator=(std::string v) {
    reset(Type::STRING);
    *_field.strVal = std::move(v);
    return *this;
}

Value& Value::operator=(ValueVector v) {
    reset(Type::VECTOR);
    *_field.vectorVal = std::move(v);
    return *this;
}

Value& Value::operator=(ValueMap v) {
    reset(Type::MAP);
    *_field.mapVal = std::move(v);
    return *this;
}

Value& Value::operator=(ValueMapIntKey v) {
    reset(Type::INT_KEY_MAP);
    *_field.intKeyMapVal = std::move(v);
    return *this;
}

// Types must match before contents are compared, so INTEGER 1 differs from DOUBLE 1.0. Containers
// compare element by element through this same operator, and floating-point values compare
// exactly.
bool Value::operator==(const Value& other) const {
    if (this == &other) return true;
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::BYTE: return _field.byteVal == other._field.byteVal;
        case Type::INTEGER: return _field.intVal == other._field.intVal;
        case Type::UNSIGNED: return _field.unsignedVal == other._field.unsignedVal;
        case Type::FLOAT: return _field.floatVal == other._field.floatVal;
        case Type::DOUBLE: return _field.doubleVal == other._field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal == other._field.boolVal;
        case Type::STRING: return *_field.strVal == *other._field.strVal;
        case Type::VECTOR: return *_field.vectorVal == *other._field.vectorVal;
        case Type::MAP: return *_field.mapVal == *other._field.mapVal;
        case Type::INT_KEY_MAP: return *_field.intKeyMapVal == *other._field.intKeyMapVal;
    }
    return false;
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        case Type::UNSIGNED: return _field.unsignedVal;
        case Type::FLOAT: return _field.floatVal;
        case Type::DOUBLE: return _field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
        // atof reads the leading number and ignores the rest: "1.5x" gives 1.5, and text with no
        // number gives 0.
        case Type::STRING: return std::atof(_field.strVal->c_str());
        default: return 0.0;
    }
}

float Value::asFloat() const {
    if (_type == Type::FLOAT) return _field.floatVal;
    return static_cast<float>(asDouble());
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2; the truncated number has to fit
// in an int. NONE and containers give 0.
int Value::asInt() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        case Type::UNSIGNED: return static_cast<int>(_field.unsignedVal);
        case Type::FLOAT: return static_cast<int>(_field.floatVal);
        case Type::DOUBLE: return static_cast<int>(_field.doubleVal);
        case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
        case Type::STRING: return std::atoi(_field.strVal->c_str());
        default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (_type) {
        case Type::UNSIGNED: return _field.unsignedVal;
        // Parsed as unsigned rather than through asInt(), so "3000000000", which is too large for
        // a 32-bit int, keeps its value.
        case Type::STRING: return static_cast<unsigned int>(std::strtoul(_field.strVal->c_str(), nullptr, 10));
        case Type::FLOAT: return static_cast<unsigned int>(_field.floatVal);
        case Type::DOUBLE: return static_cast<unsigned int>(_field.doubleVal);
        default: return static_cast<unsigned int>(asInt());
    }
}

// Keeps only the low eight bits: 300 becomes 44.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }

bool Value::asBool() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal != 0;
        case Type::INTEGER: return _field.intVal != 0;
        case Type::UNSIGNED: return _field.unsignedVal != 0;
        case Type::FLOAT: return _field.floatVal != 0.0f;
        case Type::DOUBLE: return _field.doubleVal != 0.0;
        case Type::BOOLEAN: return _field.boolVal;
        // Only these two exact spellings are false; "False" and "0.0" count as true.
        case Type::STRING: return !(*_field.strVal == "0" || *_field.strVal == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    // Strings, the common case, without building a stream.
    if (_type == Type::STRING) return *_field.strVal;
    std::ostringstream text;
    switch (_type) {
        // Without the cast the stream would print the byte as a character: 65 would come out as
        // "A" instead of "65".
        case Type::BYTE: text << static_cast<int>(_field.byteVal); break;
        case Type::INTEGER: text << _field.intVal; break;
        case Type::UNSIGNED: text << _field.unsignedVal; break;
        // Fixed notation keeps trailing zeros, so 0.5f reads "0.5000000".
        case Type::FLOAT: text << std::fixed << std::setprecision(7) << _field.floatVal; break;
        case Type::DOUBLE: text << std::fixed << std::setprecision(16) << _field.doubleVal; break;
        case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
        default: break;
    }
    return text.str();
}

// A value of another type loses its contents and becomes an empty vector, even if the caller only
// meant to read. The reference lasts until the value changes type or is destroyed.
ValueVector& Value::asValueVector() {
    reset(Type::VECTOR);
    return *_field.vectorVal;
}

const ValueVector& Value::asValueVector() const {
    // One shared empty vector serves every mismatch, so the const overload can return a reference
    // without altering the value.
    static const ValueVector empty;
    return _type == Type::VECTOR ? *_field.vectorVal : empty;
}

ValueMap& Value::asValueMap() {
    reset(Type::MAP);
    return *_field.mapVal;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return _type == Type::MAP ? *_field.mapVal : empty;
}

ValueMapIntKey& Value::asIntKeyMap() {
    reset(Type::INT_KEY_MAP);
    return *_field.intKeyMapVal;
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    static const ValueMapIntKey empty;
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : empty;
}

static void describe(const Value& value, std::ostringstream& out, int depth);

static void indent(std::ostringstream& out, int depth) {
    for (int i = 0; i < depth; ++i) out << '\t';
}

// The caller has already indented the opening line; this indents only the children and the closing
// bracket, and ends with a newline. A vector of 1 and null at depth 0 gives "[", then "1" and
// "null" behind one tab each, then "]". Taking the value as const selects the accessors that do
// not convert it.
static void describe(const Value& value, std::ostringstream& out, int depth) {
    switch (value.getType()) {
        case Value::Type::NONE: out << "null\n"; break;
        case Value::Type::VECTOR:
            out << "[\n";
            for (const Value& item : value.asValueVector()) {
                indent(out, depth + 1);
                describe(item, out, depth + 1);
            }
            indent(out, depth);
            out << "]\n";
            break;
        case Value::Type::MAP:
            out << "{\n";
            // Entries appear in the map's own iteration order; nothing is sorted here.
            for (const auto& [key, item] : value.asValueMap()) {
                indent(out, depth + 1);
                out << key << ": ";
                describe(item, out, depth + 1);
            }
            indent(out, depth);
            out << "}\n";
            break;
        case Value::Type::INT_KEY_MAP:
            out << "{\n";
            for (const auto& [key, item] : value.asIntKeyMap()) {
                indent(out, depth + 1);
                out << key << ": ";
                describe(item, out, depth + 1);
            }
            indent(out, depth);
            out << "}\n";
            break;
        default: out << value.asString() << '\n'; break;
    }
}

std::string Value::getDescription() const {
    std::ostringstream out;
    describe(*this, out, 0);
    return out.str();
}

} // namespace cocos2d

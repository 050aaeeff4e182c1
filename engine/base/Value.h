#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// The engine's variant: nothing, a scalar, a string, or a container of
// values. Containers are held by value (deep copies).
class Value {
public:
    enum class Type { NONE, BYTE, INTEGER, UNSIGNED, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    static const Value Null;

    Value() = default;
    explicit Value(unsigned char v) { *this = v; }
    explicit Value(int v) { *this = v; }
    explicit Value(unsigned int v) { *this = v; }
    explicit Value(float v) { *this = v; }
    explicit Value(double v) { *this = v; }
    explicit Value(bool v) { *this = v; }
    explicit Value(const char* v) { *this = v; }
    explicit Value(const std::string& v) { *this = v; }
    explicit Value(std::string&& v) { *this = std::move(v); }
    explicit Value(const ValueVector& v) { *this = v; }
    explicit Value(ValueVector&& v) { *this = std::move(v); }
    explicit Value(const ValueMap& v) { *this = v; }
    explicit Value(ValueMap&& v) { *this = std::move(v); }
    explicit Value(const ValueMapIntKey& v) { *this = v; }
    explicit Value(ValueMapIntKey&& v) { *this = std::move(v); }
    Value(const Value& other) { *this = other; }
    Value(Value&& other) noexcept { *this = std::move(other); }
    ~Value() { clear(); }

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(unsigned int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    // Containers and strings are taken by value: `v` may live inside this
    // value, which the assignment clears.
    Value& operator=(std::string v);
    Value& operator=(ValueVector v);
    Value& operator=(ValueMap v);
    Value& operator=(ValueMapIntKey v);

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Scalars convert between each other; strings are parsed (text that is
    // no number gives 0; "false" and "0" are the false booleans); anything
    // else gives 0, false or "".
    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // The container; the const forms give an empty one for any other type,
    // the others first make this value an empty container of that kind.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return _type == Type::NONE; }
    Type getType() const { return _type; }
    std::string getDescription() const;

    // Back to NONE.
    void clear();

private:
    void reset(Type type);

    union Field {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    };

    Field _field{};
    Type _type = Type::NONE;
};

// The value under `key`, or Value::Null when the map has none.
inline const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? Value::Null : found->second;
}

} // namespace cocos2d

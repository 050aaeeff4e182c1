#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cocos2d {

class Mat4;
class Quaternion;
class Vec2;
class Vec3;
class Vec4;

// A tree of named properties read from a text file. Not reference counted.
//
// The text, in UTF-8:
//
//   // a comment, to the end of the line
//   material rock {              namespace "material", id "rock"
//       $tint = 1, 0.5, 0.5      a variable of this namespace
//       colour = ${tint}         a property read through that variable
//       count = 3                a property: name, '=', value to the line's end
//       technique {              a nested namespace without an id
//           ...
//       }
//   }
//
// Names, ids and values are trimmed of blanks; a value may hold blanks and
// commas. Namespaces nest at most 512 deep. The object a file gives is the
// root: namespace "", id "", holding the file's top-level properties and
// namespaces in file order. A value written "${name}" reads as the variable
// `name` of its namespace or the nearest enclosing one; one that none sets
// reads as missing.
class Properties {
public:
    // What a property's value reads as.
    enum class Type { NONE, STRING, NUMBER, VECTOR2, VECTOR3, VECTOR4, MATRIX };

    // The tree of the file at `url` (found through FileUtils); null when the
    // file cannot be read or does not parse (one log line says where). The
    // engine keeps every tree it reads until the process ends; callers never
    // delete one.
    static Properties* createNonRefCounted(const std::string& url);
    // The same, owned by the caller: for the engine's readers of files in
    // this format.
    static std::unique_ptr<Properties> read(const std::string& url);

    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;
    ~Properties();

    // The namespace's name and id ("" for none).
    const char* getNamespace() const { return _namespace.c_str(); }
    const char* getId() const { return _id.c_str(); }

    // The nested namespace whose id is `id` (with `searchNames`, or whose
    // name is), searching depth first when `recurse`: the first in file
    // order; null for none.
    Properties* getNamespace(const char* id, bool searchNames = false, bool recurse = true) const;

    // Iteration in file order: the next property's name (null after the
    // last), the next nested namespace (null after the last); rewind starts
    // both again.
    const char* getNextProperty();
    Properties* getNextNamespace();
    void rewind();

    // Whether the namespace holds a property of that name.
    bool exists(const char* name) const;
    // The value's kind; a null name asks about the property iteration is on.
    Type getType(const char* name = nullptr) const;

    // A property's value (a null name: the one iteration is on; of two of
    // one name, the first); `defaultValue` when it is missing.
    const char* getString(const char* name = nullptr, const char* defaultValue = nullptr) const;
    // Sets an existing property or adds one at the end (a null name: the one
    // iteration is on, false when there is none).
    bool setString(const char* name, const char* value);
    // "true" and "false"; anything else reads as `defaultValue`.
    bool getBool(const char* name = nullptr, bool defaultValue = false) const;
    // Numbers: 0 for a missing value or one that is not a number.
    int getInt(const char* name = nullptr) const;
    float getFloat(const char* name = nullptr) const;
    long getLong(const char* name = nullptr) const;

    // The value as the full path of a file that exists (found through
    // FileUtils); false, leaving `path` alone, otherwise.
    bool getPath(const char* name, std::string* path) const;

    // Parsed values: true when the property parses; otherwise `out` holds
    // zeros (the identity for a matrix) and the result is false. A null `out`
    // parses without keeping the value.
    bool getMat4(const char* name, Mat4* out) const;
    bool getVec2(const char* name, Vec2* out) const;
    bool getVec3(const char* name, Vec3* out) const;
    bool getVec4(const char* name, Vec4* out) const;
    // "x, y, z, angle in degrees".
    bool getQuaternionFromAxisAngle(const char* name, Quaternion* out) const;
    // "#rrggbb" (alpha 1) or "#rrggbbaa" for four components, "#rrggbb" for three.
    bool getColor(const char* name, Vec3* out) const;
    bool getColor(const char* name, Vec4* out) const;

    // The same rules for a text.
    static bool parseVec2(const char* str, Vec2* out);
    static bool parseVec3(const char* str, Vec3* out);
    static bool parseVec4(const char* str, Vec4* out);
    static bool parseAxisAngle(const char* str, Quaternion* out);
    static bool parseColor(const char* str, Vec3* out);
    static bool parseColor(const char* str, Vec4* out);

    // Variables: set here, read here or in an enclosing namespace;
    // `defaultValue` when none sets it.
    const char* getVariable(const char* name, const char* defaultValue = nullptr) const;
    void setVariable(const char* name, const char* value);

private:
    struct Property {
        std::string name;
        std::string value;
    };
    // Namespaces by id and by name, in file order (depth first), for the
    // whole tree: the root owns it.
    struct TreeIndex;
    using ChildIndex = std::unordered_map<std::string_view, Properties*>;
    class Reader;

    Properties();

    // The property of that name (null name: the one iteration is on).
    const Property* find(const char* name) const;
    // The value after variables are resolved; null when missing.
    const char* valueOf(const char* name) const;
    Properties* search(const std::string& id, bool searchNames, bool recurse) const;
    // The first namespace inside this one, in file order, of that id (or
    // name).
    Properties* firstInside(const std::string& key, bool byName) const;
    void addProperty(std::string name, std::string value);
    void addNamespace(std::unique_ptr<Properties> child);

    std::string _namespace;
    std::string _id;
    std::vector<Property> _properties;
    // The first property of each name.
    std::unordered_map<std::string, std::size_t> _propertyIndex;
    std::vector<std::unique_ptr<Properties>> _namespaces;
    // The first nested namespace of each id, and of each name.
    ChildIndex _childById;
    ChildIndex _childByName;
    std::map<std::string, std::string> _variables;
    Properties* _parent = nullptr;
    // This namespace's place in the tree's file order (the root's is 0) and
    // the last place inside it.
    std::size_t _order = 0;
    std::size_t _lastInside = 0;
    std::unique_ptr<TreeIndex> _ownTree;
    const TreeIndex* _tree = nullptr;
    // The next property and namespace iteration gives, and the property it
    // is on (kNone before the first and after the last).
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t _nextProperty = 0;
    std::size_t _currentProperty = kNone;
    std::size_t _nextNamespace = 0;
};

} // namespace cocos2d

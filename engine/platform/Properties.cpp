/*
 * Reads a line-based text of nested namespaces, properties and variables into a tree of Properties
 * nodes, and converts property text to numbers, vectors or colours on request. The nested Reader
 * builds the tree in one pass and numbers the namespaces in file order. The root owns an index of
 * them by id and name, which lets a recursive search test a range of numbers instead of walking
 * the tree. Values stay text: the typed getters go through valueOf(), which finds the property and
 * resolves a variable reference, and then parse. Each node also keeps a cursor for stepping
 * through its properties and namespaces.
 */
#include "platform/Properties.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/Console.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

std::string trimmed(const std::string& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

// The whole text as one number; false for anything else.
bool readNumber(const std::string& text, double* out) {
    std::string t = trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtod sets errno but does not clear it, so an old ERANGE would otherwise spoil this result.
    errno = 0;
    double d = std::strtod(t.c_str(), &end);
    // Refuses leftover characters, as in "12px", numbers outside the range of a double, and the
    // "inf" and "nan" that strtod accepts.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

// How many comma-separated numbers the text is (0 when any piece is not a
// number); the first `cap` of them go to `out`.
std::size_t readNumbers(const char* text, float* out, std::size_t cap) {
    if (!text) return 0;
    std::string s(text);
    std::size_t count = 0, start = 0;
    for (;;) {
        std::size_t comma = s.find(',', start);
        double d;
        // An empty piece is no number, so "1,2," gives 0 and not 2. Values stored before the bad
        // piece stay in `out`, so callers must go by the count.
        if (!readNumber(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start), &d))
            return 0;
        // Counting goes on past `cap`, so a caller wanting 3 numbers can tell 4 from 3, and
        // getType() can count with no buffer at all.
        if (count < cap) out[count] = static_cast<float>(d);
        ++count;
        if (comma == std::string::npos) return count;
        start = comma + 1;
    }
}

// "#rrggbb" or "#rrggbbaa" into components 0..1; the number of components.
int readColor(const char* text, float* out) {
    if (!text || text[0] != '#') return 0;
    std::size_t digits = std::strlen(text + 1);
    if (digits != 6 && digits != 8) return 0;
    for (std::size_t i = 1; i <= digits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return 0;
    // `out` needs room for four floats. "#ff8000" gives three components: ff is 255 and becomes 1,
    // 80 is 128 and becomes about 0.502, and 00 becomes 0.
    int components = static_cast<int>(digits / 2);
    for (int c = 0; c < components; ++c) {
        char pair[3] = {text[1 + 2 * c], text[2 + 2 * c], 0};
        out[c] = static_cast<float>(std::strtol(pair, nullptr, 16)) / 255.0f;
    }
    return components;
}

// V must hold `count` floats in a row starting at `x`, and `count` must be at most 4. Too many
// numbers fail like too few. A failed parse may have stored some values already, so they are
// wiped: "1,2,x" gives zeros.
template <class V>
bool parseInto(const char* text, V* out, std::size_t count) {
    float values[4] = {};
    bool ok = readNumbers(text, values, count) == count;
    if (!ok) std::fill(values, values + 4, 0.0f);
    if (out) std::memcpy(&out->x, values, count * sizeof(float));
    return ok;
}

// Every tree read by createNonRefCounted, freed when the process ends.
std::vector<std::unique_ptr<Properties>>& readTrees() {
    static std::vector<std::unique_ptr<Properties>> trees;
    return trees;
}

} // namespace

// Finds the namespaces of a whole tree by id or name. Entries point to nodes without owning them,
// as each node belongs to its parent's `_namespaces`. The root is in neither list.
struct Properties::TreeIndex {
    struct Entry {
        std::size_t order;
        Properties* at;
    };
    // Each list in file order.
    std::unordered_map<std::string, std::vector<Entry>> byId;
    std::unordered_map<std::string, std::vector<Entry>> byName;
};

Properties::Properties() = default;

// Namespaces nest at most this deep: what walks a tree (its destructor,
// getNamespace's search, the material reader) goes one native frame a level.
constexpr int kMaxNamespaceDepth = 512;

// Builds a tree from text, line by line.
class Properties::Reader {
public:
    Reader(const std::string& text, const std::string& origin) : _text(text), _origin(origin) {}

    bool read(Properties* root) {
        root->_ownTree = std::make_unique<TreeIndex>();
        root->_tree = root->_ownTree.get();
        std::size_t order = 0;
        Properties* current = root;
        std::size_t lineStart = 0;
        while (lineStart <= _text.size()) {
            ++_line;
            std::size_t lineEnd = _text.find('\n', lineStart);
            if (lineEnd == std::string::npos) lineEnd = _text.size();
            std::string line = _text.substr(lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 1;
            std::size_t comment = line.find("//");
            // Done before the line is taken apart, so two slashes cut off the rest of a value as
            // well.
            if (comment != std::string::npos) line.erase(comment);
            line = trimmed(line);
            if (line.empty()) continue;
            std::size_t equals = line.find('=');
            // Tested before the braces, so "a = {" is a property whose value is a brace and not
            // the start of a namespace.
            if (equals != std::string::npos) {
                std::string name = trimmed(line.substr(0, equals));
                std::string value = trimmed(line.substr(equals + 1));
                if (name.empty()) return fail("a property without a name");
                if (name[0] == '$') {
                    if (name.size() == 1) return fail("a variable without a name");
                    current->_variables[name.substr(1)] = value;
                } else {
                    current->addProperty(std::move(name), std::move(value));
                }
            } else if (line == "}") {
                if (current == root) return fail("'}' without a namespace");
                // `order` is now the number of the last namespace made inside this one, or its own
                // number when it holds none. Together with `_order` this gives the range that
                // firstInside() tests.
                current->_lastInside = order;
                current = current->_parent;
                --_depth;
            } else if (line.back() == '{') {
                std::string head = trimmed(line.substr(0, line.size() - 1));
                std::size_t blank = head.find_first_of(" \t");
                std::string name = head.substr(0, blank);
                std::string id = blank == std::string::npos ? "" : trimmed(head.substr(blank));
                if (name.empty()) return fail("a namespace without a name");
                if (id.find_first_of(" \t") != std::string::npos) return fail("a namespace with two ids");
                if (++_depth > kMaxNamespaceDepth) return fail("namespaces nest deeper than 512");
                std::unique_ptr<Properties> child(new Properties());
                child->_namespace = name;
                child->_id = id;
                child->_parent = current;
                // Made in file order: each list of the tree's index stays in it.
                child->_order = ++order;
                child->_tree = root->_tree;
                root->_ownTree->byId[child->_id].push_back({order, child.get()});
                root->_ownTree->byName[child->_namespace].push_back({order, child.get()});
                current->addNamespace(std::move(child));
                // `child` is empty after the move, so the node is fetched from its parent's list.
                current = current->_namespaces.back().get();
            } else {
                return fail("neither a property nor a namespace");
            }
        }
        if (current != root) return fail("a namespace is not closed");
        root->_lastInside = order;
        return true;
    }

private:
    bool fail(const char* what) const {
        log("Properties: %s, line %d: %s", _origin.c_str(), _line, what);
        return false;
    }

    const std::string& _text;
    const std::string& _origin;
    int _line = 0;
    int _depth = 0;
};

// Each call reads the file anew and keeps another tree, even for a path read before. The tree
// stays owned here, so the caller must not delete it.
Properties* Properties::createNonRefCounted(const std::string& url) {
    std::unique_ptr<Properties> tree = read(url);
    if (!tree) return nullptr;
    readTrees().push_back(std::move(tree));
    return readTrees().back().get();
}

std::unique_ptr<Properties> Properties::read(const std::string& url) {
    FileUtils* files = FileUtils::getInstance();
    if (url.empty() || !files->isFileExist(url)) {
        log("Properties: cannot read \"%s\"", url.c_str());
        return nullptr;
    }
    std::unique_ptr<Properties> root(new Properties());
    // Reader only refers to the text, which is a temporary that lasts until the end of this full
    // expression, long enough for read() to finish.
    if (!Reader(files->getStringFromFile(url), url).read(root.get())) return nullptr;
    return root;
}

// Defined here because destroying `_ownTree` needs the complete TreeIndex type.
Properties::~Properties() = default;

Properties* Properties::getNamespace(const char* id, bool searchNames, bool recurse) const {
    return id ? search(id, searchNames, recurse) : nullptr;
}

// The namespaces inside this one have numbers above `_order` and up to `_lastInside`, so a binary
// search in the sorted list replaces a walk. Say a is 1 and holds b, 2, and c, 3, and d, 4,
// follows it. From a, the range is 2 to 3: looking for c finds 3, while looking for d finds 4,
// which is past the end, and gives null.
Properties* Properties::firstInside(const std::string& key, bool byName) const {
    if (!_tree) return nullptr;
    const auto& index = byName ? _tree->byName : _tree->byId;
    auto list = index.find(key);
    if (list == index.end()) return nullptr;
    auto next = std::upper_bound(list->second.begin(), list->second.end(), _order,
                                 [](std::size_t order, const TreeIndex::Entry& e) { return order < e.order; });
    return next != list->second.end() && next->order <= _lastInside ? next->at : nullptr;
}

// Depth first, a namespace before what it holds: the first in file order.
Properties* Properties::search(const std::string& id, bool searchNames, bool recurse) const {
    Properties* byId = nullptr;
    Properties* byName = nullptr;
    if (recurse) {
        byId = firstInside(id, false);
        if (searchNames) byName = firstInside(id, true);
    } else {
        // Looks at direct children only; where several share an id or a name, these maps hold the
        // first.
        auto found = _childById.find(id);
        if (found != _childById.end()) byId = found->second;
        if (searchNames) {
            found = _childByName.find(id);
            if (found != _childByName.end()) byName = found->second;
        }
    }
    if (!byId || !byName) return byId ? byId : byName;
    return byId->_order < byName->_order ? byId : byName;
}

// The index holds positions, since pointers would break when the vector grows. try_emplace keeps
// the first entry of a name, so a later duplicate is not found by name but still turns up in
// getNextProperty(). The key comes from the stored entry because `name` has been moved from.
void Properties::addProperty(std::string name, std::string value) {
    _properties.push_back({std::move(name), std::move(value)});
    _propertyIndex.try_emplace(_properties.back().name, _properties.size() - 1);
}

void Properties::addNamespace(std::unique_ptr<Properties> child) {
    _childById.try_emplace(child->_id, child.get());
    _childByName.try_emplace(child->_namespace, child.get());
    _namespaces.push_back(std::move(child));
}

// The property returned becomes the current one, which the getters use when given a null name. At
// the end the current property is cleared.
const char* Properties::getNextProperty() {
    if (_nextProperty >= _properties.size()) {
        _currentProperty = kNone;
        return nullptr;
    }
    _currentProperty = _nextProperty++;
    return _properties[_currentProperty].name.c_str();
}

Properties* Properties::getNextNamespace() {
    if (_nextNamespace >= _namespaces.size()) return nullptr;
    return _namespaces[_nextNamespace++].get();
}

void Properties::rewind() {
    _nextProperty = 0;
    _currentProperty = kNone;
    _nextNamespace = 0;
}

const Properties::Property* Properties::find(const char* name) const {
    if (!name) return _currentProperty == kNone ? nullptr : &_properties[_currentProperty];
    auto found = _propertyIndex.find(name);
    return found == _propertyIndex.end() ? nullptr : &_properties[found->second];
}

const char* Properties::valueOf(const char* name) const {
    const Property* p = find(name);
    if (!p) return nullptr;
    const std::string& v = p->value;
    // Only a value that is wholly a reference is replaced: "${speed}" has 8 characters, and the 5
    // from position 2 give "speed". "${}" is too short and stays plain text. The variable's own
    // text is not resolved any further.
    if (v.size() > 3 && v.compare(0, 2, "${") == 0 && v.back() == '}')
        return getVariable(v.substr(2, v.size() - 3).c_str());
    return v.c_str();
}

bool Properties::exists(const char* name) const {
    return name && find(name);
}

Properties::Type Properties::getType(const char* name) const {
    const char* value = valueOf(name);
    if (!value) return Type::NONE;
    // Goes by the count of numbers alone: "1,2,3" is a VECTOR3, while five numbers, a colour or
    // "true" count as a STRING.
    switch (readNumbers(value, nullptr, 0)) {
        case 1: return Type::NUMBER;
        case 2: return Type::VECTOR2;
        case 3: return Type::VECTOR3;
        case 4: return Type::VECTOR4;
        case 16: return Type::MATRIX;
        default: return Type::STRING;
    }
}

const char* Properties::getString(const char* name, const char* defaultValue) const {
    const char* value = valueOf(name);
    return value ? value : defaultValue;
}

// A null name sets the current property, and an unknown name adds a property to this namespace.
// Pointers got earlier from getString() may no longer be valid afterwards.
bool Properties::setString(const char* name, const char* value) {
    if (!value) return false;
    if (!name) {
        if (_currentProperty == kNone) return false;
        _properties[_currentProperty].value = value;
        return true;
    }
    if (auto found = _propertyIndex.find(name); found != _propertyIndex.end()) {
        _properties[found->second].value = value;
        return true;
    }
    addProperty(name, value);
    return true;
}

bool Properties::getBool(const char* name, bool defaultValue) const {
    const char* value = valueOf(name);
    if (!value) return defaultValue;
    if (std::strcmp(value, "true") == 0) return true;
    if (std::strcmp(value, "false") == 0) return false;
    // The match is exact, so "True" or "1" ends up here.
    return defaultValue;
}

int Properties::getInt(const char* name) const {
    const char* value = valueOf(name);
    double d;
    // The range is tested before the cast, since casting a double that does not fit an int is
    // undefined. Fractions are cut off: "3.9" gives 3 and "-3.9" gives -3.
    if (!value || !readNumber(value, &d) || d < -2147483648.0 || d > 2147483647.0) return 0;
    return static_cast<int>(d);
}

float Properties::getFloat(const char* name) const {
    const char* value = valueOf(name);
    double d;
    return value && readNumber(value, &d) ? static_cast<float>(d) : 0.0f;
}

long Properties::getLong(const char* name) const {
    const char* value = valueOf(name);
    double d;
    if (!value || !readNumber(value, &d) || d < -9.2e18 || d > 9.2e18) return 0;
    return static_cast<long>(d);
}

bool Properties::getPath(const char* name, std::string* path) const {
    const char* value = valueOf(name);
    FileUtils* files = FileUtils::getInstance();
    if (!value || !path || !*value || !files->isFileExist(value)) return false;
    *path = files->fullPathForFilename(value);
    return true;
}

bool Properties::getMat4(const char* name, Mat4* out) const {
    float values[16];
    // `values` is used only when exactly 16 numbers were read, so it needs no starting value. A
    // failure gives the identity matrix, not zeros as for vectors.
    bool ok = readNumbers(valueOf(name), values, 16) == 16;
    if (out) *out = ok ? Mat4(values) : Mat4::IDENTITY;
    return ok;
}

bool Properties::getVec2(const char* name, Vec2* out) const { return parseVec2(valueOf(name), out); }
bool Properties::getVec3(const char* name, Vec3* out) const { return parseVec3(valueOf(name), out); }
bool Properties::getVec4(const char* name, Vec4* out) const { return parseVec4(valueOf(name), out); }
bool Properties::getQuaternionFromAxisAngle(const char* name, Quaternion* out) const {
    return parseAxisAngle(valueOf(name), out);
}
bool Properties::getColor(const char* name, Vec3* out) const { return parseColor(valueOf(name), out); }
bool Properties::getColor(const char* name, Vec4* out) const { return parseColor(valueOf(name), out); }

bool Properties::parseVec2(const char* str, Vec2* out) { return parseInto(str, out, 2); }
bool Properties::parseVec3(const char* str, Vec3* out) { return parseInto(str, out, 3); }
bool Properties::parseVec4(const char* str, Vec4* out) { return parseInto(str, out, 4); }

bool Properties::parseAxisAngle(const char* str, Quaternion* out) {
    float v[4];
    // The text is an axis and an angle in degrees: "0,1,0,90" turns about y by 90 * pi / 180,
    // about 1.571 radians. A zero axis has no direction and is refused. `v` is looked at only once
    // the count is known to be 4.
    bool ok = readNumbers(str, v, 4) == 4 && (v[0] != 0 || v[1] != 0 || v[2] != 0);
    if (out) {
        if (ok)
            Quaternion::createFromAxisAngle(Vec3(v[0], v[1], v[2]), v[3] * static_cast<float>(M_PI) / 180.0f, out);
        else
            out->set(0, 0, 0, 0);
    }
    return ok;
}

bool Properties::parseColor(const char* str, Vec3* out) {
    // Four floats, because readColor() fills all four for an eight-digit colour, which is then
    // refused here.
    float c[4] = {};
    bool ok = readColor(str, c) == 3;
    if (out) *out = ok ? Vec3(c[0], c[1], c[2]) : Vec3();
    return ok;
}

bool Properties::parseColor(const char* str, Vec4* out) {
    // Alpha starts at 1, so a six-digit colour, which leaves it untouched, comes out opaque.
    float c[4] = {0, 0, 0, 1};
    int components = readColor(str, c);
    if (out) *out = components ? Vec4(c[0], c[1], c[2], c[3]) : Vec4();
    return components != 0;
}

const char* Properties::getVariable(const char* name, const char* defaultValue) const {
    if (!name) return defaultValue;
    // Goes from this namespace outwards, so an inner variable hides an outer one of the same name.
    for (const Properties* p = this; p; p = p->_parent) {
        auto found = p->_variables.find(name);
        if (found != p->_variables.end()) return found->second.c_str();
    }
    return defaultValue;
}

void Properties::setVariable(const char* name, const char* value) {
    if (!name || !*name) return;
    // Sets the variable in this namespace only; one of the same name further out keeps its value.
    _variables[name] = value ? value : "";
}

} // namespace cocos2d

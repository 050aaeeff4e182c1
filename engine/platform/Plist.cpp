/*
 * Turns the text of an XML property list into a tree of engine values, and such a tree back into
 * text. Going in, SAXParser reports elements and text to Reader, which keeps unfinished containers
 * on a stack and gives up its root only when nothing failed. Going out, Writer walks the values
 * recursively, appending to a string that writeDocument() hands over only when the whole walk
 * succeeded. Trouble is reported by the result alone: a null or empty value when reading, false
 * when writing.
 */
#include "platform/Plist.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/UTF8.h"
#include "platform/SAXParser.h"

namespace cocos2d::plist {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The whole of `text` as a number of type T, a leading '+' allowed.
template <class T>
bool parseNumber(std::string_view text, T* out) {
    // from_chars takes a minus sign but no plus, so the plus is removed here. Without the test
    // that follows, "+-5" would lose its plus and pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    // Both tests are needed: from_chars stops without an error at the first character it cannot
    // use, so "12px" would otherwise read as 12.
    return ec == std::errc() && end == text.data() + text.size();
}

// Tries the text as a 64-bit integer first and then as a real, so the result's type depends on the
// number. "42" gives an int, "3000000000" is above INT_MAX and gives a double, and "3.7" fails as
// an integer because characters are left over, then gives the double 3.7.
Value integerValue(std::string_view text) {
    text = trimmed(text);
    long long n;
    if (parseNumber(text, &n)) {
        if (n >= INT_MIN && n <= INT_MAX) return Value(static_cast<int>(n));
        return Value(static_cast<double>(n));
    }
    double d;
    if (parseNumber(text, &d)) return Value(d);  // out of 64-bit range, or written as a real
    return Value(0);
}

Value realValue(std::string_view text) {
    double d;
    return Value(parseNumber(trimmed(text), &d) ? d : 0.0);
}

// Builds the document's value from the parser's events. Containers being
// filled wait on a stack and join their parent when they end.
class Reader : public SAXDelegator {
public:
    Value take() { return _failed || !_done ? Value() : std::move(_root); }

    void startElement(const char* name, const char**) override {
        if (_failed) return;
        if (_scalar != Scalar::None) return fail();  // markup inside a value
        std::string_view n(name);
        if (n == "dict") {
            _stack.push_back({Kind::Dict, Value(ValueMap())});
        } else if (n == "array") {
            _stack.push_back({Kind::Array, Value(ValueVector())});
        } else if (n == "plist") {
            if (!_stack.empty() || _done) return fail();
            // The null Value marks the wrapper as still empty; add() relies on that to refuse a
            // second value.
            _stack.push_back({Kind::Plist, Value()});
        } else if ((_scalar = scalarNamed(n)) != Scalar::None) {
            _text.clear();
        } else {
            fail();
        }
    }

    void endElement(const char*) override {
        if (_failed) return;
        if (_scalar != Scalar::None) {
            Scalar scalar = _scalar;
            _scalar = Scalar::None;
            if (scalar == Scalar::Key) return key();
            return add(scalarValue(scalar));
        }
        // The stack cannot be empty here: each container start that did not fail pushed one frame,
        // and after a failure the method has already returned.
        Frame frame = std::move(_stack.back());
        _stack.pop_back();
        if (frame.hasKey) return fail();  // a key without its value
        if (frame.kind == Kind::Plist) {
            // An empty `plist` leaves a null root here, which a caller cannot tell from a refused
            // document.
            _root = std::move(frame.value);
            _done = true;
            return;
        }
        add(std::move(frame.value));
    }

    void textHandler(const char* text, std::size_t length) override {
        // Appends, since a SAX parser may deliver one element's text in several pieces. Text
        // between elements arrives with no scalar open and is dropped.
        if (_scalar != Scalar::None && !_failed) _text.append(text, length);
    }

private:
    enum class Kind { Dict, Array, Plist };
    enum class Scalar { None, Key, String, Integer, Real, True, False, Date, Data };
    // One open container. For a dict, `key` and `hasKey` hold the key read last until add() pairs
    // it with the value that follows.
    struct Frame {
        Kind kind;
        Value value;
        std::string key;
        bool hasKey = false;
    };

    static Scalar scalarNamed(std::string_view n) {
        static constexpr std::pair<std::string_view, Scalar> names[] = {
            {"key", Scalar::Key},   {"string", Scalar::String}, {"integer", Scalar::Integer},
            {"real", Scalar::Real}, {"true", Scalar::True},     {"false", Scalar::False},
            {"date", Scalar::Date}, {"data", Scalar::Data},
        };
        for (const auto& [name, scalar] : names)
            if (name == n) return scalar;
        return Scalar::None;
    }

    Value scalarValue(Scalar scalar) {
        switch (scalar) {
            case Scalar::String: return Value(std::move(_text));
            case Scalar::Integer: return integerValue(_text);
            case Scalar::Real: return realValue(_text);
            case Scalar::True: return Value(true);
            case Scalar::False: return Value(false);
            case Scalar::Date: return Value(std::string(trimmed(_text)));
            case Scalar::Data: {
                std::string base64 = std::move(_text);
                std::erase_if(base64, isSpace);
                return Value(std::move(base64));
            }
            default: return Value();
        }
    }

    void key() {
        if (_stack.empty() || _stack.back().kind != Kind::Dict || _stack.back().hasKey) return fail();
        _stack.back().key = std::move(_text);
        _stack.back().hasKey = true;
    }

    void add(Value value) {
        if (_stack.empty()) {  // the root element is itself the value
            _root = std::move(value);
            _done = true;
            return;
        }
        Frame& parent = _stack.back();
        switch (parent.kind) {
            case Kind::Dict:
                if (!parent.hasKey) return fail();
                parent.value.asValueMap().insert_or_assign(std::move(parent.key), std::move(value));
                // Cleared so that the next value needs a key of its own, and so that endElement()
                // does not see a key still waiting for its value.
                parent.hasKey = false;
                break;
            case Kind::Array: parent.value.asValueVector().push_back(std::move(value)); break;
            case Kind::Plist:
                if (!parent.value.isNull()) return fail();  // one value only
                parent.value = std::move(value);
                break;
        }
    }

    void fail() { _failed = true; }

    std::vector<Frame> _stack;
    Scalar _scalar = Scalar::None;
    std::string _text;
    Value _root;
    bool _done = false;
    bool _failed = false;
};

// --- writing -------------------------------------------------------------------

// Characters XML allows in a document (its Char production).
bool isXmlChar(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The length of the well-formed UTF-8 character at `p` when XML allows it;
// 0 otherwise.
std::size_t xmlCharLength(const unsigned char* p, std::size_t n) {
    utf8::Step step = utf8::strictStep(reinterpret_cast<const char*>(p), n);
    return step.kind == utf8::Sequence::Whole && isXmlChar(step.codePoint) ? step.length : 0;
}

// Appends one document to a string it does not own. A false result can leave part of a document
// there, which the caller must discard.
class Writer {
public:
    explicit Writer(std::string& out) : _out(out) {}

    bool document(const auto& root) {
        _out +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
        if (!value(root, 1)) return false;
        _out += "</plist>\n";
        return true;
    }

private:
    // `depth` counts the elements around the one being written, `plist`
    // included, as the reader counts them.
    bool value(const Value& v, std::size_t depth) {
        switch (v.getType()) {
            // Writes nothing, so a null inside an array vanishes and later items move up: 1, null,
            // 2 is written as two integers. Maps drop their null entries themselves, or a key
            // would be left without a value.
            case Value::Type::NONE: return true;
            case Value::Type::BYTE:
            case Value::Type::INTEGER: return scalar("integer", std::to_string(v.asInt()), depth);
            case Value::Type::UNSIGNED: return scalar("integer", std::to_string(v.asUnsignedInt()), depth);
            case Value::Type::FLOAT: return scalar("real", number(v.asFloat()), depth);
            case Value::Type::DOUBLE: return scalar("real", number(v.asDouble()), depth);
            case Value::Type::BOOLEAN:
                if (depth >= SAXParser::kMaxDepth) return false;
                indent(depth);
                _out += v.asBool() ? "<true/>\n" : "<false/>\n";
                return true;
            case Value::Type::STRING: return text("string", v.asString(), depth);
            case Value::Type::VECTOR: return value(v.asValueVector(), depth);
            case Value::Type::MAP: return value(v.asValueMap(), depth);
            case Value::Type::INT_KEY_MAP: return value(v.asIntKeyMap(), depth);
        }
        return false;
    }

    bool value(const ValueVector& vector, std::size_t depth) {
        // An element with `depth` elements around it sits at level depth + 1, so equality is
        // already one level too deep. The test also bounds the recursion.
        if (depth >= SAXParser::kMaxDepth) return false;
        open("array", depth);
        for (const Value& v : vector)
            if (!value(v, depth + 1)) return false;
        close("array", depth);
        return true;
    }

    template <class Map>
    bool value(const Map& map, std::size_t depth) {
        if (depth >= SAXParser::kMaxDepth) return false;
        std::vector<std::pair<std::string, const Value*>> entries;
        entries.reserve(map.size());
        for (const auto& [key, v] : map) {
            if (v.isNull()) continue;
            // Integer keys become decimal text, so such a map reads back as a ValueMap with string
            // keys.
            if constexpr (std::is_same_v<typename Map::key_type, int>)
                entries.emplace_back(std::to_string(key), &v);
            else
                entries.emplace_back(key, &v);
        }
        // Makes the text independent of the order in which the map iterates. Keys compare as
        // strings, so "10" comes before "9".
        std::sort(entries.begin(), entries.end());
        open("dict", depth);
        for (const auto& [key, v] : entries)
            if (!text("key", key, depth + 1) || !value(*v, depth + 1)) return false;
        close("dict", depth);
        return true;
    }

    // to_chars gives the shortest text that reads back as the same double, whatever the locale.
    // That is at most 24 characters, so the buffer cannot run out and `ec` needs no test.
    static std::string number(double d) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
        return std::string(buffer, end);
    }
    // Kept apart from the double overload so that 0.1f is written as 0.1; widened to double first,
    // it would come out as 0.10000000149011612.
    static std::string number(float f) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
        return std::string(buffer, end);
    }

    bool scalar(const char* element, const std::string& content, std::size_t depth) {
        if (depth >= SAXParser::kMaxDepth) return false;
        indent(depth);
        _out.append("<").append(element).append(">").append(content).append("</").append(element).append(">\n");
        return true;
    }

    // Markup escaped; a carriage return as a reference, since a reader turns
    // a literal one into a line feed.
    bool text(const char* element, const std::string& content, std::size_t depth) {
        if (depth >= SAXParser::kMaxDepth) return false;
        indent(depth);
        _out.append("<").append(element).append(">");
        const auto* p = reinterpret_cast<const unsigned char*>(content.data());
        std::size_t n = content.size();
        // The four escaped characters are one byte each and reach the `++i` below; the default
        // case advances by a whole character and skips it with `continue`.
        for (std::size_t i = 0; i < n;) {
            switch (p[i]) {
                case '&': _out += "&amp;"; break;
                case '<': _out += "&lt;"; break;
                case '>': _out += "&gt;"; break;
                case '\r': _out += "&#13;"; break;
                default: {
                    std::size_t len = xmlCharLength(p + i, n - i);
                    // Escaping would not help with a control character: XML 1.0 bars a numeric
                    // reference to one just as it bars the character itself.
                    if (!len) return false;
                    _out.append(content, i, len);
                    i += len;
                    continue;
                }
            }
            ++i;
        }
        _out.append("</").append(element).append(">\n");
        return true;
    }

    void open(const char* element, std::size_t depth) {
        indent(depth);
        _out.append("<").append(element).append(">\n");
    }
    void close(const char* element, std::size_t depth) {
        indent(depth);
        _out.append("</").append(element).append(">\n");
    }
    // `depth` must be at least 1, or the unsigned subtraction would wrap around. document() starts
    // at 1, which puts the root value at the left margin.
    void indent(std::size_t depth) { _out.append(depth - 1, '\t'); }

    std::string& _out;
};

template <class Root>
bool writeDocument(const Root& root, std::string* out) {
    std::string text;
    if (!Writer(text).document(root)) return false;
    *out = std::move(text);
    return true;
}

} // namespace

Value read(const char* data, std::size_t size) {
    // Declared before the parser, which is given a pointer to it, and so destroyed after it.
    Reader reader;
    SAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&reader);
    if (!parser.parse(data, size)) return Value();
    return reader.take();
}

ValueMap readMap(const char* data, std::size_t size) {
    Value root = read(data, size);
    // The map is moved out of the local root, which saves copying the whole tree. A refused
    // document has a null root and so gives an empty map as well.
    return root.getType() == Value::Type::MAP ? std::move(root.asValueMap()) : ValueMap();
}

ValueVector readVector(const char* data, std::size_t size) {
    Value root = read(data, size);
    return root.getType() == Value::Type::VECTOR ? std::move(root.asValueVector()) : ValueVector();
}

bool write(const Value& root, std::string* out) { return writeDocument(root, out); }
bool write(const ValueMap& root, std::string* out) { return writeDocument(root, out); }
bool write(const ValueVector& root, std::string* out) { return writeDocument(root, out); }

} // namespace cocos2d::plist

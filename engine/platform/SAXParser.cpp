#include "platform/SAXParser.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Characters XML allows in a document (its Char production).
bool isXmlChar(std::uint32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates)
// holding only characters XML allows.
bool isXmlText(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = p[i];
        std::uint32_t cp;
        std::size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;  // overlong
        if (!isXmlChar(cp)) return false;  // also refuses surrogates and values past U+10FFFF
        i += len;
    }
    return true;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One pass over a document. Iterative: open elements live on a vector whose
// size is capped, so no input can exhaust the stack.
class Reader {
public:
    Reader(const char* data, std::size_t length, SAXDelegator* delegator)
        : _p(data), _end(data + length), _delegator(delegator) {}

    bool run() {
        if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
        while (_p < _end) {
            bool ok;
            if (*_p == '<')
                ok = markup();
            else if (*_p == '&')
                ok = !_open.empty() && reference(_text);
            else
                ok = characterData();
            if (!ok) return false;
        }
        return _rootSeen && _open.empty();
    }

private:
    bool startsWith(std::string_view s) const {
        return static_cast<std::size_t>(_end - _p) >= s.size() && std::memcmp(_p, s.data(), s.size()) == 0;
    }

    // Moves past the next `terminator`; false when there is none.
    bool skipPast(std::string_view terminator) {
        std::string_view rest(_p, _end - _p);
        std::size_t at = rest.find(terminator);
        if (at == std::string_view::npos) return false;
        _p += at + terminator.size();
        return true;
    }

    void skipSpace() {
        while (_p < _end && isSpace(*_p)) ++_p;
    }

    bool name(std::string& out) {
        if (_p >= _end || !isNameStart(*_p)) return false;
        const char* start = _p;
        while (_p < _end && isNameChar(*_p)) ++_p;
        out.assign(start, _p);
        return true;
    }

    // Line ends become "\n", as XML requires of every parser.
    static void appendNormalised(std::string& out, const char* from, const char* to) {
        for (const char* c = from; c < to; ++c) {
            if (*c == '\r') {
                out += '\n';
                if (c + 1 < to && c[1] == '\n') ++c;
            } else {
                out += *c;
            }
        }
    }

    void flushText() {
        if (_text.empty()) return;
        _delegator->textHandler(_text.data(), _text.size());
        _text.clear();
    }

    bool characterData() {
        const char* start = _p;
        while (_p < _end && *_p != '<' && *_p != '&') ++_p;
        if (_open.empty()) {
            // Outside the root element only white space may appear.
            for (const char* c = start; c < _p; ++c)
                if (!isSpace(*c)) return false;
            return true;
        }
        if (std::string_view(start, _p - start).find("]]>") != std::string_view::npos) return false;
        appendNormalised(_text, start, _p);
        return true;
    }

    // An entity or character reference at `_p` ('&'), decoded onto `out`.
    bool reference(std::string& out) {
        ++_p;
        const char* semicolon = static_cast<const char*>(std::memchr(_p, ';', _end - _p));
        if (!semicolon) return false;
        std::string_view ref(_p, semicolon - _p);
        _p = semicolon + 1;
        if (ref == "lt") {
            out += '<';
        } else if (ref == "gt") {
            out += '>';
        } else if (ref == "amp") {
            out += '&';
        } else if (ref == "quot") {
            out += '"';
        } else if (ref == "apos") {
            out += '\'';
        } else if (ref.size() >= 2 && ref[0] == '#') {
            bool hex = ref[1] == 'x';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return false;
            std::uint32_t cp = 0;
            for (char c : digits) {
                unsigned digit;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    return false;
                cp = cp * (hex ? 16 : 10) + digit;
                if (cp > 0x10FFFF) return false;  // also stops the sum from overflowing
            }
            if (!isXmlChar(cp)) return false;
            appendUtf8(out, cp);
        } else {
            return false;  // no document type is read, so no other entity is defined
        }
        return true;
    }

    bool markup() {
        if (startsWith("<?")) return skipPast("?>");
        if (startsWith("<!--")) return comment();
        if (startsWith("<![CDATA[")) {
            if (_open.empty()) return false;
            _p += 9;
            const char* start = _p;
            if (!skipPast("]]>")) return false;
            appendNormalised(_text, start, _p - 3);
            return true;
        }
        if (startsWith("<!DOCTYPE")) {
            if (_rootSeen || _doctypeSeen) return false;
            _doctypeSeen = true;
            return doctype();
        }
        if (startsWith("<!")) return false;
        if (startsWith("</")) return endTag();
        return startTag();
    }

    // "--" may only appear as the comment's end.
    bool comment() {
        _p += 4;
        std::string_view rest(_p, _end - _p);
        std::size_t dashes = rest.find("--");
        if (dashes == std::string_view::npos || dashes + 2 >= rest.size() || rest[dashes + 2] != '>') return false;
        _p += dashes + 3;
        return true;
    }

    // Skipped whole, internal subset included; quoted literals and comments
    // may hold '>' and brackets.
    bool doctype() {
        _p += 9;
        bool inSubset = false;
        while (_p < _end) {
            char c = *_p;
            if (c == '"' || c == '\'') {
                const char* close = static_cast<const char*>(std::memchr(_p + 1, c, _end - _p - 1));
                if (!close) return false;
                _p = close + 1;
            } else if (inSubset && startsWith("<!--")) {
                if (!comment()) return false;
            } else if (inSubset && startsWith("<?")) {
                if (!skipPast("?>")) return false;
            } else {
                ++_p;
                if (c == '[') {
                    if (inSubset) return false;
                    inSubset = true;
                } else if (c == ']') {
                    if (!inSubset) return false;
                    inSubset = false;
                } else if (c == '>' && !inSubset) {
                    return true;
                }
            }
        }
        return false;
    }

    bool startTag() {
        ++_p;
        if (_open.empty() && _rootSeen) return false;  // a second root element
        if (_open.size() >= SAXParser::kMaxDepth) return false;
        std::string elementName;
        if (!name(elementName)) return false;

        std::vector<std::string> attributes;  // name, value, name, value ...
        bool selfClosing = false;
        for (;;) {
            const char* beforeSpace = _p;
            skipSpace();
            if (_p >= _end) return false;
            if (*_p == '>') {
                ++_p;
                break;
            }
            if (*_p == '/') {
                if (_end - _p < 2 || _p[1] != '>') return false;
                _p += 2;
                selfClosing = true;
                break;
            }
            if (_p == beforeSpace) return false;  // attributes are separated by white space
            std::string attributeName;
            if (!name(attributeName)) return false;
            for (std::size_t i = 0; i < attributes.size(); i += 2)
                if (attributes[i] == attributeName) return false;
            skipSpace();
            if (_p >= _end || *_p != '=') return false;
            ++_p;
            skipSpace();
            std::string value;
            if (!attributeValue(value)) return false;
            attributes.push_back(std::move(attributeName));
            attributes.push_back(std::move(value));
        }

        flushText();
        std::vector<const char*> atts;
        atts.reserve(attributes.size() + 1);
        for (const std::string& s : attributes) atts.push_back(s.c_str());
        atts.push_back(nullptr);
        _rootSeen = true;
        _delegator->startElement(elementName.c_str(), atts.data());
        if (selfClosing)
            _delegator->endElement(elementName.c_str());
        else
            _open.push_back(std::move(elementName));
        return true;
    }

    // A quoted value: references decoded, each white-space character (a line
    // end counting as one) read as a blank.
    bool attributeValue(std::string& out) {
        if (_p >= _end || (*_p != '"' && *_p != '\'')) return false;
        char quote = *_p++;
        while (_p < _end && *_p != quote) {
            char c = *_p;
            if (c == '<') return false;
            if (c == '&') {
                if (!reference(out)) return false;
                continue;
            }
            if (c == '\r' && _p + 1 < _end && _p[1] == '\n') ++_p;
            out += isSpace(c) ? ' ' : c;
            ++_p;
        }
        if (_p >= _end) return false;
        ++_p;
        return true;
    }

    bool endTag() {
        _p += 2;
        std::string elementName;
        if (!name(elementName)) return false;
        skipSpace();
        if (_p >= _end || *_p != '>') return false;
        ++_p;
        if (_open.empty() || _open.back() != elementName) return false;
        flushText();
        _open.pop_back();
        _delegator->endElement(elementName.c_str());
        return true;
    }

    const char* _p;
    const char* _end;
    SAXDelegator* _delegator;
    std::vector<std::string> _open;
    std::string _text;
    bool _rootSeen = false;
    bool _doctypeSeen = false;
};

}  // namespace

bool SAXParser::init(const char* encoding) {
    if (!encoding) return false;
    std::string name(encoding);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name == "UTF-8" || name == "UTF8";
}

bool SAXParser::parse(const char* xmlData, std::size_t dataLength) {
    if (!_delegator || (!xmlData && dataLength)) return false;
    if (!isXmlText(reinterpret_cast<const unsigned char*>(xmlData), dataLength)) return false;
    return Reader(xmlData, dataLength, _delegator).run();
}

bool SAXParser::parse(const std::string& filename) {
    Data data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.isNull()) return false;
    return parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

} // namespace cocos2d

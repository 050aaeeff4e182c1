/*
 * Reads property-list XML and hands scripts the matching JS value, with JSON text as the step
 * between. A parse goes through run, which resets the delegator and feeds the document to a fresh
 * SAX parser; the start, text and end events then append JSON to _result piece by piece. The parse
 * native passes the finished text to the script engine's JSON parser only when the whole document
 * was read and converted. All parses share one delegator and its buffers, so one must finish
 * before the next begins.
 */
#include "cocos2d/plist_natives.h"

#include <js/JSON.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/scripting_core.h"
#include "binder/conversions.h"
#include "binder/errors.h"
#include "bridge/object_bridge.h"
#include "platform/FileUtils.h"
#include "cocos2d/core_rows.h"

namespace {

using core::kSourceFile;

// Keys and strings are written as JSON string literals, so that quotes,
// backslashes and control characters in the document survive the JSON parser.
void appendQuoted(std::string& out, const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[(c >> 4) & 0xF];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `s` is one JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view s) {
    std::size_t i = 0, n = s.size();
    // Takes a run of digits and tells whether there was at least one, so "1." and "2e+" fail.
    auto digits = [&] {
        std::size_t start = i;
        while (i < n && isDigit(s[i])) ++i;
        return i > start;
    };
    if (i < n && s[i] == '-') ++i;
    // A leading zero is taken alone: for "012" the scan stops at the 1, and the final length check
    // turns it down.
    if (i < n && s[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < n && s[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

// The result is a view into the text, valid only until that text changes. Text of nothing but
// whitespace gives an empty view, which isJsonNumber rejects.
std::string_view trimmed(const std::string& text) {
    const char* space = " \t\n\r";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(space);
    return std::string_view(text).substr(first, last - first + 1);
}

}  // namespace

__JSPlistDelegator* __JSPlistDelegator::getInstance() {
    // Never destroyed: the parser's JS object may outlive any shutdown order.
    static __JSPlistDelegator* instance = new __JSPlistDelegator();
    return instance;
}

template <class Parse>
std::string __JSPlistDelegator::run(bool* complete, Parse parse) {
    // The delegator outlives each document, so whatever the last one left, finished or not, has to
    // go before the first event arrives.
    _result.clear();
    _currentValue.clear();
    _isStoringCharacters = false;
    _unconvertible = false;
    bool read = false;
    cocos2d::SAXParser parser;
    if (parser.init("UTF-8")) {
        parser.setDelegator(this);
        read = parse(parser);
    }
    // A value without a JSON form does not stop the parser; it only turns the answer false once
    // the document has been read. A parser that failed to start gives false and empty text.
    if (complete) *complete = read && !_unconvertible;
    return _result;
}

std::string __JSPlistDelegator::parseText(const std::string& text, bool* complete) {
    return run(complete, [&](cocos2d::SAXParser& parser) { return parser.parse(text.data(), text.size()); });
}

std::string __JSPlistDelegator::parse(const std::string& filename, bool* complete) {
    std::string path = cocos2d::FileUtils::getInstance()->fullPathForFilename(filename);
    return run(complete, [&](cocos2d::SAXParser& parser) { return parser.parse(path); });
}

void __JSPlistDelegator::startElement(const char* name, const char** atts) {
    _isStoringCharacters = true;
    _currentValue.clear();
    if (!_result.empty()) {
        // The last character written tells whether a comma is due. After {"a":1 the next key gets
        // one; right after an opening bracket or a key's colon there is none. A string value
        // cannot mislead this test, since its last character is the closing quote.
        char last = _result.back();
        if (last != '{' && last != '[' && last != ':') _result += ',';
    }
    // Containers open here because their children are written before their end event. Other values
    // wait for endElement, when their text is complete.
    if (std::strcmp(name, "dict") == 0)
        _result += '{';
    else if (std::strcmp(name, "array") == 0)
        _result += '[';
}

void __JSPlistDelegator::endElement(const char* name) {
    _isStoringCharacters = false;
    std::string_view element(name);
    if (element == "dict") {
        _result += '}';
    } else if (element == "array") {
        _result += ']';
    } else if (element == "key") {
        appendQuoted(_result, _currentValue);
        _result += ':';
    } else if (element == "string") {
        appendQuoted(_result, _currentValue);
    } else if (element == "true" || element == "false") {
        // These elements carry their value in the name, which is also the JSON literal.
        _result += element;
    } else if (element == "real" || element == "integer") {
        // Copied as written; anything but a JSON number would change the
        // document's structure or fail later with less to go on.
        std::string_view number = trimmed(_currentValue);
        if (isJsonNumber(number))
            _result += number;
        else
            _unconvertible = true;
    } else if (element != "plist") {
        // date, data and unknown elements have no JSON form.
        _unconvertible = true;
    }
}

void __JSPlistDelegator::textHandler(const char* text, std::size_t length) {
    // Appends rather than assigns, since a SAX parser may report one element's text in several
    // pieces. Whitespace after an end tag is dropped by the flag; whitespace after a container's
    // start tag is cleared by the next startElement.
    if (_isStoringCharacters) _currentValue.append(text, length);
}

bool js_PlistParser_getInstance(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().set(native_to_jsval(cx, __JSPlistDelegator::getInstance()->getParser()));
    // No object could be made: the result is null, and nothing stays pending.
    if (args.rval().isNull()) JS_ClearPendingException(cx);
    return true;
}

bool js_PlistParser_parse(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    __JSPlistDelegator* delegator = __JSPlistDelegator::getInstance();
    if (argc != 1)
        return jsb::wrongCount(cx, jsb::quiet("js_PlistParser_parse"), argc, {1});
    std::string text;
    if (!jsval_to_std_string(cx, args[0], &text))
        return jsb::argumentError(cx, {"js_PlistParser_parse", "", kSourceFile});

    bool complete = false;
    std::string json = delegator->parseText(text, &complete);
    std::replace(json.begin(), json.end(), '\n', ' ');

    // Text from an incomplete document is not tried as JSON. A failed string conversion or a
    // failed JSON parse ends in the same error path below.
    if (complete) {
        JS::RootedValue string(cx, std_string_to_jsval(cx, json));
        if (string.isString()) {
            JS::RootedString source(cx, string.toString());
            JS::RootedValue value(cx);
            if (JS_ParseJSON(cx, source, &value)) {
                args.rval().set(value);
                return true;
            }
        }
    }
    // The call itself succeeds with undefined; the error is reported at once,
    // as an uncaught one would be, so that nothing stays pending behind it.
    JS_ClearPendingException(cx);
    args.rval().setUndefined();
    JS_ReportErrorUTF8(cx, "%s", "js_PlistParser_parse : parse error");
    reportPendingException(cx);
    return true;
}

namespace {

// This file's rows of the core module, each naming its group (core_rows.h).
const jsb::GroupRow kPlistRowArray[] = {
    {core::PlistParserStatics, JSB_NATIVE("getInstance", js_PlistParser_getInstance, 0), "PlistParser"},
    {core::PlistParserFunctions, JSB_NATIVE("parse", js_PlistParser_parse, 1)},
};

}  // namespace

const jsb::GroupTable kPlistRows = kPlistRowArray;

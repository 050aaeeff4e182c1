#pragma once

#include <rapidjson/document.h>

#include <string_view>

namespace cocos2d {

// JSON from outside (peers, servers, game files) nests at most this deep.
// Parsing is iterative, but what reads, copies or writes a document walks it
// recursively, one native frame per level, so depth must be bounded before
// any of that runs.
constexpr int kMaxJsonDepth = 512;

// Calls open(i) at each '[' or '{' of the text and close(i) at each ']' or
// '}', skipping strings and their escapes the way a parser tokenizes; stops,
// giving false, at the first call that gives false.
template <class Open, class Close>
bool walkJsonBrackets(std::string_view text, Open&& open, Close&& close) {
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (!open(i)) return false;
        } else if (c == ']' || c == '}') {
            if (!close(i)) return false;
        }
    }
    return true;
}

// Whether no array or object in the text opens deeper than limit. A text
// that passes and parses nests within limit; a malformed one fails to parse.
inline bool jsonNestingWithin(std::string_view text, int limit = kMaxJsonDepth) {
    int depth = 0;
    return walkJsonBrackets(
        text, [&](std::size_t) { return ++depth <= limit; },
        [&](std::size_t) {
            --depth;
            return true;
        });
}

// Parses outside JSON into document: false, the document then holding no
// value, when the text is malformed or nests deeper than limit.
inline bool parseJson(rapidjson::Document& document, std::string_view text, int limit = kMaxJsonDepth) {
    if (!jsonNestingWithin(text, limit)) {
        document.SetNull();
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        document.SetNull();
        return false;
    }
    return true;
}

}  // namespace cocos2d

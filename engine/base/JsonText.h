#pragma once

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <string>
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

// Parses a file of one of the host's own JSON formats into document, whose
// "format" must be `format` and "version" `version`: why it is refused (not
// JSON, another format or version), or empty. Iterative, so that a hostile
// nesting depth cannot exhaust the stack; whatever walks the document after
// bounds its own depth.
inline std::string parseFormatFile(rapidjson::Document& document, std::string_view text, const char* format,
                                   int version) {
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
    if (document.HasParseError())
        return std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) + " (at byte " +
               std::to_string(document.GetErrorOffset()) + ")";
    auto member = [&](const char* name) -> const rapidjson::Value* {
        if (!document.IsObject()) return nullptr;
        auto it = document.FindMember(name);
        return it == document.MemberEnd() ? nullptr : &it->value;
    };
    const rapidjson::Value* formatValue = member("format");
    const rapidjson::Value* versionValue = member("version");
    if (!formatValue || !formatValue->IsString() || std::string_view(formatValue->GetString()) != format)
        return std::string("no \"format\": \"") + format + "\"";
    if (!versionValue || !versionValue->IsInt() || versionValue->GetInt() != version)
        return "its version is not " + std::to_string(version);
    return {};
}

}  // namespace cocos2d

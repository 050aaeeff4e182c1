/*
 * Turns a native's failure into a false return, with a script error pending in every case but
 * endScript. The public helpers mostly just choose the text: logged failures go through
 * logAndRaise, count errors go straight to raise, and both get their prefix from messageOf.
 */
#include "binder/errors.h"

#include <cstdio>
#include <string>

#include "base/Console.h"

namespace jsb {

namespace {

// "<named> : <text>", or the bare text for an empty name.
std::string messageOf(const Site& site, std::string_view text) {
    std::string message;
    // Reads the first character, so `named` may be empty but not null.
    if (*site.named) message.append(site.named).append(" : ");
    message.append(text);
    return message;
}

bool raise(JSContext* cx, const std::string& message) {
    // An earlier exception wins. The "%s" keeps a percent sign in the message from being read as a
    // format.
    if (!JS_IsExceptionPending(cx)) JS_ReportErrorUTF8(cx, "%s", message.c_str());
    return false;
}

// `at` is passed down from the public helper's default argument, so the logged line is the
// native's, not one here.
bool logAndRaise(JSContext* cx, const Site& site, std::string_view text, Where at) {
    std::string message = messageOf(site, text);
    if (site.source) {
        cocos2d::log("jsb: ERROR: File %s: Line: %u, Function: %s", site.source, static_cast<unsigned>(at.line()),
                     site.native);
        cocos2d::log("%s", message.c_str());
    }
    return raise(cx, message);
}

}  // namespace

bool invalidNative(JSContext* cx, const Site& site, Where at) {
    return logAndRaise(cx, site, "Invalid Native Object", at);
}

bool argumentError(JSContext* cx, const Site& site, Where at) {
    return logAndRaise(cx, site, "Error processing arguments", at);
}

bool wrongCount(JSContext* cx, const Site& site) { return raise(cx, messageOf(site, "wrong number of arguments")); }

bool wrongCount(JSContext* cx, const Site& site, unsigned received, std::initializer_list<unsigned> expected) {
    std::string text = "wrong number of arguments: " + std::to_string(received) + ", was expecting ";
    // Received 3 with expected {1, 2} gives "3, was expecting 1 or 2".
    const char* separator = "";
    for (unsigned count : expected) {
        text.append(separator).append(std::to_string(count));
        separator = " or ";
    }
    return raise(cx, messageOf(site, text));
}

bool wrongCount(JSContext* cx, const Site& site, std::string_view text) { return raise(cx, messageOf(site, text)); }

bool fail(JSContext* cx, const Site& site, std::string_view message, Where at) {
    return logAndRaise(cx, site, message, at);
}

bool endScript(JSContext* cx, const Site& site, std::string_view why) {
    // An exception left pending would let the script catch this end.
    JS_ClearPendingException(cx);
    // Where the script was, as its errors say it.
    JS::AutoFilename file;
    unsigned line = 0;
    std::string where;
    if (JS::DescribeScriptedCaller(cx, &file, &line) && file.get())
        where.append(file.get()).append(":").append(std::to_string(line)).append(":");
    // A string_view need not end in a null, so the precision bounds the read.
    std::fprintf(stderr, "%s%s: the script was ended: %.*s\n", where.c_str(), site.native, static_cast<int>(why.size()),
                 why.data());
    std::fflush(stderr);
    return false;
}

}  // namespace jsb

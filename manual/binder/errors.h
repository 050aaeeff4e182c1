#pragma once

// How natives fail. A native that fails returns false with a script error
// pending, and a native that returns true leaves none pending; the one
// exception is jsb::endScript, for the ends that are meant to be uncatchable.
// Every helper here returns that false and is [[nodiscard]]: a dropped
// failure does not compile quietly.
//
// Each failure has one call form, taking the native as a jsb::Site: the name
// its log header gives, the name its message starts with, and its module's
// log source. A logged failure writes two log lines,
//   jsb: ERROR: File <source>: Line: <line of the failing call>, Function: <native>
//   <message>
// then raises the message as a script error, unless an exception is already
// pending (a conversion's own error, or what a script's valueOf threw, is
// what the script then sees). A site without a log source raises the
// message alone.
//
// How to add a failure to a hand-written native:
//   constexpr jsb::Site kSite{"js_cocos2dx_Foo_bar", "js_cocos2dx_Foo_bar", kSourceFile};
//   if (!foo) return jsb::invalidNative(cx, kSite);            // "<named> : Invalid Native Object"
//   if (argc != 1) return jsb::wrongCount(cx, kSite, argc, {1});  // "... : wrong number of arguments: 0, was expecting 1"
//   if (!ok) return jsb::argumentError(cx, kSite);             // "<named> : Error processing arguments"
//   if (bad) return jsb::fail(cx, kSite, "Speed must not be negative");  // any other text, prefixed alike
//   return jsb::endScript(cx, kSite, "the margin is not an object");     // uncatchable
// A named of "" gives the bare texts; jsb::quiet(named) is a site whose
// failures are raised without log lines.

#include <jsapi.h>

#include <initializer_list>
#include <source_location>
#include <string_view>

namespace jsb {

struct Site {
    const char* native;  // the log header's Function
    const char* named;   // the message starts "<named> : "; "" for the bare texts
    const char* source;  // the module log source; null: no log lines
};

// The log source of the binder's conversions and typed arrays.
inline constexpr char kConversionsSource[] = "js_manual_conversions";

// A site whose failures raise their message without log lines.
constexpr Site quiet(const char* named = "") { return {named, named, nullptr}; }

using Where = std::source_location;

// "[named : ]Invalid Native Object": `this` (or an object argument) has no
// native object, or lost it while the arguments were read.
[[nodiscard]] bool invalidNative(JSContext* cx, const Site& site, Where at = Where::current());
// "[named : ]Error processing arguments".
[[nodiscard]] bool argumentError(JSContext* cx, const Site& site, Where at = Where::current());
// "[named : ]wrong number of arguments", and with `expected` given,
// ": <received>, was expecting <a>[ or <b> ...]". Never logged: a count is
// refused before anything is read.
[[nodiscard]] bool wrongCount(JSContext* cx, const Site& site);
[[nodiscard]] bool wrongCount(JSContext* cx, const Site& site, unsigned received,
                              std::initializer_list<unsigned> expected);
// A count message in the native's own words: "[named : ]<text>".
[[nodiscard]] bool wrongCount(JSContext* cx, const Site& site, std::string_view text);
// Any other text the native fails with: "[named : ]<message>".
[[nodiscard]] bool fail(JSContext* cx, const Site& site, std::string_view message, Where at = Where::current());
// Ends the calling script without a catchable error: false with nothing
// pending. Only where ending the script is the answer (a constructor of a
// class scripts may not make, a failed run of a required script). Nothing
// else would tell: it says so in one line on standard error,
// "<file>:<line>:<native>: the script was ended: <why>", where the line is
// the calling script's (without a script, the line starts at the native).
[[nodiscard]] bool endScript(JSContext* cx, const Site& site, std::string_view why);

}  // namespace jsb

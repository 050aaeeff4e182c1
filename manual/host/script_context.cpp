/*
 * Holds the host's context and main realm in two pointers that the accessors read back, and pins
 * atoms for use as property keys.
 */
#include "host/script_context.h"

#include <js/Realm.h>

#include "binder/property_keys.h"

namespace jsb {
namespace {

JSContext* s_cx = nullptr;
JS::Realm* s_realm = nullptr;

}  // namespace

JSContext* hostContext() { return s_cx; }
JS::Realm* hostRealm() { return s_realm; }
JSObject* hostGlobal() { return s_realm ? JS::GetRealmGlobalOrNull(s_realm) : nullptr; }

void setHost(JSContext* cx, JS::Realm* mainRealm) {
    // Clearing the context to null also advances the generation; setting the same context again
    // does not.
    if (cx != s_cx) ++runtimeGeneration;
    s_cx = cx;
    s_realm = mainRealm;
}

bool pinKey(JSContext* cx, const char* name, JS::PropertyKey* out) {
    JSString* atom = JS_AtomizeAndPinString(cx, name);
    if (!atom) return false;
    *out = JS::PropertyKey::fromPinnedString(atom);
    return true;
}

}  // namespace jsb

/*
 * Holds the context and main realm that setHost stores together; the getters return null before
 * that.
 */
#include "script_context.h"

#include <js/Realm.h>

namespace jsb {
namespace {

JSContext* s_cx = nullptr;
JS::Realm* s_realm = nullptr;

}  // namespace

JSContext* hostContext() { return s_cx; }
JS::Realm* hostRealm() { return s_realm; }
// Looked up on each call, so no global pointer is kept across collections.
JSObject* hostGlobal() { return s_realm ? JS::GetRealmGlobalOrNull(s_realm) : nullptr; }

void setHost(JSContext* cx, JS::Realm* mainRealm) {
    s_cx = cx;
    s_realm = mainRealm;
}

}  // namespace jsb

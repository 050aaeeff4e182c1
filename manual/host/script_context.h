#pragma once

// The running script host as the conversions and the object bridge see it:
// its context and its main realm (whose global is the main global). The host
// sets them when it makes its runtime and clears them when it destroys it;
// nothing here depends on the host itself.

#include <jsapi.h>

#include <optional>

namespace jsb {

// The host's context, null while no runtime is up.
JSContext* hostContext();
// The main global's realm and the main global; null while no runtime is up.
JS::Realm* hostRealm();
JSObject* hostGlobal();
// Called by the host only.
void setHost(JSContext* cx, JS::Realm* mainRealm);

// Enters the main global's realm for the guard's life, unless the caller is
// in it already (engine callbacks reach the conversions in no realm at all).
// Enters nothing while no runtime is up. The caller already in the realm (the
// common case, on every get-or-create) pays one comparison, not a read of the
// global.
class AutoHostRealm {
public:
    explicit AutoHostRealm(JSContext* cx) {
        JS::Realm* realm = hostRealm();
        if (!realm) return;
        // The inline read: the out-of-line JS::GetCurrentRealmOrNull costs a
        // call on every get-or-create.
        if (js::GetContextRealm(cx) == realm) {
            _inHostRealm = true;
        } else if (JSObject* global = JS::GetRealmGlobalOrNull(realm)) {
            _realm.emplace(cx, global);
            _inHostRealm = true;
        }
    }

    // Whether the caller now runs in the main global's realm: false while no
    // runtime is up or the global is gone.
    bool inHostRealm() const { return _inHostRealm; }

private:
    std::optional<JSAutoRealm> _realm;
    bool _inHostRealm = false;
};

}  // namespace jsb

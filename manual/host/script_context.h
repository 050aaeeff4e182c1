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
// Enters nothing while no runtime is up.
class AutoHostRealm {
public:
    explicit AutoHostRealm(JSContext* cx) {
        if (JSObject* global = hostGlobal(); global && JS::GetCurrentRealmOrNull(cx) != hostRealm())
            _realm.emplace(cx, global);
    }

private:
    std::optional<JSAutoRealm> _realm;
};

}  // namespace jsb

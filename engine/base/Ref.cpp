#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/Console.h"
#include "base/ScriptSupport.h"

namespace cocos2d {

Ref::~Ref() {
    // The script side may still hold a JS object for this address: let it go
    // before the address can be reused by another object.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine())
        engine->unbindNativeObject(this);
}

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
    if (_referenceCount == 0) {
        log("Ref::release: object %p has no reference left", static_cast<void*>(this));
        return;
    }
    if (_referenceCount <= _pooled) {
        log("Ref::release: object %p is held only by an autorelease pool", static_cast<void*>(this));
        return;
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

} // namespace cocos2d

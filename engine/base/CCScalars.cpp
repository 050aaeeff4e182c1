/*
 * Each create wraps a value in a new autoreleased object, so a caller that keeps the result beyond
 * the pool's next clearing must retain it.
 */
#include "base/CCScalars.h"

namespace cocos2d {

__Double* __Double::create(double v) {
    auto* object = new __Double(v);
    object->autorelease();
    return object;
}

__Float* __Float::create(float v) {
    auto* object = new __Float(v);
    object->autorelease();
    return object;
}

__Integer* __Integer::create(int v) {
    auto* object = new __Integer(v);
    object->autorelease();
    return object;
}

__Bool* __Bool::create(bool v) {
    auto* object = new __Bool(v);
    object->autorelease();
    return object;
}

} // namespace cocos2d

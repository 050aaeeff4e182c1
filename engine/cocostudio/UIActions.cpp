#include "cocostudio/UIActions.h"

#include <new>

namespace cocostudio {

namespace {
ActionManagerEx* instance = nullptr;
}

bool ActionObject::initWithBinary(CocoLoader*, stExpCocoNode*, cocos2d::Ref*) { return false; }

ActionManagerEx* ActionManagerEx::getInstance() {
    if (!instance) instance = new (std::nothrow) ActionManagerEx();
    return instance;
}

void ActionManagerEx::destroyInstance() {
    ActionManagerEx* gone = instance;
    instance = nullptr;
    if (gone) gone->release();
}

}  // namespace cocostudio

#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace cocos2d {

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
    ++object->_pooled;
}

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease others:
    // those land in the fresh vector and wait for the next clear.
    std::vector<Ref*> releasing;
    releasing.swap(_objects);
    for (Ref* object : releasing) {
        --object->_pooled;
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

static PoolManager* s_poolManager = nullptr;

PoolManager* PoolManager::getInstance() {
    if (!s_poolManager) s_poolManager = new PoolManager();
    return s_poolManager;
}

void PoolManager::destroyInstance() {
    if (!s_poolManager) return;
    for (auto& pool : s_poolManager->_pools) pool.clear();
    delete s_poolManager;
    s_poolManager = nullptr;
}

void PoolManager::pop() {
    if (_pools.size() <= 1) return;
    _pools.back().clear();
    _pools.pop_back();
}

} // namespace cocos2d

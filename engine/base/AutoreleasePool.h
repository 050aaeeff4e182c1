#pragma once

#include <vector>

namespace cocos2d {

class Ref;

// Objects handed to autorelease() lose one reference when the pool is
// cleared, which the director does at the end of every frame.
class AutoreleasePool {
public:
    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() { return &_pools.back(); }
    void push() { _pools.emplace_back(); }
    void pop();

private:
    PoolManager() { _pools.emplace_back(); }
    std::vector<AutoreleasePool> _pools;
};

} // namespace cocos2d

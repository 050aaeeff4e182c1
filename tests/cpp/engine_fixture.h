#pragma once

#include <gtest/gtest.h>

#include "2d/Director.h"
#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"

// Positions, scales and angles the engine computes match within this.
constexpr float kTolerance = 1e-4f;

// A test of the engine stand-in without a script runtime. Each test ends
// with no script engine, an empty autorelease pool and the director gone,
// so that the next one starts afresh.
class EngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        cocos2d::ScriptEngineManager::destroyInstance();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
        cocos2d::Director::getInstance()->end();
        cocos2d::Director::getInstance()->mainLoop();
    }
};

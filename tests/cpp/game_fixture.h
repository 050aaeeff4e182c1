#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "base/EventTouch.h"
#include "base/Ref.h"
#include "bridge/proxy_tables.h"

// A temporary game folder that is the working directory while it lives.
class GameFolder {
public:
    GameFolder();
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    void write(const std::string& relativePath, const std::string& text) const;
    void remove(const std::string& relativePath) const;
    std::filesystem::path path(const std::string& relativePath = "") const { return _root / relativePath; }

private:
    std::filesystem::path _root;
    std::filesystem::path _previous;
};

// The real application delegate launched on a temporary game folder that
// holds the sample's start-up scripts and an empty main.js.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void launch();
    // Runs one engine frame.
    void frame();

    ScriptingCore* host() const { return ScriptingCore::getInstance(); }
    JSContext* cx() const { return host()->mainContext(); }
    // Evaluates `source` in the main global; the completion value as a string,
    // or "<exception: message>" when it throws.
    std::string eval(const std::string& source);
    // Evaluates `source` into `result` in the realm entered, or the main
    // global's when none is; false when it throws (the exception is cleared).
    bool evalValue(const std::string& source, JS::MutableHandleValue result);
    // Evaluates `call`, which must raise `message`: after the two log lines
    // naming the native `logName`, or, with a null `logName`, logging nothing.
    void expectFailure(const std::string& call, const std::string& message, const char* logName);

    GameFolder game;
    std::unique_ptr<AppDelegate> app;
};

// A HostTest launched in SetUp, with the main global's realm entered for the
// test body.
class LaunchedHostTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        launch();
        realm.emplace(cx(), host()->mainGlobal());
    }
    void TearDown() override {
        realm.reset();
        HostTest::TearDown();
    }
    std::optional<JSAutoRealm> realm;
};

// A launched host whose tests reach the native objects of script globals and
// run scenes.
class ScriptSceneTest : public LaunchedHostTest {
protected:
    // The native object paired with the value of `global`, or null.
    template <class T>
    T* nativeOf(const char* global) {
        JS::RootedValue v(cx());
        EXPECT_TRUE(evalValue(global, &v)) << global;
        JSProxyRecord* record = v.isObject() ? findProxyByJSObject(&v.toObject()) : nullptr;
        return record ? static_cast<T*>(record->native) : nullptr;
    }
    // Keeps the native objects of these globals alive across frames, as a
    // parent would (a script's `new` leaves them to the autorelease pool).
    void keep(std::initializer_list<const char*> globals) {
        for (const char* g : globals) {
            cocos2d::Ref* native = nativeOf<cocos2d::Ref>(g);
            ASSERT_NE(native, nullptr) << g;
            native->retain();
            kept.push_back(native);
        }
    }
    void TearDown() override {
        for (cocos2d::Ref* r : kept) r->release();
        LaunchedHostTest::TearDown();
    }
    std::vector<cocos2d::Ref*> kept;

    // Runs the director's frame so that a scene set to run starts running.
    void runScene(const char* global) {
        std::string script = "cc.director.runWithScene(";
        script.append(global).append(")");
        eval(script);
        frame();
    }
};

// A running scene `scene` and a touch at the view point (200, 200); the
// script function `place(w)` makes widget `w` 40 by 40, centred under the
// touch, in the scene, and returns it.
class TouchSceneTest : public ScriptSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // One touch event through the event dispatcher, at an offset (right and
    // up) from the touch point.
    void send(cocos2d::EventTouch::EventCode code, float dx = 0, float dy = 0);

    cocos2d::Touch* touch = nullptr;
};

// A script and what evaluating it gives: its completion value, or
// "<exception: message>".
struct ScriptCase {
    const char* script;
    const char* expected;
};

// A class of Ref that no script class is bound to.
struct UnboundRef : cocos2d::Ref {};

// How many times `part` occurs in `text`, not overlapping.
int occurrences(const std::string& text, const std::string& part);

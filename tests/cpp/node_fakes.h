#pragma once

// Stand-ins that watch the node tree from inside: a node that notes its
// hooks, and a script engine that notes the events it is sent.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "2d/Director.h"
#include "2d/Node.h"
#include "base/ScriptSupport.h"

namespace node_fakes {

using namespace cocos2d;

// Writes what happens to it into a shared journal.
class JournalNode : public Node {
public:
    JournalNode(std::string label, std::vector<std::string>* journal) : _label(std::move(label)), _journal(journal) {}

    void draw(Renderer*, const Mat4&, uint32_t) override { note("draw"); }
    void onEnter() override {
        note("onEnter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("onEnterTransitionDidFinish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("onExitTransitionDidStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        note("onExit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }

private:
    void note(const char* what) { _journal->push_back(_label + "." + what); }

    std::string _label;
    std::vector<std::string>* _journal;
};

// A script engine that records the events it is sent. `answer` is what it
// returns; with `callSuper` it behaves as a script override that calls the
// engine's method through its super call.
class FakeScriptEngine : public ScriptEngineProtocol {
public:
    struct Seen {
        int type;
        void* object;
        int code;
    };

    void unbindNativeObject(void*) override {}
    int runSourceText(const char*) override { return 0; }
    int runScriptAtPath(const char*) override { return 0; }
    int callGlobalFunctionByName(const char*) override { return 0; }
    bool reportAssert(const char*, const char*) override { return false; }
    bool passConfigToScript(int, const std::string&) override { return false; }
    void setInsideScriptCall(bool inside) override { _inside = inside; }
    bool isInsideScriptCall() override { return _inside; }

    int dispatchScriptEvent(EngineScriptEvent* event) override {
        Seen seen{event->type, nullptr, -1};
        if (event->data && (event->type == kNodeEvent || event->type == kComponentEvent)) {
            auto* data = static_cast<ScriptEventObjectData*>(event->data);
            seen.object = data->nativeObject;
            seen.code = *data->code;
        }
        events.push_back(seen);
        if (callSuper && event->type == kNodeEvent) {
            auto* node = static_cast<Node*>(seen.object);
            setInsideScriptCall(true);
            switch (seen.code) {
            case 0: node->onEnter(); break;
            case 1: node->onExit(); break;
            case 2: node->onEnterTransitionDidFinish(); break;
            case 3: node->onExitTransitionDidStart(); break;
            case 4: node->cleanup(); break;
            }
        }
        return answer;
    }

    std::vector<Seen> nodeEventsFor(const void* object) const {
        std::vector<Seen> found;
        for (const Seen& seen : events)
            if (seen.type == kNodeEvent && seen.object == object) found.push_back(seen);
        return found;
    }

    std::vector<Seen> events;
    int answer = 0;
    bool callSuper = false;

private:
    bool _inside = false;
};

// Owned by the script engine manager from here on.
inline FakeScriptEngine* installFakeEngine() {
    auto* engine = new FakeScriptEngine();
    ScriptEngineManager::getInstance()->setScriptEngine(engine);
    return engine;
}

// A visit leaves the modelview stack as it found it.
inline void expectModelViewRestored() {
    EXPECT_TRUE(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW).isIdentity())
        << "visit leaves the modelview stack as it found it";
}

} // namespace node_fakes

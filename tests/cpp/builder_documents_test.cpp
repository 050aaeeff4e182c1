// Builder documents: the stand-in reader's refusals of malformed documents,
// the channels' actions, sequences run off stage and documents never shown,
// and in the real host the callback proxy (its selector names, owner and
// clones), the loaders cc._Reader.create registers, the completion
// callback's slots, restarts with live completion callbacks, and auto-played
// documents that scripts drop unshown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/MenuItem.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "bridge/object_bridge.h"
#include "bridge/proxy_tables.h"
#include "cocos2d/cocos2d_specifics.h"
#include "cocosbuilder/CocosBuilder.h"
#include "cocosbuilder/ccbreader_natives.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "live_counts.h"
#include "host/script_holder.h"
#include "host/scripting_core.h"
#include "platform/FileUtils.h"

using namespace cocos2d;
using namespace cocosbuilder;

namespace {

const char kHeader[] = R"("format": "quillomar-builder", "version": 1)";

std::string document(const std::string& rest) { return std::string("{") + kHeader + ", " + rest + "}"; }

// Writes a document behind the file look-ups' back, so they forget what they
// found (or did not find) before.
void writeDocument(const GameFolder& folder, const std::string& name, const std::string& text) {
    folder.write(name, text);
    FileUtils::getInstance()->purgeCachedEntries();
}

// A node tree `depth` nodes deep.
std::string nested(int depth) {
    std::string json = R"({"class": "Node"})";
    for (int i = 1; i < depth; ++i) json = R"({"class": "Node", "children": [)" + json + "]}";
    return json;
}

using BuilderReaderTest = EngineTest;

// Each malformed document fails to load, with one log line saying why, and
// leaves the reader as it was.
TEST_F(BuilderReaderTest, MalformedDocumentsFailWithALogLine) {
    GameFolder folder;
    const std::string node = R"({"class": "Node"})";
    const std::string walk = R"("sequences": [{"id": 0, "name": "Walk", "duration": 1}])";
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"truncated", document(R"("root": {"class": "Node", "chil)"), "not JSON"},
        {"not JSON", "\x89PNG\r\n", "not JSON"},
        {"empty", "", "not JSON"},
        {"deep JSON", std::string(200000, '['), "not JSON"},
        {"no format", R"({"version": 1, "root": {"class": "Node"}})", "no \"format\""},
        {"other version", R"({"format": "quillomar-builder", "version": 2, "root": {"class": "Node"}})", "version"},
        {"no root", document(R"("sequences": [])"), "no \"root\""},
        {"root not an object", document(R"("root": [1])"), "a node is not an object"},
        {"no class", document(R"("root": {"name": "x"})"), "no \"class\""},
        {"unknown class", document(R"("root": {"class": "Spaceship"})"), "no loader serves the class \"Spaceship\""},
        {"deep nodes", document("\"root\": " + nested(CCBReader::kMaxDepth + 2)), "nested more than 64 deep"},
        {"bad position", document(R"("root": {"class": "Node", "position": [1, "2"]})"), "\"position\""},
        {"huge number", document(R"("root": {"class": "Node", "rotation": 1e300})"), "\"rotation\""},
        {"bad opacity", document(R"("root": {"class": "Node", "opacity": 300})"), "\"opacity\""},
        {"bad children", document(R"("root": {"class": "Node", "children": {}})"), "\"children\""},
        {"selector on a node", document(R"("root": {"class": "Node", "selector": {"name": "a", "target": "root"}})"),
         "no menu item"},
        {"bad target", document(R"("root": {"class": "MenuItem", "selector": {"name": "a", "target": "them"}})"),
         "\"selector\""},
        {"missing image", document(R"("root": {"class": "Sprite", "file": "none.png"})"), "none.png"},
        {"unknown sequence", document(R"("root": {"class": "Node", "animations": [{"sequence": 4, "property": "position", "keyframes": [{"time": 0, "value": [0, 0]}]}]})"),
         "names no sequence"},
        {"keyframes out of order", document(walk + R"(, "root": {"class": "Node", "animations": [{"sequence": 0, "property": "rotation", "keyframes": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]})"),
         "not in order"},
        {"keyframe of another shape", document(walk + R"(, "root": {"class": "Node", "animations": [{"sequence": 0, "property": "scale", "keyframes": [{"time": 0, "value": 2}]}]})"),
         "does not fit"},
        {"unknown property", document(walk + R"(, "root": {"class": "Node", "animations": [{"sequence": 0, "property": "skew", "keyframes": [{"time": 0, "value": 2}]}]})"),
         "\"skew\""},
        {"duplicate ids", document(R"("sequences": [{"id": 0, "name": "a", "duration": 1}, {"id": 0, "name": "b", "duration": 1}], "root": )" + node),
         "\"id\""},
        {"bad callbacks", document(R"("sequences": [{"id": 0, "name": "a", "duration": 1, "callbacks": [{"time": 0, "name": "x", "target": 3}]}], "root": )" + node),
         "channels"},
        {"chain to nothing", document(R"("sequences": [{"id": 0, "name": "a", "duration": 1, "chainedSequenceId": 9}], "root": )" + node),
         "chains"},
        {"auto-play of nothing", document(R"("autoPlaySequenceId": 2, "root": )" + node), "autoPlaySequenceId"},
    };
    auto* reader = new CCBReader(NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
    for (const Case& c : cases) {
        writeDocument(folder, "doc.json", c.text);
        testing::internal::CaptureStdout();
        Node* root = reader->readNodeGraphFromFile("doc.json");
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(root, nullptr) << c.name;
        EXPECT_NE(logged.find("cocosbuilder: cannot read the document \"doc.json\": "), std::string::npos)
            << c.name << ": " << logged;
        EXPECT_NE(logged.find(c.why), std::string::npos) << c.name << ": " << logged;
        EXPECT_EQ(reader->getAnimationManager(), nullptr) << c.name;
        EXPECT_TRUE(reader->getNodesWithAnimationManagers().empty()) << c.name;
    }
    // Too large: refused by its size, never read.
    std::filesystem::resize_file((folder.write("big.json", "{"), folder.path("big.json")),
                                 CCBReader::kMaxDocumentBytes + 1);
    FileUtils::getInstance()->purgeCachedEntries();
    testing::internal::CaptureStdout();
    EXPECT_EQ(reader->readNodeGraphFromFile("big.json"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("larger than 16 MiB"), std::string::npos);
    // The class "" is served only once a loader is registered for it.
    writeDocument(folder, "doc.json", document(R"("root": {"class": ""})"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(reader->readNodeGraphFromFile("doc.json"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no loader serves the class \"\""), std::string::npos);
    reader->getNodeLoaderLibrary()->registerNodeLoader("", LayerLoader::create());
    EXPECT_NE(reader->readNodeGraphFromFile("doc.json"), nullptr);
    reader->release();
}

// A channel's action is a sequence lasting to its last keyframe; the
// callback channel calls what setCallFunc set for each keyframe's
// "<target>:<name>", in time, and the sound channel waits the same way.
TEST_F(BuilderReaderTest, ChannelsBecomeSequencesOfWaitsAndCalls) {
    auto* manager = new CCBAnimationManager();
    CCBSequenceProperty* callbacks = CCBSequenceProperty::create();
    for (auto [time, name] : {std::pair{0.5f, "a"}, std::pair{1.0f, "b"}, std::pair{1.0f, "missing"}})
        callbacks->getKeyframes().pushBack(
            CCBKeyframe::create(time, Value(ValueVector{Value(name), Value("root")})));
    std::vector<std::string> heard;
    manager->setCallFunc(CallFunc::create([&] { heard.push_back("a"); }), "root:a");
    manager->setCallFunc(CallFunc::create([&] { heard.push_back("b"); }), "root:b");
    Sequence* action = manager->actionForCallbackChannel(callbacks);
    ASSERT_NE(action, nullptr);
    EXPECT_FLOAT_EQ(action->getDuration(), 1.0f);

    CCBSequenceProperty* sounds = CCBSequenceProperty::create();
    sounds->getKeyframes().pushBack(
        CCBKeyframe::create(0.25f, Value(ValueVector{Value("none.wav"), Value(1.0f), Value(0.0f), Value(1.0f)})));
    Sequence* sound = manager->actionForSoundChannel(sounds);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->getDuration(), 0.25f);
    EXPECT_NE(manager->actionForSoundChannel(CCBSequenceProperty::create()), nullptr) << "no keyframes: no wait";

    Node* node = Node::create();
    node->onEnter();
    node->runAction(action);
    ActionManager* actions = Director::getInstance()->getActionManager();
    actions->update(0);  // an action's first step only starts its clock
    actions->update(0.4f);
    EXPECT_TRUE(heard.empty());
    actions->update(0.2f);
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    actions->update(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    node->onExit();
    node->cleanup();
    manager->release();
}

// A document's sequence moves its sprite by keyframes, returns the
// properties it has no timeline for to their base values, and completes
// once, telling the delegate and then the completion target.
TEST_F(BuilderReaderTest, SequencesRunAsActionsAndComplete) {
    GameFolder folder;
    writeDocument(folder, "doc.json", document(R"(
        "sequences": [{"id": 0, "name": "Go", "duration": 1}, {"id": 1, "name": "Turn", "duration": 0.5}],
        "root": {"class": "Node", "children": [{"class": "Sprite", "name": "s", "position": [5, 5], "rotation": 10,
            "animations": [
                {"sequence": 0, "property": "position", "keyframes": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, 50]}]},
                {"sequence": 1, "property": "rotation", "keyframes": [{"time": 0.5, "value": 90}]}]}]})"));
    struct Listener : Ref, CCBAnimationManagerDelegate {
        std::vector<std::string> heard;
        void completedAnimationSequenceNamed(const char* name) override { heard.push_back(std::string("d:") + name); }
        void completed() { heard.push_back("c"); }
    };
    auto* listener = new Listener();
    auto* reader = new CCBReader();
    Node* root = reader->readNodeGraphFromFile("doc.json");
    ASSERT_NE(root, nullptr);
    root->retain();
    CCBAnimationManager* manager = reader->getAnimationManager();
    EXPECT_EQ(root->getUserObject(), manager);
    manager->setDelegate(listener);
    manager->setAnimationCompletedCallback(listener, static_cast<SEL_CallFunc>(&Listener::completed));
    Node* sprite = root->getChildByName("s");
    root->onEnter();
    manager->runAnimationsForSequenceNamed("Go");
    EXPECT_STREQ(manager->getRunningSequenceName(), "Go");
    EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
    ActionManager* actions = Director::getInstance()->getActionManager();
    for (int i = 0; i < 12; ++i) actions->update(0.1f);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 50));
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"d:Go", "c"}));
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "Go");
    // "Turn" has no position timeline: the sprite goes back to its base.
    manager->runAnimationsForSequenceIdTweenDuration(1, 0);
    EXPECT_EQ(sprite->getPosition(), Vec2(5, 5));
    for (int i = 0; i < 7; ++i) actions->update(0.1f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 90);
    EXPECT_EQ(listener->heard.size(), 4u);
    // The manager outlives neither its root nor what it points at.
    root->onExit();
    root->cleanup();
    reader->release();
    manager->retain();
    root->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(manager->getRootNode(), nullptr) << "the root went";
    testing::internal::CaptureStdout();
    manager->runAnimationsForSequenceNamed("Go");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("without a root node"), std::string::npos);
    manager->release();
    listener->release();
}

// Moved records follow their new node; the node they left can be animated
// afresh, and a node animated twice keeps one record.
TEST_F(BuilderReaderTest, MovedAnimationsFollowTheirNewNode) {
    auto* manager = new CCBAnimationManager();
    Node* root = Node::create();
    Node* from = Node::create();
    Node* to = Node::create();
    root->addChild(from);
    root->addChild(to);
    manager->setRootNode(root);
    CCBSequence* sequence = CCBSequence::create();
    sequence->setSequenceId(0);
    sequence->setDuration(1);
    manager->setSequences(Vector<CCBSequence*>{sequence});
    CCBSequenceProperty* turn = CCBSequenceProperty::create();
    turn->setName("rotation");
    turn->getKeyframes().pushBack(CCBKeyframe::create(0, Value(45.0f)));
    manager->setBaseValue(Value(10.0f), from, "rotation");
    manager->setBaseValue(Value(20.0f), from, "rotation");
    manager->addNodeTimeline(from, 0, turn);
    manager->moveAnimationsFromNode(from, to);
    manager->setBaseValue(Value(5.0f), from, "rotation");
    manager->runAnimationsForSequenceIdTweenDuration(0, 0);
    EXPECT_FLOAT_EQ(to->getRotation(), 45) << "the moved timeline";
    EXPECT_FLOAT_EQ(from->getRotation(), 5) << "a record of its own again";
    manager->setBaseValue(Value(30.0f), to, "opacity");
    manager->runAnimationsForSequenceIdTweenDuration(0, 0);
    EXPECT_FLOAT_EQ(to->getRotation(), 45);
    EXPECT_EQ(to->getOpacity(), 30) << "added to the moved record";
    root->cleanup();
    manager->release();
}

// Counts the live completion targets: a manager holds its target until it
// goes, so the count tells how many managers are left.
struct CountedTarget : Ref {
    static inline int live = 0;
    CountedTarget() { ++live; }
    ~CountedTarget() override { --live; }
    void completed() {}
};

// A document whose root names itself as an outlet or as its selector's
// target, read and let go again and again: the manager lists its root
// while the root is there, and the root, its tree and its manager go with
// the last hold on the root.
TEST_F(BuilderReaderTest, ARootNamingItselfGoesWithItsLastHold) {
    GameFolder folder;
    const std::string child = R"("children": [{"class": "Node", "name": "child"}])";
    const struct {
        const char* name;
        std::string root;
        bool outlet, selector;
    } cases[] = {
        {"outlet", R"({"class": "MenuItem", "outlet": {"name": "me", "target": "root"}, )" + child + "}", true, false},
        {"selector", R"({"class": "MenuItem", "selector": {"name": "onPress:", "target": "root"}, )" + child + "}",
         false, true},
        {"both", R"({"class": "MenuItem", "outlet": {"name": "me", "target": "root"}, "selector": {"name": "onPress:", "target": "root"}, )" +
                     child + "}",
         true, true},
    };
    for (const auto& c : cases) {
        writeDocument(folder, "self.json", document(R"("root": )" + c.root));
        std::vector<std::unique_ptr<NodeWatch>> nodes;
        const int managers = CountedTarget::live;
        for (int round = 0; round < 50; ++round) {
            auto* reader = new CCBReader();
            testing::internal::CaptureStdout();  // nothing resolves the selector
            Node* root = reader->readNodeGraphFromFile("self.json");
            testing::internal::GetCapturedStdout();
            ASSERT_NE(root, nullptr) << c.name;
            CCBAnimationManager* manager = reader->getAnimationManager();
            auto* target = new CountedTarget();
            manager->setAnimationCompletedCallback(target, static_cast<SEL_CallFunc>(&CountedTarget::completed));
            target->release();
            EXPECT_EQ(manager->getDocumentOutletNodes().size(), c.outlet ? 1 : 0) << c.name;
            EXPECT_EQ(manager->getDocumentCallbackNodes().size(), c.selector ? 1 : 0) << c.name;
            for (Node* listed : manager->getDocumentOutletNodes()) EXPECT_EQ(listed, root) << c.name;
            for (Node* listed : manager->getDocumentCallbackNodes()) EXPECT_EQ(listed, root) << c.name;
            for (Node* node : {root, root->getChildByName("child")}) {
                nodes.push_back(std::make_unique<NodeWatch>());
                nodes.back()->set(node);
            }
            // The reader goes first; the pool holds the root's last reference.
            reader->release();
            EXPECT_EQ(root->getUserObject(), manager);
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
        const auto live = std::count_if(nodes.begin(), nodes.end(), [](const auto& n) { return n->get() != nullptr; });
        EXPECT_EQ(live, 0) << c.name << ": nodes left of " << nodes.size();
        EXPECT_EQ(CountedTarget::live, managers) << c.name << ": managers left";
    }
}

// A sequence run while its root is off stage sets its first keyframes at
// once and starts when the root enters, however long that takes; a run
// before then replaces it.
TEST_F(BuilderReaderTest, ASequenceRunOffStageStartsWhenItsRootEnters) {
    GameFolder folder;
    writeDocument(folder, "auto.json", document(R"(
        "sequences": [{"id": 0, "name": "Go", "duration": 1}, {"id": 1, "name": "Back", "duration": 0.5}],
        "autoPlaySequenceId": 0,
        "root": {"class": "Node", "children": [{"class": "Node", "name": "child", "animations": [
            {"sequence": 0, "property": "rotation", "keyframes": [{"time": 0, "value": 10}, {"time": 1, "value": 90}]},
            {"sequence": 1, "property": "rotation", "keyframes": [{"time": 0, "value": 50}, {"time": 0.5, "value": 0}]}]}]})"));
    struct Completions : Ref, CCBAnimationManagerDelegate {
        std::vector<std::string> names;
        void completedAnimationSequenceNamed(const char* name) override { names.emplace_back(name); }
    };
    const struct {
        const char* name;
        const char* runAgain;  // before the root enters
        float first, last;
    } cases[] = {{"as read", nullptr, 10, 90}, {"run again", "Back", 50, 0}};
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    ActionManager* actions = Director::getInstance()->getActionManager();
    for (const auto& c : cases) {
        auto* reader = new CCBReader();
        Node* root = reader->readNodeGraphFromFile("auto.json");
        ASSERT_NE(root, nullptr) << c.name;
        root->retain();
        CCBAnimationManager* manager = reader->getAnimationManager();
        auto* completions = new Completions();
        manager->setDelegate(completions);
        if (c.runAgain) manager->runAnimationsForSequenceNamed(c.runAgain);
        Node* child = root->getChildByName("child");
        EXPECT_STREQ(manager->getRunningSequenceName(), c.runAgain ? c.runAgain : "Go") << c.name;
        EXPECT_FLOAT_EQ(child->getRotation(), c.first) << c.name << ": the first keyframe at once";
        EXPECT_EQ(actions->getNumberOfRunningActions(), 0) << c.name << ": nothing runs off stage";
        for (int i = 0; i < 3; ++i) scheduler->update(0.5f);
        EXPECT_FLOAT_EQ(child->getRotation(), c.first) << c.name;
        root->onEnter();
        for (int i = 0; i < 13; ++i) scheduler->update(0.1f);
        EXPECT_FLOAT_EQ(child->getRotation(), c.last) << c.name;
        EXPECT_EQ(completions->names, std::vector<std::string>{c.runAgain ? c.runAgain : "Go"}) << c.name;
        root->onExit();
        root->cleanup();
        root->release();
        reader->release();
        completions->release();
    }
}

// A document that plays a sequence as it is read, and is never shown: its
// root, tree and manager go with the last hold on the root, whether the
// sequence ends or chains to itself for ever.
TEST_F(BuilderReaderTest, AnAutoPlayedDocumentNeverShownGoesWithItsLastHold) {
    GameFolder folder;
    const struct {
        const char* name;
        int chained;
    } cases[] = {{"ending", -1}, {"chained to itself", 0}};
    for (const auto& c : cases) {
        writeDocument(folder, "auto.json", document(R"("sequences": [{"id": 0, "name": "Go", "duration": 1, "chainedSequenceId": )" +
                                                    std::to_string(c.chained) +
                                                    R"(, "callbacks": [{"time": 0.5, "name": "step", "target": "root"}]}],
            "autoPlaySequenceId": 0,
            "root": {"class": "Node", "children": [{"class": "Node", "name": "child", "animations": [
                {"sequence": 0, "property": "rotation", "keyframes": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}]})"));
        std::vector<std::unique_ptr<NodeWatch>> nodes;
        const int managers = CountedTarget::live;
        for (int round = 0; round < 20; ++round) {
            auto* reader = new CCBReader();
            Node* root = reader->readNodeGraphFromFile("auto.json");
            ASSERT_NE(root, nullptr) << c.name;
            CCBAnimationManager* manager = reader->getAnimationManager();
            EXPECT_STREQ(manager->getRunningSequenceName(), "Go") << c.name;
            auto* target = new CountedTarget();
            manager->setAnimationCompletedCallback(target, static_cast<SEL_CallFunc>(&CountedTarget::completed));
            target->release();
            for (Node* node : {root, root->getChildByName("child")}) {
                nodes.push_back(std::make_unique<NodeWatch>());
                nodes.back()->set(node);
            }
            reader->release();
            PoolManager::getInstance()->getCurrentPool()->clear();
        }
        const auto live = std::count_if(nodes.begin(), nodes.end(), [](const auto& n) { return n->get() != nullptr; });
        EXPECT_EQ(live, 0) << c.name << ": nodes left of " << nodes.size();
        EXPECT_EQ(CountedTarget::live, managers) << c.name << ": managers left";
    }
}

// A manager held on after its root goes no longer lists the root, and still
// lists the nodes it holds.
TEST_F(BuilderReaderTest, AManagerOutlivingItsRootListsWhatIsLeft) {
    GameFolder folder;
    writeDocument(folder, "self.json", document(R"("root": {"class": "MenuItem",
        "outlet": {"name": "me", "target": "root"}, "selector": {"name": "onPress:", "target": "root"},
        "children": [{"class": "MenuItem", "name": "item", "outlet": {"name": "item", "target": "root"},
                      "selector": {"name": "onItem:", "target": "root"}}]})"));
    auto* reader = new CCBReader();
    testing::internal::CaptureStdout();
    Node* root = reader->readNodeGraphFromFile("self.json");
    testing::internal::GetCapturedStdout();
    ASSERT_NE(root, nullptr);
    Node* item = root->getChildByName("item");
    CCBAnimationManager* manager = reader->getAnimationManager();
    manager->retain();
    EXPECT_EQ(manager->getDocumentOutletNodes(), (Vector<Node*>{root, item}));
    EXPECT_EQ(manager->getDocumentCallbackNodes(), (Vector<Node*>{root, item}));
    reader->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(manager->getRootNode(), nullptr) << "the root went";
    ASSERT_EQ(manager->getDocumentOutletNodes().size(), 1);
    EXPECT_EQ(manager->getDocumentOutletNodes().at(0), item);
    EXPECT_EQ(manager->getDocumentCallbackNodes().at(0), item);
    EXPECT_EQ(item->getParent(), nullptr);
    manager->release();
}

// --- in the real host -------------------------------------------------------------------

const char kProxyDocument[] = R"({"format": "quillomar-builder", "version": 1,
    "root": {"class": "", "children": [{"class": "Menu", "name": "menu", "children": [
        {"class": "MenuItem", "name": "press", "selector": {"name": "onPress:", "target": "root"}}]}]}})";

class BuilderHostTest : public ScriptSceneTest {
protected:
    CCBScriptCallbackProxy* proxyOf(const char* global) {
        return dynamic_cast<CCBScriptCallbackProxy*>(nativeOf<Node>(global));
    }
    void setOwner(CCBScriptCallbackProxy* proxy, const char* global) {
        JS::RootedValue owner(cx());
        ASSERT_TRUE(evalValue(global, &owner));
        proxy->setJSOwner(owner);
    }
};

// The document's "" root is a proxy; its menu item's "onPress:" reaches the
// owner's "onPress", with no arguments, once the owner is set; nothing
// before, and nothing while the owner is no object.
TEST_F(BuilderHostTest, AMenuSelectorReachesTheProxysOwner) {
    writeDocument(game, "proxy.json", kProxyDocument);
    eval("var calls = []; var owner = {onPress: function () { calls.push(arguments.length + (this === owner ? 'o' : '?')); }};"
         "var root = cc._Reader.create().load('proxy.json'); var item = root.getChildByName('menu').getChildByName('press');");
    CCBScriptCallbackProxy* proxy = proxyOf("root");
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->getCallbackName(), "onPress");
    EXPECT_TRUE(proxy->getJSOwner().isUndefined());
    eval("item.activate(); forceGC();");
    EXPECT_EQ(eval("calls.join()"), "");
    setOwner(proxy, "owner");
    eval("forceGC(); item.activate(); forceGC(); item.activate();");
    EXPECT_EQ(eval("calls.join()"), "0o,0o");
    setOwner(proxy, "5");
    eval("item.activate();");
    EXPECT_EQ(eval("calls.join()"), "0o,0o");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

// Names lose every colon; the name resolved last serves every handler of
// the proxy; setCallbackName keeps the name as given.
TEST_F(BuilderHostTest, TheLastResolvedNameServesEveryHandler) {
    const std::pair<const char*, const char*> names[] = {
        {"onPress:", "onPress"}, {"a:b:", "ab"}, {":x::", "x"}, {"", ""}, {nullptr, ""}, {"plain", "plain"}};
    CCBScriptCallbackProxy* proxy = CCBScriptCallbackProxy::create();
    for (auto [given, kept] : names) {
        proxy->resolveMenuItemSelector(nullptr, given);
        EXPECT_EQ(proxy->getCallbackName(), kept) << (given ? given : "null");
    }
    eval("var heard = []; var owner = {first: function () { heard.push('first'); }, second: function () { heard.push('second'); }};");
    setOwner(proxy, "owner");
    SEL_MenuHandler menu = proxy->resolveMenuItemSelector(nullptr, "first:");
    SEL_CCControlHandler control = proxy->resolveControlSelector(nullptr, "second:");
    (proxy->*menu)(nullptr);
    (proxy->*control)(nullptr, extension::Control::EventType::TOUCH_DOWN);
    EXPECT_EQ(eval("heard.join()"), "second,second");
    proxy->setCallbackName("first:");
    EXPECT_EQ(proxy->getCallbackName(), "first:");
    (proxy->*menu)(proxy);
    EXPECT_EQ(eval("heard.join()"), "second,second") << "no method \"first:\"";
    EXPECT_TRUE(proxy->assignMemberVariable(nullptr, "anything", nullptr));
}

// A clone has the owner and no name, and its one reference is its caller's;
// a copied reader releases the clone it made, so nothing piles up.
TEST_F(BuilderHostTest, ClonesGoWithTheReaderCopiedFromTheirResolver) {
    eval("var owner = {onPress: function () { this.n = (this.n || 0) + 1; }};");
    const std::size_t holders = ScriptHolder::liveCount();
    CCBScriptCallbackProxy* proxy = CCBScriptCallbackProxy::create();
    setOwner(proxy, "owner");
    auto* clone = dynamic_cast<CCBScriptCallbackProxy*>(proxy->cloneResolver());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getReferenceCount(), 1u);
    EXPECT_EQ(clone->getCallbackName(), "");
    EXPECT_EQ(&clone->getJSOwner().toObject(), &proxy->getJSOwner().toObject());
    (clone->*clone->resolveMenuItemSelector(nullptr, "onPress"))(nullptr);
    EXPECT_EQ(eval("owner.n"), "1");
    clone->release();
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 1) << "the proxy's owner alone";

    auto* reader = new CCBReader(nullptr, nullptr, proxy, nullptr);
    for (int i = 0; i < 10; ++i) (new CCBReader(*reader))->release();
    EXPECT_EQ(ScriptHolder::liveCount(), holders + 1);
    auto* copy = new CCBReader(*reader);
    EXPECT_NE(copy->getSelectorResolver(), proxy);
    EXPECT_EQ(copy->getNodeLoaderLibrary(), reader->getNodeLoaderLibrary());
    copy->release();
    reader->release();
}

// Each cc._Reader.create registers a new loader of proxies for "".
TEST_F(BuilderHostTest, EachCreateRegistersANewLoaderForTheEmptyClass) {
    NodeLoaderLibrary* library = NodeLoaderLibrary::getInstance();
    std::vector<NodeLoader*> seen;
    for (int i = 0; i < 3; ++i) {
        eval("cc._Reader.create()");
        NodeLoader* loader = library->getNodeLoader("");
        ASSERT_NE(dynamic_cast<JSLayerLoader*>(loader), nullptr);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), loader), seen.end()) << i;
        loader->retain();
        seen.push_back(loader);
    }
    for (NodeLoader* loader : seen) loader->release();
}

// setCompletedAnimationCallback keeps the this-object in slot 0 and the
// function in slot 1, writing undefined for a missing one.
TEST_F(BuilderHostTest, TheCompletionCallbackSlotsAreThisThenFunction) {
    eval("var m = new cc.BuilderAnimationManager(); var t = {}; var f = function () {};"
         "m.setCompletedAnimationCallback(t, f); forceGC();");
    JS::RootedValue manager(cx()), slot(cx());
    ASSERT_TRUE(evalValue("m", &manager));
    JS::RootedObject object(cx(), &manager.toObject());
    ASSERT_TRUE(getReservedSlotChecked(object, 0, &slot));
    JS::RootedValue t(cx()), f(cx());
    ASSERT_TRUE(evalValue("t", &t));
    ASSERT_TRUE(evalValue("f", &f));
    EXPECT_EQ(slot.toObjectOrNull(), t.toObjectOrNull());
    ASSERT_TRUE(getReservedSlotChecked(object, 1, &slot));
    EXPECT_EQ(slot.toObjectOrNull(), f.toObjectOrNull());
    eval("m.setCompletedAnimationCallback(t)");
    ASSERT_TRUE(getReservedSlotChecked(object, 1, &slot));
    EXPECT_TRUE(slot.isUndefined());
}

// Completion callbacks that outlive their runtime call nothing, and many
// restarts with live ones leave no holders or pairings behind.
TEST_F(BuilderHostTest, RestartsWithLiveCompletionCallbacks) {
    writeDocument(game, "loop.json", R"({"format": "quillomar-builder", "version": 1,
        "sequences": [{"id": 0, "name": "Loop", "duration": 0.01, "chainedSequenceId": 0}], "autoPlaySequenceId": 0,
        "root": {"class": "", "animations": [{"sequence": 0, "property": "scale",
                 "keyframes": [{"time": 0, "value": [1, 1]}, {"time": 0.01, "value": [2, 2]}]}]}})");
    LiveCounts counts;
    for (int round = 0; round < 100; ++round) {
        eval("var done = 0; var reader = cc._Reader.create(); var root = reader.load('loop.json');"
             "reader.getAnimationManager().setCompletedAnimationCallback(root, function () { done++; });"
             "var scene = new cc.Scene(); scene.addChild(root);"
             "if (cc.director.getRunningScene()) cc.director.replaceScene(scene); else cc.director.runWithScene(scene);"
             "forceGC();");
        auto* root = nativeOf<Node>("root");
        ASSERT_NE(root, nullptr);
        auto* manager = dynamic_cast<CCBAnimationManager*>(root->getUserObject());
        ASSERT_NE(manager, nullptr);
        root->retain();
        frame();
        realm.reset();
        host()->shutdownRuntime();
        host()->initRegistration();
        ASSERT_TRUE(app->launch());
        realm.emplace(cx(), host()->mainGlobal());
        // The old callback is disarmed: nothing reaches the new runtime.
        const bool entered = !root->isRunning();
        if (entered) root->onEnter();
        manager->runAnimationsForSequenceIdTweenDuration(0, 0);
        for (int i = 0; i < 3; ++i) Director::getInstance()->getActionManager()->update(0.02f);
        EXPECT_EQ(eval("typeof done"), "undefined");
        EXPECT_FALSE(JS_IsExceptionPending(cx()));
        if (entered) {
            root->onExit();
            root->cleanup();  // the action manager would keep it otherwise
        }
        root->release();
        frame();
        counts.checkRound(round);
        if (HasFailure()) break;
    }
}

// Scripts that load a document playing a chained sequence for ever and drop
// it unshown, with and without a completion callback: the roots go with
// their JS objects, and no holder or pairing is left, round after round.
TEST_F(BuilderHostTest, AutoPlayedDocumentsNeverShownGoWithTheirScriptObjects) {
    writeDocument(game, "loop.json", R"({"format": "quillomar-builder", "version": 1,
        "sequences": [{"id": 0, "name": "Loop", "duration": 0.01, "chainedSequenceId": 0}], "autoPlaySequenceId": 0,
        "root": {"class": "", "children": [{"class": "Node", "animations": [{"sequence": 0, "property": "scale",
                 "keyframes": [{"time": 0, "value": [1, 1]}, {"time": 0.01, "value": [2, 2]}]}]}]}})");
    const char* loads[] = {
        "var root = cc._Reader.create().load('loop.json');",
        "var reader = cc._Reader.create(); var root = reader.load('loop.json');"
        "reader.getAnimationManager().setCompletedAnimationCallback(root, function () {}); reader = null;",
    };
    for (const char* load : loads) {
        LiveCounts counts;
        std::vector<std::unique_ptr<NodeWatch>> roots;
        for (int round = 0; round < 20; ++round) {
            eval(load);
            roots.push_back(std::make_unique<NodeWatch>());
            roots.back()->set(nativeOf<Node>("root"));
            ASSERT_NE(roots.back()->get(), nullptr) << load;
            eval("root = null; forceGC();");
            frame();
            counts.checkRound(round);
        }
        eval("forceGC();");
        frame();
        const auto live = std::count_if(roots.begin(), roots.end(), [](const auto& r) { return r->get() != nullptr; });
        EXPECT_EQ(live, 0) << load;
    }
}

}  // namespace

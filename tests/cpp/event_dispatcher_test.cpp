// The engine stand-in's event dispatcher: listener order, custom events,
// changes during a dispatch, stopping, touch claiming and swallowing, pausing
// with nodes, and the view's input reaching listeners through its injection
// methods; driven directly without a script runtime.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <memory>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/EventKeyboard.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerMouse.h"
#include "base/EventListenerTouch.h"
#include "base/EventMouse.h"
#include "base/EventTouch.h"
#include "base/ScriptSupport.h"
#include "base/Touch.h"
#include "platform/GLViewImpl.h"

using namespace cocos2d;

namespace {

using Journal = std::vector<std::string>;

// Height of the view every test opens, and what turns a view y, counted down from the top, into a
// GL y, counted up from the bottom: 40 from the top becomes 540 - 40 = 500.
constexpr float kWinHeight = 540.0f;

// A custom listener that says when it is destroyed.
class TrackedListener : public EventListenerCustom {
public:
    // Hands out the listener the way the engine's own create() functions do: autoreleased, so the
    // pool holds the first reference until it is cleared. The flag behind `destroyed` has to
    // outlive the listener, because the destructor writes to it.
    static TrackedListener* create(const std::string& name, bool* destroyed,
                                   const std::function<void(EventCustom*)>& callback) {
        auto* listener = new TrackedListener(destroyed);
        listener->init(name, callback);
        listener->autorelease();
        return listener;
    }
    ~TrackedListener() override { *_destroyed = true; }

private:
    // Private, so that listeners come from create() and are heap objects with an autoreleased
    // first reference.
    explicit TrackedListener(bool* destroyed) : _destroyed(destroyed) {}
    bool* _destroyed;
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // The dispatcher belongs to the director, so the pointer kept here is good until TearDown()
    // ends the director. The view goes in first, as the tests use both together.
    void SetUp() override {
        director = Director::getInstance();
        view = GLViewImpl::createWithRect("events", Rect(0, 0, 960, kWinHeight));
        director->setOpenGLView(view);
        dispatcher = director->getEventDispatcher();
    }

    // The order matters: the script engine goes first, then the pool, so that autoreleased
    // listeners and nodes are let go while the director and its dispatcher still exist.
    void TearDown() override {
        ScriptEngineManager::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        // getInstance() would make a new director if the old one is gone, so this asks for a
        // living one. In cocos2d-x end() just marks the director, and the following mainLoop()
        // does the teardown; without that loop the state would leak into the next test.
        if (Director* alive = Director::getInstanceIfAlive()) {
            alive->end();
            alive->mainLoop();
        }
    }

    // A running scene; objects made before this are let go by the frame's
    // pool drain unless something holds them.
    Scene* runScene() {
        // One turn of the main loop makes the scene the running one. From then on a node added to
        // it enters at once, and node listeners get events; without a running scene they stay
        // paused. The same turn drains the pool, so tests create their nodes after this call.
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        return scene;
    }

    // A custom listener for "probe" that notes its label.
    EventListenerCustom* noting(const std::string& label) {
        // The label is copied into the handler, so it may be a temporary. The listener is
        // autoreleased: unless a dispatcher takes it or the test retains it, it dies at the next
        // pool clear.
        return EventListenerCustom::create("probe", [this, label](EventCustom*) { journal.push_back(label); });
    }

    // Clearing first makes the result the calls of this one dispatch, in order. It is a copy, so a
    // later probe does not change an earlier result.
    Journal probe() {
        journal.clear();
        dispatcher->dispatchCustomEvent("probe");
        return journal;
    }

    // A one-by-one touch listener that notes each call with its touch's id
    // and claims the touches `claims` accepts.
    EventListenerTouchOneByOne* touchNoting(const std::string& label, std::function<bool(Touch*)> claims) {
        // The id noted is the touch's slot, as given by getID(), and not the id the caller passed
        // to the view. `claims` is copied into the handler and outlives this call.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, label, claims](Touch* t, Event*) {
            // Noted before `claims` is asked, so a touch the listener turns down still leaves a
            // "began" entry. Later entries for that touch then show whether the refusal was kept
            // to.
            journal.push_back(label + ".began" + std::to_string(t->getID()));
            return claims(t);
        };
        listener->onTouchMoved = [this, label](Touch* t, Event*) {
            journal.push_back(label + ".moved" + std::to_string(t->getID()));
        };
        listener->onTouchEnded = [this, label](Touch* t, Event*) {
            journal.push_back(label + ".ended" + std::to_string(t->getID()));
        };
        listener->onTouchCancelled = [this, label](Touch* t, Event*) {
            journal.push_back(label + ".cancelled" + std::to_string(t->getID()));
        };
        return listener;
    }

    // Makes one entry for each call, not for each touch, with the ids run together: a call with
    // touches 0 and 1 would give "all.began01". That shows which touches were delivered in one
    // batch.
    EventListenerTouchAllAtOnce* touchesNoting(const std::string& label) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // A function that makes handlers: it is called once for each phase. The returned handler
        // keeps `what` as a bare pointer, which is fine for the string literals passed below, and
        // its own copy of the label.
        auto note = [this, label](const char* what) {
            return [this, label, what](const std::vector<Touch*>& touches, Event*) {
                std::string entry = label + "." + what;
                for (Touch* t : touches) entry += std::to_string(t->getID());
                journal.push_back(entry);
            };
        };
        listener->onTouchesBegan = note("began");
        listener->onTouchesMoved = note("moved");
        listener->onTouchesEnded = note("ended");
        listener->onTouchesCancelled = note("cancelled");
        return listener;
    }

    // Touches through the view, by the caller's ids, all at one point.
    void touches(EventTouch::EventCode code, std::vector<intptr_t> ids) {
        // Each touch gets the same position, (10, 20) in view coordinates, since these tests tell
        // touches apart by id. Both arrays are sized from `ids`, so the three always agree with
        // the count.
        std::vector<float> xs(ids.size(), 10.0f), ys(ids.size(), 20.0f);
        int n = static_cast<int>(ids.size());
        // Covers the four phases. Another code does nothing here, so a test that needs an invalid
        // code has to build the event itself.
        switch (code) {
        case EventTouch::EventCode::BEGAN: view->handleTouchesBegin(n, ids.data(), xs.data(), ys.data()); break;
        case EventTouch::EventCode::MOVED: view->handleTouchesMove(n, ids.data(), xs.data(), ys.data()); break;
        case EventTouch::EventCode::ENDED: view->handleTouchesEnd(n, ids.data(), xs.data(), ys.data()); break;
        case EventTouch::EventCode::CANCELLED: view->handleTouchesCancel(n, ids.data(), xs.data(), ys.data()); break;
        }
    }

    Director* director = nullptr;
    GLViewImpl* view = nullptr;
    EventDispatcher* dispatcher = nullptr;
    // Shared by the listeners of a test, which reach it through the fixture, so the order of
    // entries is the order of calls across all of them. It starts empty, as gtest builds a new
    // fixture for each test. probe() clears it; touches() does not.
    Journal journal;
};

// Order.

TEST_F(EventDispatcherTest, NegativeFixedThenSceneGraphFrontMostFirstThenPositiveFixed) {
    // The scene has to be running, or the node listeners added below would be paused and missing
    // from the result.
    Scene* scene = runScene();
    Node *a = Node::create(), *b = Node::create(), *c = Node::create(), *aChild = Node::create();
    // a and c both have local z 0, so their order of adding decides between them: a is drawn
    // before c once c's global z is out of play. b's -1 puts it behind the scene itself.
    scene->addChild(a);
    scene->addChild(b, -1);
    scene->addChild(c);
    a->addChild(aChild);
    c->setGlobalZOrder(5);
    // Added in an order that none of the expected ones is.
    dispatcher->addEventListenerWithFixedPriority(noting("+2"), 2);
    dispatcher->addEventListenerWithSceneGraphPriority(noting("a"), a);
    dispatcher->addEventListenerWithFixedPriority(noting("-1"), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(noting("c"), c);
    dispatcher->addEventListenerWithSceneGraphPriority(noting("aChild"), aChild);
    dispatcher->addEventListenerWithFixedPriority(noting("+1"), 1);
    dispatcher->addEventListenerWithSceneGraphPriority(noting("b"), b);
    dispatcher->addEventListenerWithFixedPriority(noting("-5"), -5);
    dispatcher->addEventListenerWithSceneGraphPriority(noting("scene"), scene);

    // Drawn: b (local z -1), the scene, a, aChild, then c (global z 5).
    EXPECT_EQ(probe(), (Journal{"-5", "-1", "c", "aChild", "a", "scene", "b", "+1", "+2"}));

    // The order follows the tree as it is at each dispatch.
    b->setLocalZOrder(10);
    // With c back at global z 0 the drawing order is scene, a, aChild, c, b, and events run
    // through it backwards. Nothing is registered again, so a sorting kept from the first probe
    // would fail here.
    c->setGlobalZOrder(0);
    EXPECT_EQ(probe(), (Journal{"-5", "-1", "b", "c", "aChild", "a", "scene", "+1", "+2"}));

    // Added last in line at 3, then moved to -10, which is ahead of -5, the lowest until now. This
    // checks that changing the priority of a registered listener sorts the list anew.
    EventListenerCustom* moved = noting("moved");
    dispatcher->addEventListenerWithFixedPriority(moved, 3);
    dispatcher->setPriority(moved, -10);
    EXPECT_EQ(probe().front(), "moved");
    dispatcher->setPriority(moved, 0);
    EXPECT_EQ(moved->getFixedPriority(), -10) << "0 stays the scene graph's";
}

// Each refused addition must leave the listener as it was. The table pairs a way of adding with a
// listener, and the loop compares the state before and after the attempt.
TEST_F(EventDispatcherTest, RefusesListenersItCannotTake) {
    Node* node = Node::create();
    EventListenerCustom* registered = noting("registered");
    dispatcher->addEventListenerWithFixedPriority(registered, 1);
    struct Case {
        const char* what;
        std::function<void(EventListener*)> add;
        EventListener* listener;
    };
    // Returns the adding step as a function with its priority filled in, so that both ways of
    // registering fit the one `add` field of the table.
    auto fixed = [this](int priority) {
        return [this, priority](EventListener* l) { dispatcher->addEventListenerWithFixedPriority(l, priority); };
    };
    auto withNode = [this](Node* n) {
        return [this, n](EventListener* l) { dispatcher->addEventListenerWithSceneGraphPriority(l, n); };
    };
    const Case cases[] = {
        {"fixed priority 0", fixed(0), noting("zero")},
        {"no node", withNode(nullptr), noting("no node")},
        {"without a callback", fixed(1), EventListenerCustom::create("probe", nullptr)},
        {"a touch listener without a began handler", fixed(1), EventListenerTouchOneByOne::create()},
        {"a keyboard listener without handlers", withNode(node), EventListenerKeyboard::create()},
        {"a second time", fixed(2), registered},
        {"a second time with a node", withNode(node), registered},
    };
    for (const Case& c : cases) {
        // Compared with the state before instead of with false, because the last two cases use a
        // listener that is registered already and has to stay so.
        bool wasRegistered = c.listener->isRegistered();
        // A dispatcher holds a reference to each listener it takes. An unchanged count shows that
        // a refusal did not retain the listener, which would leak it, nor release it, which would
        // free it too early.
        unsigned int references = c.listener->getReferenceCount();
        c.add(c.listener);
        EXPECT_EQ(c.listener->isRegistered(), wasRegistered) << c.what;
        EXPECT_EQ(c.listener->getReferenceCount(), references) << c.what;
    }
    // Null listeners stand outside the table because its loop reads the listener's state. Here it
    // is enough that the calls return.
    dispatcher->addEventListenerWithFixedPriority(nullptr, 1);
    dispatcher->addEventListenerWithSceneGraphPriority(nullptr, node);
    // The table tried to add this one again at priority 2 and with a node. Its priority is still
    // 1, and the single entry below shows it was not put into a second list.
    EXPECT_EQ(registered->getFixedPriority(), 1);
    EXPECT_EQ(probe(), (Journal{"registered"})) << "called once";
}

// Custom events.

TEST_F(EventDispatcherTest, CustomEventsReachTheirNameWithTheirData) {
    int data = 7;
    std::vector<std::pair<std::string, void*>> seen;
    // One handler for both names; each registration gets its own copy, but all copies write to the
    // same `seen`. The name in the event tells which dispatch arrived.
    auto note = [&seen](EventCustom* e) { seen.emplace_back(e->getEventName(), e->getUserData()); };
    EventListenerCustom* onShow = dispatcher->addCustomEventListener("game_on_show", note);
    dispatcher->addCustomEventListener("game_on_hide", note);
    ASSERT_NE(onShow, nullptr);
    EXPECT_TRUE(onShow->isRegistered());
    // addCustomEventListener() takes no priority and registers at fixed priority 1, so such
    // listeners run after those of the scene graph.
    EXPECT_EQ(onShow->getFixedPriority(), 1);
    EXPECT_TRUE(dispatcher->hasEventListener("game_on_show"));
    EXPECT_FALSE(dispatcher->hasEventListener("game_on_pause"));

    dispatcher->dispatchCustomEvent("game_on_show", &data);
    // Nobody listens for this name, so the dispatch is dropped without a trace: three dispatches,
    // two entries.
    dispatcher->dispatchCustomEvent("game_on_pause", &data);
    // Without a second argument the user data is null, which the second entry checks.
    dispatcher->dispatchCustomEvent("game_on_hide");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, void*>{"game_on_show", &data}));
    EXPECT_EQ(seen[1], (std::pair<std::string, void*>{"game_on_hide", nullptr}));

    // An event made by hand reaches the listeners the same way.
    EventCustom event("game_on_show");
    dispatcher->dispatchEvent(&event);
    EXPECT_EQ(seen.size(), 3u);

    // Removal goes by name: the listener for "game_on_hide" stays registered and is used for the
    // checks of the enabled switch below.
    dispatcher->removeCustomEventListeners("game_on_show");
    EXPECT_FALSE(onShow->isRegistered());
    EXPECT_FALSE(dispatcher->hasEventListener("game_on_show"));
    dispatcher->dispatchCustomEvent("game_on_show");
    EXPECT_EQ(seen.size(), 3u);

    dispatcher->setEnabled(false);
    dispatcher->dispatchCustomEvent("game_on_hide");
    EXPECT_EQ(seen.size(), 3u) << "a disabled dispatcher delivers nothing";
    // Switching back on brings back the old registrations, but not the event sent meanwhile: the
    // count goes from 3 to 4, not to 5.
    dispatcher->setEnabled(true);
    dispatcher->dispatchCustomEvent("game_on_hide");
    EXPECT_EQ(seen.size(), 4u);
}

// An event's type and its C++ class can disagree, and a handler call that trusts the type alone
// would cast a plain Event to a class it is not. Listeners of several kinds are set up, and each
// malformed event must pass them all by.
TEST_F(EventDispatcherTest, EventsOfTheWrongClassReachNoHandler) {
    int keys = 0, customs = 0, others = 0;
    auto* mouse = EventListenerMouse::create();
    // One lambda fills all four handlers, so a call of whichever kind shows in `others`.
    mouse->onMouseDown = mouse->onMouseUp = mouse->onMouseMove = mouse->onMouseScroll = [&others](EventMouse*) {
        ++others;
    };
    dispatcher->addEventListenerWithFixedPriority(mouse, 1);
    auto* touch = EventListenerTouchOneByOne::create();
    // Counts the call and claims the touch in one expression. Claiming matters: were a touch let
    // through, the later phases would be counted too.
    touch->onTouchBegan = [&others](Touch*, Event*) { return ++others > 0; };
    touch->onTouchMoved = touch->onTouchEnded = touch->onTouchCancelled = [&others](Touch*, Event*) { ++others; };
    dispatcher->addEventListenerWithFixedPriority(touch, 1);
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&keys](EventKeyboard::KeyCode, Event*) { ++keys; };
    keyboard->onKeyReleased = [&keys](EventKeyboard::KeyCode, Event*) { ++keys; };
    dispatcher->addEventListenerWithFixedPriority(keyboard, 1);
    // A custom listener under the keyboard listeners' ID.
    dispatcher->addCustomEventListener(EventListenerKeyboard::LISTENER_ID, [&customs](EventCustom*) { ++customs; });

    // Plain events of each type, as a script can make them, and one with a
    // type outside the enumeration.
    for (int type = 0; type <= 7; ++type) {
        // The cast lets the loop reach values past the enumeration as well. None of these events
        // has the members of a keyboard, touch or mouse event.
        Event plain(static_cast<Event::Type>(type));
        dispatcher->dispatchEvent(&plain);
    }
    dispatcher->dispatchEvent(nullptr);
    // Here the class is right and the value inside is not: with no handler for mouse event type
    // 42, nothing may be called.
    EventMouse noMouseType(static_cast<EventMouse::MouseEventType>(42));
    dispatcher->dispatchEvent(&noMouseType);
    Touch finger;
    EventTouch badCode;
    // The event carries a real touch, so it is the code 9 that keeps the handlers from being
    // called, and not an empty list of touches.
    badCode.setTouches({&finger});
    badCode.setEventCode(static_cast<EventTouch::EventCode>(9));
    dispatcher->dispatchEvent(&badCode);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(customs, 0);
    EXPECT_EQ(others, 0);

    dispatcher->dispatchCustomEvent(EventListenerKeyboard::LISTENER_ID);
    EXPECT_EQ(customs, 1);
    EXPECT_EQ(keys, 0) << "a custom event named like a built-in kind reaches custom listeners only";
    // The counterpart to the checks above: a proper key event does arrive, so the zeros were not
    // due to a keyboard listener that is deaf. `customs` stays at 1, so the shared ID mixes the
    // two kinds in neither direction.
    EventKeyboard key(EventKeyboard::KeyCode::KEY_A, true);
    dispatcher->dispatchEvent(&key);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(customs, 1);
}

// Changes while dispatching.

TEST_F(EventDispatcherTest, ListenersAddedOrRemovedDuringADispatch) {
    // These locals are captured by reference and so have to live through both probes. The flags
    // also get written by the destructors of the listeners.
    bool selfDestroyed = false;
    bool removedDestroyed = false;
    EventListenerCustom* late = nullptr;
    EventListenerCustom* readded = nullptr;
    // Declared before it is assigned because the handler refers to it. The capture is by
    // reference, so at the time of the call it sees the finished pointer and not the null it
    // starts with.
    TrackedListener* self = nullptr;
    self = TrackedListener::create("probe", &selfDestroyed, [&](EventCustom*) {
        journal.push_back("self");
        // The running handler is stored inside the listener being removed. The dispatcher holds
        // the last reference, so freeing it at once would destroy the handler, captures and all,
        // in the middle of its run.
        dispatcher->removeEventListener(self);
        EXPECT_FALSE(selfDestroyed) << "kept while its handler runs";
        EXPECT_FALSE(self->isRegistered());
        dispatcher->removeEventListener(late);
        // Removed and added again within one handler, going from priority 3 to 4. The current
        // dispatch, which has not reached it yet, must treat it as new and skip it; the next one
        // must find it once and not twice.
        dispatcher->removeEventListener(readded);
        dispatcher->addEventListenerWithFixedPriority(readded, 4);
        dispatcher->addEventListenerWithFixedPriority(noting("added"), 5);
    });
    late = TrackedListener::create("probe", &removedDestroyed, [this](EventCustom*) { journal.push_back("late"); });
    readded = noting("readded");
    // Priority 1 makes this one run first, while the two it changes are still waiting their turn.
    dispatcher->addEventListenerWithFixedPriority(self, 1);
    dispatcher->addEventListenerWithFixedPriority(late, 2);
    dispatcher->addEventListenerWithFixedPriority(readded, 3);
    // From here the plain pointers `late` and `readded` are good only as long as the dispatcher
    // holds them, and `late` is not used again after the handler removes it.
    PoolManager::getInstance()->getCurrentPool()->clear();  // the dispatcher's references only

    EXPECT_EQ(probe(), (Journal{"self"})) << "removed and re-added ones wait, added ones wait";
    EXPECT_TRUE(selfDestroyed) << "let go once the dispatch ended";
    EXPECT_TRUE(removedDestroyed);
    // `self` and `late` are gone for good. "readded" at 4 comes before "added" at 5.
    EXPECT_EQ(probe(), (Journal{"readded", "added"})) << "each once, at its new priority";
    EXPECT_EQ(readded->getFixedPriority(), 4);
}

TEST_F(EventDispatcherTest, NestedDispatchesAndRemovalOfEverythingFromAHandler) {
    // Counts the deliveries of the nested event: the first nested dispatch finds its listener and
    // makes it 1, the second comes after the removal and leaves it there.
    int inner = 0;
    dispatcher->addCustomEventListener("inner", [&inner](EventCustom*) { ++inner; });
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("probe",
                                    [this](EventCustom*) {
                                        journal.push_back("first");
                                        dispatcher->dispatchCustomEvent("inner");
                                        // Removes the listener whose handler is running, the one
                                        // of the nested event and "second", which was next in
                                        // line. The outer dispatch has to go on after this without
                                        // touching any of them.
                                        dispatcher->removeAllEventListeners();
                                        dispatcher->dispatchCustomEvent("inner");
                                    }),
        1);
    dispatcher->addEventListenerWithFixedPriority(noting("second"), 2);
    EXPECT_EQ(probe(), (Journal{"first"}));
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(dispatcher->hasEventListener("probe"));
    EXPECT_EQ(probe(), Journal{});
}

TEST_F(EventDispatcherTest, StoppedEventsReachNoFurtherListener) {
    auto stopping = [this](const std::string& label) {
        return EventListenerCustom::create("probe", [this, label](EventCustom* e) {
            journal.push_back(label);
            e->stopPropagation();
        });
    };
    // Runs before the stopper, which shows that stopping affects what comes later in the order and
    // undoes nothing.
    dispatcher->addEventListenerWithFixedPriority(noting("first"), -1);
    dispatcher->addEventListenerWithFixedPriority(stopping("stopper"), 1);
    dispatcher->addEventListenerWithFixedPriority(noting("after"), 2);
    EXPECT_EQ(probe(), (Journal{"first", "stopper"}));

    // Touches: a one-by-one listener stops the event for every touch and for
    // the all-at-once listeners.
    auto* stopper = touchNoting("stopper", [](Touch*) { return false; });
    // Copied out before the member is replaced, so the new handler can stop the event and still go
    // through the noting one. Reading the member at call time would make the new handler call
    // itself.
    auto onTouchBegan = stopper->onTouchBegan;
    stopper->onTouchBegan = [onTouchBegan](Touch* t, Event* e) {
        e->stopPropagation();
        return onTouchBegan(t, e);
    };
    dispatcher->addEventListenerWithFixedPriority(stopper, 1);
    dispatcher->addEventListenerWithFixedPriority(touchNoting("next", [](Touch*) { return true; }), 2);
    dispatcher->addEventListenerWithFixedPriority(touchesNoting("all"), 3);
    journal.clear();
    // Two touches travel in one event. The stopper stops it at the first, slot 0, so slot 1 is
    // offered to nobody, "next" is skipped and the all-at-once listener gets no call.
    touches(EventTouch::EventCode::BEGAN, {5, 6});
    EXPECT_EQ(journal, (Journal{"stopper.began0"}));
}

// Touches.

TEST_F(EventDispatcherTest, TouchesAreClaimedSwallowedAndLeftToAllAtOnce) {
    // a claims each touch but does not swallow, b claims and swallows slot 0 alone, and c claims
    // whatever gets as far as it. Together they separate claiming, which decides who hears of
    // later phases, from swallowing, which decides who hears of the touch at all.
    auto* a = touchNoting("a", [](Touch*) { return true; });
    auto* b = touchNoting("b", [](Touch* t) { return t->getID() == 0; });
    b->setSwallowTouches(true);
    auto* c = touchNoting("c", [](Touch*) { return true; });
    dispatcher->addEventListenerWithFixedPriority(a, 1);
    dispatcher->addEventListenerWithFixedPriority(b, 2);
    dispatcher->addEventListenerWithFixedPriority(c, 3);
    dispatcher->addEventListenerWithFixedPriority(touchesNoting("all"), 4);

    // Ids 100 and 200 take touch slots 0 and 1.
    touches(EventTouch::EventCode::BEGAN, {100, 200});
    // The loop goes touch by touch: touch 0 visits a and b and ends there, then touch 1 visits a,
    // b, which turns it down, and c. The all-at-once listener comes last and gets what is left,
    // just touch 1.
    EXPECT_EQ(journal, (Journal{"a.began0", "b.began0", "a.began1", "b.began1", "c.began1", "all.began1"}))
        << "b claims and swallows touch 0";
    journal.clear();
    touches(EventTouch::EventCode::MOVED, {100, 200});
    // Swallowing lasts: b's "began" answer keeps touch 0 from c and "all" in this phase too. b is
    // not asked about touch 1, having refused it.
    EXPECT_EQ(journal, (Journal{"a.moved0", "b.moved0", "a.moved1", "c.moved1", "all.moved1"}))
        << "moves reach only the claiming listeners";
    journal.clear();
    touches(EventTouch::EventCode::ENDED, {100});
    // The one touch in this event is swallowed, so nothing is left for the all-at-once listener,
    // and it is not called with an empty list.
    EXPECT_EQ(journal, (Journal{"a.ended0", "b.ended0"}));
    journal.clear();
    touches(EventTouch::EventCode::MOVED, {100});
    EXPECT_EQ(journal, Journal{}) << "an ended touch is gone";
    // Id 300 never began, so it has no slot and is dropped from the event; 200 still holds slot 1.
    // The journal was empty before, hence no clear.
    touches(EventTouch::EventCode::CANCELLED, {200, 300});
    EXPECT_EQ(journal, (Journal{"a.cancelled1", "c.cancelled1", "all.cancelled1"}));

    // A new touch gets the freed slot 0 again and starts unclaimed.
    journal.clear();
    // b claims slot 0 as before but lets it through now, so c and the all-at-once listener hear of
    // it as well.
    b->setSwallowTouches(false);
    touches(EventTouch::EventCode::BEGAN, {300});
    EXPECT_EQ(journal, (Journal{"a.began0", "b.began0", "c.began0", "all.began0"}));
}

TEST_F(EventDispatcherTest, TouchObjectsLastTheGestureAndKeepTheirPositions) {
    std::vector<Touch*> seen;
    auto* listener = EventListenerTouchOneByOne::create();
    // Keeps the touch pointers to compare their identity later. Returning true is needed: an
    // unclaimed touch would bring no move.
    listener->onTouchBegan = [&seen](Touch* t, Event* e) {
        seen.push_back(t);
        EXPECT_EQ(static_cast<EventTouch*>(e)->getEventCode(), EventTouch::EventCode::BEGAN);
        return true;
    };
    // Filled in by the move handler through references and checked after the dispatch.
    Vec2 start, previous, location, inView;
    listener->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t);
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
        inView = t->getLocationInView();
    };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    intptr_t id = 7;
    float x = 30, y = 40;
    view->handleTouchesBegin(1, &id, &x, &y);
    // One position differs from the other in both x and y, so a mix-up of old and new or of the
    // axes would show.
    x = 35, y = 60;
    view->handleTouchesMove(1, &id, &x, &y);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]) << "one touch object for the gesture";
    // The caller's id 7 is turned into the first free slot, 0.
    EXPECT_EQ(seen[0]->getID(), 0);
    // 540 - 40 = 500. After a single move the previous position is still the one of the press; it
    // takes a second move to tell the two apart.
    EXPECT_EQ(start, Vec2(30, kWinHeight - 40));
    EXPECT_EQ(previous, Vec2(30, kWinHeight - 40));
    EXPECT_EQ(location, Vec2(35, kWinHeight - 60));
    EXPECT_EQ(inView, Vec2(35, 60));

    // Refused input changes nothing.
    view->handleTouchesBegin(0, &id, &x, &y);
    // A count of zero, missing ids and a negative count are each turned away before a listener is
    // called.
    view->handleTouchesMove(1, nullptr, &x, &y);
    view->handleTouchesEnd(-1, &id, &x, &y);
    EXPECT_EQ(seen.size(), 2u);
}

// Pausing with nodes.

TEST_F(EventDispatcherTest, NodeListenersPauseWhileTheirNodeIsNotRunning) {
    Scene* scene = runScene();
    // Not in the scene yet, so neither node is running and both listeners start out paused.
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    auto* parentListener = noting("parent");
    auto* childListener = noting("child");
    dispatcher->addEventListenerWithSceneGraphPriority(parentListener, parent);
    dispatcher->addEventListenerWithSceneGraphPriority(childListener, child);
    EXPECT_TRUE(parentListener->isPaused());
    EXPECT_EQ(parentListener->getAssociatedNode(), parent);
    EXPECT_EQ(probe(), Journal{}) << "not running yet";

    scene->addChild(parent);
    // The child is drawn after its parent and so comes first for events.
    EXPECT_EQ(probe(), (Journal{"child", "parent"})) << "onEnter resumes them";

    dispatcher->pauseEventListenersForTarget(parent, true);
    EXPECT_EQ(probe(), Journal{});
    dispatcher->resumeEventListenersForTarget(parent);
    EXPECT_EQ(probe(), (Journal{"parent"})) << "not recursive unless asked";
    // Puts both back to running, so that what the next probe lacks is due to the child's own
    // pause() alone.
    dispatcher->resumeEventListenersForTarget(parent, true);
    child->pause();
    EXPECT_EQ(probe(), (Journal{"parent"})) << "a node's pause pauses its listeners";
    child->resume();

    // The node leaves the scene but is not destroyed, as the pool still holds it. Its listeners
    // therefore stay registered, paused, and adding it back is enough to wake them.
    scene->removeChild(parent, false);
    EXPECT_EQ(probe(), Journal{}) << "onExit pauses them";
    EXPECT_TRUE(childListener->isRegistered());
    scene->addChild(parent);
    EXPECT_EQ(probe(), (Journal{"child", "parent"}));

    // A listener added to a running node starts at once.
    auto* late = noting("late");
    dispatcher->addEventListenerWithSceneGraphPriority(late, child);
    EXPECT_FALSE(late->isPaused());
}

TEST_F(EventDispatcherTest, RemovingByTargetTypeAndEverything) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    auto* parentListener = noting("parent");
    auto* childListener = noting("child");
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseDown = [](EventMouse*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(parentListener, parent);
    dispatcher->addEventListenerWithSceneGraphPriority(childListener, child);
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, child);
    dispatcher->addEventListenerWithFixedPriority(mouse, -1);

    // Takes the parent's own listener out and clears its link to the node, so the listener keeps
    // no pointer to a node that may die before it.
    dispatcher->removeEventListenersForTarget(parent);
    EXPECT_FALSE(parentListener->isRegistered());
    EXPECT_EQ(parentListener->getAssociatedNode(), nullptr);
    EXPECT_TRUE(childListener->isRegistered()) << "not recursive unless asked";
    dispatcher->removeEventListenersForType(EventListener::Type::KEYBOARD);
    EXPECT_FALSE(keyboard->isRegistered());
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerKeyboard::LISTENER_ID));
    dispatcher->removeEventListenersForType(EventListener::Type::CUSTOM);
    dispatcher->removeEventListenersForType(static_cast<EventListener::Type>(99));
    EXPECT_TRUE(childListener->isRegistered()) << "custom and unknown types remove nothing";
    // The parent has no listeners left by now, but the search has to go down to the child all the
    // same. The mouse listener has a fixed priority and no node, so it stays.
    dispatcher->removeEventListenersForTarget(parent, true);
    EXPECT_FALSE(childListener->isRegistered());
    EXPECT_TRUE(mouse->isRegistered());

    // A removed listener can be added again, here or elsewhere.
    auto* other = new EventDispatcher();
    // parentListener can be used here although it was removed above, because the pool has not been
    // cleared since it was made.
    other->addEventListenerWithFixedPriority(parentListener, 1);
    EXPECT_TRUE(parentListener->isRegistered());
    dispatcher->removeEventListener(parentListener);
    EXPECT_TRUE(parentListener->isRegistered()) << "a dispatcher removes only its own listeners";
    // Read while the second dispatcher still holds the listener. That dispatcher has a single
    // reference, so release() destroys it, and the count must drop by exactly one.
    unsigned int references = parentListener->getReferenceCount();
    other->release();
    EXPECT_FALSE(parentListener->isRegistered()) << "a dispatcher lets go of its listeners when it goes";
    EXPECT_EQ(parentListener->getReferenceCount(), references - 1);

    dispatcher->removeAllEventListeners();
    EXPECT_FALSE(mouse->isRegistered());
    EXPECT_FALSE(dispatcher->hasEventListener(EventListenerMouse::LISTENER_ID));
}

TEST_F(EventDispatcherTest, ANodeTakesItsListenersAlongWhenItGoes) {
    Scene* scene = runScene();
    Node* doomed = Node::create();
    scene->addChild(doomed);
    auto* first = noting("first");
    auto* second = noting("second");
    dispatcher->addEventListenerWithSceneGraphPriority(first, doomed);
    dispatcher->addEventListenerWithSceneGraphPriority(second, doomed);
    // These references let the test look at the listeners after the node and the dispatcher have
    // dropped them.
    first->retain();
    second->retain();
    // Drops the scene's reference; the one from create() is in the pool, so it takes the clear
    // below to destroy the node.
    scene->removeChild(doomed);
    PoolManager::getInstance()->getCurrentPool()->clear();  // the node goes
    EXPECT_FALSE(first->isRegistered());
    EXPECT_FALSE(second->isRegistered());
    EXPECT_EQ(first->getAssociatedNode(), nullptr);
    // Of three references, the pool's, the dispatcher's and the test's, just the last is left.
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the dispatcher let go of it";
    EXPECT_EQ(probe(), Journal{});
    first->release();
    second->release();

    // Destroyed by a handler of the same dispatch: its listener, later in
    // the order, is not called.
    Node* victim = Node::create();
    // With this reference and the scene's, the victim outlives the pool clear below. The handler
    // can then destroy it at a chosen moment by dropping both; a reference left in the pool would
    // keep it alive through the dispatch.
    victim->retain();
    scene->addChild(victim);
    PoolManager::getInstance()->getCurrentPool()->clear();
    auto* killer = EventListenerCustom::create("probe", [this, scene, victim](EventCustom*) {
        journal.push_back("killer");
        scene->removeChild(victim);
        victim->release();
    });
    // A negative priority puts the killer ahead of the scene graph's listeners, so the victim's is
    // still to come when its node dies.
    dispatcher->addEventListenerWithFixedPriority(killer, -1);
    dispatcher->addEventListenerWithSceneGraphPriority(noting("victim"), victim);
    EXPECT_EQ(probe(), (Journal{"killer"}));
    // Has to go before the next probe: its handler holds a plain pointer to the destroyed node and
    // would release it a second time.
    dispatcher->removeEventListener(killer);
    EXPECT_EQ(probe(), Journal{});

    // A node that changes dispatchers leaves its listeners behind.
    Node* mover = Node::create();
    auto* stays = noting("stays");
    dispatcher->addEventListenerWithSceneGraphPriority(stays, mover);
    auto* other = new EventDispatcher();
    mover->setEventDispatcher(other);
    other->release();
    EXPECT_FALSE(stays->isRegistered());
}

// Listener copies.

TEST_F(EventDispatcherTest, ClonesCopyHandlersAndSettingsButNotRegistration) {
    auto* original = touchNoting("copy", [](Touch*) { return true; });
    original->setSwallowTouches(true);
    dispatcher->addEventListenerWithFixedPriority(original, 1);
    EventListenerTouchOneByOne* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isRegistered());
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_TRUE(copy->checkAvailable());
    // With the original out of the way the single entry below must come from the copy.
    dispatcher->removeEventListener(original);
    dispatcher->addEventListenerWithFixedPriority(copy, 1);
    touches(EventTouch::EventCode::BEGAN, {1});
    EXPECT_EQ(journal, (Journal{"copy.began0"}));

    EventListenerCustom* custom = noting("custom copy");
    // Cloned through the base class, so the call has to pick the derived clone() at run time; the
    // cast below checks that a real custom listener came back.
    EventListener* customCopy = static_cast<EventListener*>(custom)->clone();
    ASSERT_NE(dynamic_cast<EventListenerCustom*>(customCopy), nullptr);
    EXPECT_EQ(customCopy->getListenerID(), "probe");
    // The one it was cloned from is never registered, so again the entry is the copy's.
    dispatcher->addEventListenerWithFixedPriority(customCopy, 1);
    EXPECT_EQ(probe(), (Journal{"custom copy"}));
}

// Input through the view.

TEST_F(EventDispatcherTest, TheMouseIsATouchAndMouseEvents) {
    // The values are copied out during the call, as the test reads them after the events have been
    // dispatched.
    struct Seen {
        EventMouse::MouseEventType type;
        EventMouse::MouseButton button;
        Vec2 location, inView, previous, start;
        float scrollY;
    };
    std::vector<Seen> mice;
    auto note = [&mice](EventMouse* e) {
        mice.push_back({e->getMouseEventType(), e->getMouseButton(), e->getLocation(), e->getLocationInView(),
                        e->getPreviousLocation(), e->getStartLocation(), e->getScrollY()});
    };
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseDown = note;
    mouse->onMouseUp = note;
    mouse->onMouseMove = note;
    mouse->onMouseScroll = note;
    dispatcher->addEventListenerWithFixedPriority(mouse, 1);
    std::vector<Vec2> touchLocations;
    // Called once for a press, when the touch begins, so the list holds press positions and one
    // entry means one touch.
    auto* touch = touchNoting("touch", [&touchLocations](Touch* t) {
        touchLocations.push_back(t->getLocation());
        return true;
    });
    dispatcher->addEventListenerWithFixedPriority(touch, 2);

    // No button is down, so this gives a mouse event but no touch. It sets the position the press
    // below begins at.
    view->handleMouseMove(100, 40);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, true);
    view->handleMouseMove(120, 50);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, false);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, true);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, false);
    view->handleMouseScroll(0, 1);
    // A button the engine does not know brings no event at all.
    view->handleMouseButton(99, true);

    EXPECT_EQ(journal, (Journal{"touch.began0", "touch.moved0", "touch.ended0"})) << "the left button only";
    ASSERT_EQ(touchLocations.size(), 1u);
    EXPECT_EQ(touchLocations[0], Vec2(100, kWinHeight - 40)) << "GL coordinates";

    using T = EventMouse::MouseEventType;
    using B = EventMouse::MouseButton;
    // Two moves, two events each for the left and the right button, and one scroll; button 99 adds
    // none.
    ASSERT_EQ(mice.size(), 7u);
    const T types[] = {T::MOUSE_MOVE, T::MOUSE_DOWN, T::MOUSE_MOVE, T::MOUSE_UP, T::MOUSE_DOWN, T::MOUSE_UP,
                       T::MOUSE_SCROLL};
    // A move carries the button held during it: unset for the first, left for the drag.
    const B buttons[] = {B::BUTTON_UNSET, B::BUTTON_LEFT, B::BUTTON_LEFT, B::BUTTON_LEFT,
                         B::BUTTON_RIGHT, B::BUTTON_RIGHT, B::BUTTON_UNSET};
    for (std::size_t i = 0; i < mice.size(); ++i) {
        EXPECT_EQ(mice[i].type, types[i]) << i;
        EXPECT_EQ(mice[i].button, buttons[i]) << i;
    }
    // The second move, made with the left button down: from (100, 40) to (120, 50) in the view, so
    // y goes from 500 to 490 in GL coordinates.
    const Seen& drag = mice[2];
    EXPECT_EQ(drag.location, Vec2(120, kWinHeight - 50));
    EXPECT_EQ(drag.inView, Vec2(120, 50));
    EXPECT_EQ(drag.previous, Vec2(100, kWinHeight - 40));
    EXPECT_EQ(drag.start, Vec2(100, kWinHeight - 40)) << "where the press began";
    EXPECT_EQ(mice[3].start, Vec2(100, kWinHeight - 40));
    EXPECT_EQ(mice[6].scrollY, -1.0f) << "the wheel away from the user scrolls up";
    // The scroll call passes no position, so the event has the last one the cursor was moved to.
    EXPECT_EQ(mice[6].location, Vec2(120, kWinHeight - 50));

    // Losing the window mid-press cancels the touch.
    journal.clear();
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, true);
    // The button is still down here. The touch ends with the focus, so the move and the release
    // after it must not bring a moved or an ended call for it.
    view->handleFocusLost();
    view->handleMouseMove(130, 50);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, false);
    EXPECT_EQ(journal, (Journal{"touch.began0", "touch.cancelled0"}));
    EXPECT_EQ(mice.back().button, B::BUTTON_LEFT) << "the up event still comes";
}

TEST_F(EventDispatcherTest, KeysArriveWithEngineKeyCodes) {
    Scene* scene = runScene();
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> seen;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&seen](EventKeyboard::KeyCode code, Event* e) {
        EXPECT_TRUE(static_cast<EventKeyboard*>(e)->isPressed());
        seen.emplace_back(code, true);
    };
    keyboard->onKeyReleased = [&seen](EventKeyboard::KeyCode code, Event*) { seen.emplace_back(code, false); };
    // The scene is running, so this node listener is active from the start.
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, scene);

    using K = EventKeyboard::KeyCode;
    struct Case {
        int glfwKey;
        K expected;
    };
    // A sample from each group of keys. The number pad is not uniform: its 7 gives the same code
    // as the 7 of the top row, while its Enter has a code of its own.
    const Case cases[] = {
        {GLFW_KEY_A, K::KEY_A},
        {GLFW_KEY_Z, K::KEY_Z},
        {GLFW_KEY_0, K::KEY_0},
        {GLFW_KEY_KP_7, K::KEY_7},
        {GLFW_KEY_F12, K::KEY_F12},
        {GLFW_KEY_ESCAPE, K::KEY_ESCAPE},
        {GLFW_KEY_ENTER, K::KEY_ENTER},
        {GLFW_KEY_KP_ENTER, K::KEY_KP_ENTER},
        {GLFW_KEY_LEFT, K::KEY_LEFT_ARROW},
        {GLFW_KEY_SPACE, K::KEY_SPACE},
        {GLFW_KEY_RIGHT_SHIFT, K::KEY_RIGHT_SHIFT},
        {GLFW_KEY_LEFT_CONTROL, K::KEY_LEFT_CTRL},
        {GLFW_KEY_BACKSPACE, K::KEY_BACKSPACE},
    };
    for (const Case& c : cases) {
        seen.clear();
        view->handleKey(c.glfwKey, GLFW_PRESS);
        // A repeat arrives as a further press, which is why two presses are expected before the
        // one release.
        view->handleKey(c.glfwKey, GLFW_REPEAT);
        view->handleKey(c.glfwKey, GLFW_RELEASE);
        EXPECT_EQ(seen, (std::vector<std::pair<K, bool>>{{c.expected, true}, {c.expected, true}, {c.expected, false}}))
            << "GLFW key " << c.glfwKey;
    }
    seen.clear();
    view->handleKey(GLFW_KEY_WORLD_1, GLFW_PRESS);
    view->handleKey(GLFW_KEY_UNKNOWN, GLFW_PRESS);
    // The key is a good one, so it is the action 7, none of press, repeat and release, that gets
    // this refused.
    view->handleKey(GLFW_KEY_A, 7);
    EXPECT_TRUE(seen.empty()) << "keys without a code and unknown actions";
}

} // namespace

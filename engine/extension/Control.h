#pragma once

#include <cstdint>
#include <vector>

#include "2d/Layer.h"

namespace cocos2d {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace extension {

// The base of the control widgets: a layer with enabled, selected and
// highlighted flags that tells its targets of control events.
//
// A target is an object and an action (a member function taking the sender
// and the event) registered for a mask of event types. Sending a mask calls,
// for each of its bits from the lowest, the action of every target
// registered for that bit, in the order they were added, with that bit as
// the event. The control holds a reference to each target while it is
// registered, so it never calls a target that is gone; a node target that
// holds the control would keep both alive until it is removed.
//
// A control listens to touches through the event dispatcher once it is
// made (a script's `new` calls no init), while it runs; the base takes none.
class Control : public Layer {
public:
    // Single bits, so that a mask holds several.
    enum class EventType : int {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    enum class State : int {
        NORMAL = 1 << 0,
        HIGH_LIGHTED = 1 << 1,
        DISABLED = 1 << 2,
        SELECTED = 1 << 3,
    };
    using Handler = void (Ref::*)(Ref* sender, EventType event);

    static Control* create();

    Control();
    ~Control() override;

    bool init() override;
    std::string getDescription() const override;

    // Disabled, then highlighted, then selected, else normal.
    State getState() const;
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // Whether every ancestor is visible.
    bool hasVisibleParents() const;
    // Lays the control out for its state; each flag change asks for it.
    virtual void needsLayout() {}

    // Null targets and actions, and a mask without bits, are refused.
    virtual void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    // Takes the bits of `events` from the registrations of `target` with
    // `action`; one left with none is dropped. Null matches nothing.
    virtual void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    virtual void sendActionsForControlEvents(EventType events);
    // Registrations, and the targets of one bit.
    std::size_t getTargetCount() const { return _registrations.size(); }
    std::size_t getTargetCountForControlEvent(EventType event) const;

    // The touch's location in the control's own space; zero for null.
    virtual Vec2 getTouchLocation(Touch* touch);
    // Whether the touch lies in the control's content rectangle, through
    // the control's transform; false for null.
    virtual bool isTouchInside(Touch* touch);

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    // Makes `node` (null for none) the part held in `slot`: a child of the
    // control at `zOrder`, retained until replaced. The part it replaces
    // leaves the control unless it is still one of its parts (hasPart). A
    // node that holds the control is refused: false.
    template <class T>
    bool setPart(T*& slot, T* node, int zOrder) {
        if (node == slot) return true;
        if (node && !mayHold(node)) return false;
        if (node) node->retain();
        T* old = slot;
        slot = node;
        if (old) {
            if (old->getParent() == this && !hasPart(old)) removeChild(old, true);
            old->release();
        }
        if (node && node->getParent() != this) {
            node->removeFromParentAndCleanup(false);
            addChild(node, zOrder);
        }
        return true;
    }
    // Whether `node` is held in one of the control's part slots.
    virtual bool hasPart(const Node* node) const {
        (void)node;
        return false;
    }

    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;

private:
    struct Registration {
        Ref* target;  // retained
        Handler action;
        std::uint32_t mask;
        std::uint64_t serial;
    };
    // Whether registration `serial` still holds `bit`.
    bool stillRegistered(std::uint64_t serial, std::uint32_t bit) const;

    std::vector<Registration> _registrations;
    std::uint64_t _nextSerial = 1;
    EventListenerTouchOneByOne* _touchListener = nullptr;
};

} // namespace extension
} // namespace cocos2d

#pragma once

// What the scrolling containers share: following a touch that may become a
// drag, the touch plumbing around it, and the plain box they draw (a
// stencil, a scroll bar).

#include "base/Touch.h"
#include "base/Types.h"
#include "math/Vec2.h"
#include "ui/Layout.h"

namespace cocos2d {
namespace ui {

// One touch followed by a container: a press, then moves, which make it a
// drag once it is farther than kThreshold from where it began.
class TouchDrag {
public:
    static constexpr float kThreshold = 7.0f;

    void press(const Touch* touch) {
        if (!touch) return;
        _touching = true;
        _dragging = false;
        _start = _last = touch->getLocation();
    }
    // The move since the last one once the touch is a drag; zero before and
    // without a touch under way.
    Vec2 move(const Touch* touch) {
        if (!touch || !_touching) return Vec2::ZERO;
        const Vec2 at = touch->getLocation();
        if (!_dragging && at.distance(_start) > kThreshold) _dragging = true;
        const Vec2 delta = at - _last;
        _last = at;
        return _dragging ? delta : Vec2::ZERO;
    }
    // Ends the touch; its last move, as move gives it.
    Vec2 release(const Touch* touch) {
        const Vec2 delta = move(touch);
        _touching = false;
        return delta;
    }
    bool isTouching() const { return _touching; }
    // Whether the touch under way, or the last one, became a drag.
    bool isDragging() const { return _dragging; }

private:
    bool _touching = false;
    bool _dragging = false;
    Vec2 _start;
    Vec2 _last;
};

// The touches of a container that follows drags (a scroll or page view,
// holding a TouchDrag `_drag`): its own, after the layout's handling, and
// those its descendants pass up, whose highlight a drag takes so that their
// release is no click. The view follows them through its handlePress,
// handleMove and handleRelease.
struct DragTouches {
    template <class View>
    static bool began(View& view, Touch* touch, Event* event) {
        const bool claimed = view.Layout::onTouchBegan(touch, event);
        if (claimed) view.handlePress(touch);
        return claimed;
    }
    template <class View>
    static void moved(View& view, Touch* touch, Event* event) {
        view.Layout::onTouchMoved(touch, event);
        view.handleMove(touch);
    }
    template <class View>
    static void ended(View& view, Touch* touch, Event* event) {
        view.Layout::onTouchEnded(touch, event);
        view.handleRelease(touch);
    }
    template <class View>
    static void cancelled(View& view, Touch* touch, Event* event) {
        view.Layout::onTouchCancelled(touch, event);
        view.handleRelease(touch);
    }
    template <class View>
    static void intercepted(View& view, Widget::TouchEventType event, Widget* sender, Touch* touch) {
        // Without a touch (a script's call) there is nothing to follow.
        if (!touch) return;
        switch (event) {
            case Widget::TouchEventType::BEGAN: view.handlePress(touch); return;
            case Widget::TouchEventType::MOVED: view.handleMove(touch); break;
            case Widget::TouchEventType::ENDED:
            case Widget::TouchEventType::CANCELED: view.handleRelease(touch); break;
        }
        if (view._drag.isDragging() && sender) sender->setHighlighted(false);
    }
};

// A w x h box from the origin, one colour.
inline V3F_C4B_T2F_Quad boxQuad(float w, float h, const Color4B& colour) {
    V3F_C4B_T2F_Quad quad;
    quad.bl = {Vec3(0, 0, 0), colour, Tex2F()};
    quad.br = {Vec3(w, 0, 0), colour, Tex2F()};
    quad.tl = {Vec3(0, h, 0), colour, Tex2F()};
    quad.tr = {Vec3(w, h, 0), colour, Tex2F()};
    return quad;
}

} // namespace ui
} // namespace cocos2d

#pragma once

#include "2d/ProtectedNode.h"
#include "ui/Layout.h"

namespace cocos2d {
namespace ui {

// A layout whose children scroll inside it (scrolling comes with its own
// bindings).
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create() { return makeWidget<ScrollView>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class ListView : public ScrollView {
public:
    static ListView* create() { return makeWidget<ListView>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class PageView : public Layout {
public:
    static PageView* create() { return makeWidget<PageView>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

// The scroll indicator of one direction of a scroll view. The parent is not
// retained: the bar is one of its parts.
class ScrollViewBar : public ProtectedNode {
public:
    static ScrollViewBar* create(ScrollView* parent, ScrollView::Direction direction) {
        auto* bar = new ScrollViewBar(parent, direction);
        bar->autorelease();
        return bar;
    }

    ScrollViewBar(ScrollView* parent, ScrollView::Direction direction) : _parent(parent), _direction(direction) {}

    ScrollView* getParentScrollView() const { return _parent; }
    ScrollView::Direction getDirection() const { return _direction; }

private:
    ScrollView* _parent;
    ScrollView::Direction _direction;
};

} // namespace ui
} // namespace cocos2d

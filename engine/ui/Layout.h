#pragma once

#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

// Containers of widgets. Placing their children (linear, relative) comes
// with the layout's own bindings; here they are widgets that hold children.
class Layout : public Widget {
public:
    static Layout* create() { return makeWidget<Layout>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class HBox : public Layout {
public:
    static HBox* create() { return makeWidget<HBox>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class VBox : public Layout {
public:
    static VBox* create() { return makeWidget<VBox>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

class RelativeBox : public Layout {
public:
    static RelativeBox* create() { return makeWidget<RelativeBox>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

} // namespace ui
} // namespace cocos2d

#pragma once

#include "base/Ref.h"
#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

// Rich text and its elements; their contents come with their own bindings.
class RichElement : public Ref {};
class RichElementText : public RichElement {};
class RichElementImage : public RichElement {};
class RichElementCustomNode : public RichElement {};

class RichText : public Widget {
public:
    static RichText* create() { return makeWidget<RichText>(); }

protected:
    Widget* createCloneInstance() override { return create(); }
};

} // namespace ui
} // namespace cocos2d

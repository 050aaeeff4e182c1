/*
 * Creates and copies the parameters that tell a layout how to place a child. clone works through
 * two virtual calls: createCloneInstance picks the class, then copyProperties on the new object
 * fills it, each subclass letting the base take the margin before adding its own fields.
 */
#include "ui/LayoutParameter.h"

namespace cocos2d {
namespace ui {

namespace {
// Taking the base pointer lets one initializer serve all three classes.
constexpr auto kNoInit = [](LayoutParameter*) { return true; };
} // namespace

LayoutParameter* LayoutParameter::create() { return createAutoreleased<LayoutParameter>(kNoInit); }
LinearLayoutParameter* LinearLayoutParameter::create() { return createAutoreleased<LinearLayoutParameter>(kNoInit); }
RelativeLayoutParameter* RelativeLayoutParameter::create() {
    return createAutoreleased<RelativeLayoutParameter>(kNoInit);
}

LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = createCloneInstance();
    if (copy) copy->copyProperties(this);
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return create(); }
LayoutParameter* LinearLayoutParameter::createCloneInstance() { return create(); }
LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) {
    if (model) _margin = model->_margin;
}

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // A model of another class, or null, fails the cast: a relative model hands over its margin
    // only, and the gravity here stays unchanged.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(model)) _linearGravity = linear->_linearGravity;
}

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(model)) {
        _relativeAlign = relative->_relativeAlign;
        _relativeWidgetName = relative->_relativeWidgetName;
        _relativeLayoutName = relative->_relativeLayoutName;
    }
}

} // namespace ui
} // namespace cocos2d

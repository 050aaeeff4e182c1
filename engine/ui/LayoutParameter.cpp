#include "ui/LayoutParameter.h"

namespace cocos2d {
namespace ui {

namespace {
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}
} // namespace

LayoutParameter* LayoutParameter::create() { return autoreleased(new LayoutParameter()); }
LinearLayoutParameter* LinearLayoutParameter::create() { return autoreleased(new LinearLayoutParameter()); }
RelativeLayoutParameter* RelativeLayoutParameter::create() { return autoreleased(new RelativeLayoutParameter()); }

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

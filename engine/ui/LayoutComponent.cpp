#include "ui/LayoutComponent.h"

#include "ui/Widget.h"

namespace cocos2d {
namespace ui {

void LayoutComponent::refreshLayout() {
    if (auto* widget = dynamic_cast<Widget*>(getOwner())) widget->updateSizeAndPosition();
}

} // namespace ui
} // namespace cocos2d

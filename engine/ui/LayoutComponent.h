#pragma once

#include <string>

#include "2d/Component.h"

namespace cocos2d {
namespace ui {

// Lays its owner out against the owner's parent. Margins, stretching and
// alignment come with the component's own bindings; so far a refresh
// applies a widget owner's size and position percentages.
class LayoutComponent : public Component {
public:
    // The name the component takes on its owner.
    static inline const std::string kName = "__ui_layout";

    static LayoutComponent* create() {
        auto* component = new LayoutComponent();
        component->autorelease();
        return component;
    }

    LayoutComponent() { setName(kName); }

    void refreshLayout();
};

} // namespace ui
} // namespace cocos2d

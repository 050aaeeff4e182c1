#pragma once

#include "actions/ActionGrid.h"

namespace cocos2d {

// A grid effect that turns the target like a page, from its right edge to
// its left, about a fold that moves across as its time goes.
class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);
    void update(float time) override;
};

} // namespace cocos2d

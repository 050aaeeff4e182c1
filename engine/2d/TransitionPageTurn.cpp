/*
 * Plays a page turn on one of two scenes through a grid. initWithDuration stores the direction
 * before the base class runs, startActions then picks the turned scene and hands it to the grid
 * with the action, and drawScene and stopActions pass on to that same grid.
 */
#include "2d/TransitionPageTurn.h"

#include "2d/Director.h"
#include "actions/ActionPageTurn3D.h"
#include "actions/ActionRetimed.h"

namespace cocos2d {

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    return makeTransition<TransitionPageTurn>(duration, scene, backwards);
}

bool TransitionPageTurn::initWithDuration(float duration, Scene* scene, bool backwards) {
    // The order depends on the direction, which sceneOrder reads.
    _back = backwards;
    return TransitionScene::initWithDuration(duration, scene);
}

ActionInterval* TransitionPageTurn::actionWithSize(const Size& size) {
    ActionInterval* turn = PageTurn3D::create(_duration, size);
    return _back && turn ? ReverseTime::create(turn) : turn;
}

void TransitionPageTurn::startActions() {
    const Size win = Director::getInstance()->getWinSize();
    // The longer window side gets 16 cells: 960 x 640 gives 16 x 12, while a square window falls
    // to 12 x 16.
    const Size size = win.width > win.height ? Size(16, 12) : Size(12, 16);
    ActionInterval* turn = actionWithSize(size);
    // Turning back, the incoming page comes down over the outgoing scene.
    if (Scene* turned = _back ? _inScene : _outScene) _grid.start(turned, turn);
}

void TransitionPageTurn::stopActions() { _grid.stop(); }

void TransitionPageTurn::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _grid.drawScene(scene, renderer, transform, flags);
}

} // namespace cocos2d

/*
 * Carries out actions that take effect in a single step. The shared base clears its done flag at
 * the start, and a step sets that flag and advances the action to its end, where the subclass's
 * update does the work and ignores the time it is given. Settings are stored by the init methods,
 * and clones are built from them through create. Targets are checked at the moment of the update,
 * so a missing one, or one of an unsuitable type, is passed over.
 */
#include "actions/ActionInstant.h"

#include <algorithm>
#include <climits>

#include "2d/Grid.h"
#include "2d/Node.h"
#include "2d/NodeGrid.h"
#include "2d/Sprite.h"
#include "actions/ActionGrid.h"

namespace cocos2d {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Lets a finished action run again when it is restarted.
    _done = false;
}

void ActionInstant::step(float) {
    // Done first: what runs may drop the last reference to this action.
    _done = true;
    // Nothing after this call may use a member, since the action may be gone by then.
    advanceTo(1.0f);
}

namespace {

// A new action of a class that has nothing to set.
template <class T>
T* withoutSettings() {
    // There is nothing to initialise, so the initialiser simply reports success.
    return createAutoreleased<T>([](T*) { return true; });
}

}  // namespace

// Visibility.

Show* Show::create() {
    return withoutSettings<Show>();
}

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return withoutSettings<Hide>();
}

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return withoutSettings<ToggleVisibility>();
}

ToggleVisibility* ToggleVisibility::clone() const { return create(); }

void ToggleVisibility::update(float) {
    // Reads the visibility at the time it runs, so running it twice restores what was there
    // before.
    if (_target) _target->setVisible(!_target->isVisible());
}

// RemoveSelf.

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    return createAutoreleased<RemoveSelf>([&](RemoveSelf* made) { return made->init(isNeedCleanUp); });
}

bool RemoveSelf::init(bool isNeedCleanUp) {
    _isNeedCleanUp = isNeedCleanUp;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(_isNeedCleanUp); }

void RemoveSelf::update(float) {
    // The removal may stop this action and let its target go.
    if (Node* target = _target) target->removeFromParentAndCleanup(_isNeedCleanUp);
}

// Flips.

FlipX* FlipX::create(bool x) {
    return createAutoreleased<FlipX>([&](FlipX* made) { return made->initWithFlipX(x); });
}

bool FlipX::initWithFlipX(bool x) {
    _flipX = x;
    return true;
}

FlipX* FlipX::clone() const { return create(_flipX); }

// The reverse sets the opposite flag and doesn't recall the sprite's earlier state: a sprite
// already flipped before FlipX(true) ends unflipped after the reverse.
FlipX* FlipX::reverse() const { return create(!_flipX); }

void FlipX::update(float) {
    // The cast also gives null for a null target, so one test covers both cases.
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedX(_flipX);
}

FlipY* FlipY::create(bool y) {
    return createAutoreleased<FlipY>([&](FlipY* made) { return made->initWithFlipY(y); });
}

bool FlipY::initWithFlipY(bool y) {
    _flipY = y;
    return true;
}

FlipY* FlipY::clone() const { return create(_flipY); }

FlipY* FlipY::reverse() const { return create(!_flipY); }

void FlipY::update(float) {
    if (auto* sprite = dynamic_cast<Sprite*>(_target)) sprite->setFlippedY(_flipY);
}

// Place.

Place* Place::create(const Vec2& pos) {
    return createAutoreleased<Place>([&](Place* made) { return made->initWithPosition(pos); });
}

bool Place::initWithPosition(const Vec2& pos) {
    _position = pos;
    return true;
}

Place* Place::clone() const { return create(_position); }

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

// Grid switches.

namespace {

// Null when there is no target, when it is not a grid node, or when the node has no grid.
GridBase* gridOf(Node* target) {
    auto* node = dynamic_cast<NodeGrid*>(target);
    return node ? node->getGrid() : nullptr;
}

}  // namespace

StopGrid* StopGrid::create() {
    return withoutSettings<StopGrid>();
}

StopGrid* StopGrid::clone() const { return create(); }

void StopGrid::update(float) {
    // The grid stays attached to the node, only switched off; a grid action started later finds it
    // inactive and installs a new one instead of taking it over.
    if (GridBase* grid = gridOf(_target)) grid->setActive(false);
}

ReuseGrid* ReuseGrid::create(int times) {
    return createAutoreleased<ReuseGrid>([&](ReuseGrid* made) { return made->initWithTimes(times); });
}

bool ReuseGrid::initWithTimes(int times) {
    _times = times;
    return true;
}

ReuseGrid* ReuseGrid::clone() const { return create(_times); }

void ReuseGrid::update(float) {
    GridBase* grid = gridOf(_target);
    // A grid that is off would not be taken over anyway, so its count is left as it is.
    if (!grid || !grid->isActive()) return;
    // Counts from scripts: kept within int at both ends.
    const long long count = static_cast<long long>(grid->getReuseGrid()) + _times;
    grid->setReuseGrid(static_cast<int>(std::min<long long>(INT_MAX, std::max<long long>(INT_MIN, count))));
}

// CallFunc.

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return createAutoreleased<CallFunc>([&](CallFunc* made) { return made->initWithFunction(function); });
}

bool CallFunc::initWithFunction(const std::function<void()>& function) {
    _function = function;
    return true;
}

void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (!_function) return;
    // A copy: the function may replace itself while it runs.
    std::function<void()> function = _function;
    // Since the copy is what runs, state that the function holds by value changes only there, and
    // the next run starts from the stored state again.
    function();
}

CallFunc* CallFunc::clone() const { return create(_function); }

// The call is virtual, which is how CallFuncN, having no update of its own, gets its version run
// with the target.
void CallFunc::update(float) { execute(); }

// CallFuncN.

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createAutoreleased<CallFuncN>([&](CallFuncN* made) { return made->initWithFunction(function); });
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& function) {
    // Kept apart from the base's function, which stays empty here; the overridden execute uses
    // this one alone.
    _functionN = function;
    return true;
}

void CallFuncN::execute() {
    if (!_functionN) return;
    // Copied for the same reason as in CallFunc::execute.
    std::function<void(Node*)> function = _functionN;
    function(_target);
}

CallFuncN* CallFuncN::clone() const { return create(_functionN); }

} // namespace cocos2d

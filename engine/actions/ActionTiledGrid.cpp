/*
 * Redraws a target as separate tiles that shake, scatter, trade places, fade, switch off, wave,
 * jump or slide apart. The static create functions build an effect, initWithDuration hands the
 * duration and grid size to TiledGrid3DAction and keeps the effect's own numbers, and update then
 * draws one step for the given time. Moving and shrinking start from getOriginalTile and write
 * through setTile, so offsets do not add up from step to step. ShuffleTiles and TurnOffTiles draw
 * a permutation of the cells at init, which their later steps rely on.
 */
#include "actions/ActionTiledGrid.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <utility>

#include "actions/GridEffectSupport.h"

namespace cocos2d {

namespace {

using grid_effects::kPi;
using grid_effects::Jitter;
using grid_effects::phase;

// Every cell of the grid, column by column.
template <class Visit>
void forEachTile(const Size& gridSize, Visit visit) {
    // A fractional size is cut to whole cells, and a zero either way visits nothing.
    const auto wide = static_cast<unsigned int>(gridSize.width), high = static_cast<unsigned int>(gridSize.height);
    // Rows run fastest, so visits follow the index x * high + y: with 4 rows, cell (1, 2) is visit
    // 6, counting from 0. cellAt and ShuffleTiles::update depend on this order.
    for (unsigned int x = 0; x < wide; ++x)
        for (unsigned int y = 0; y < high; ++y) visit(Vec2(static_cast<float>(x), static_cast<float>(y)));
}

Quad3 moved(Quad3 quad, const Vec3& by) {
    quad.bl += by;
    quad.br += by;
    quad.tl += by;
    quad.tr += by;
    return quad;
}

// A tile's size in points, from its laid-out corners.
Vec2 tileStep(const Quad3& original) { return Vec2(original.br.x - original.bl.x, original.tl.y - original.bl.y); }

// Each corner draws its own offsets, so a tile is bent as well as moved and comes apart from its
// neighbours. The fixed order of draws lets a seed repeat the same picture.
Quad3 jittered(Quad3 quad, Jitter& jitter, bool depth) {
    for (Vec3* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        corner->x += jitter();
        corner->y += jitter();
        if (depth) corner->z += jitter();
    }
    return quad;
}

// Inverse of x * high + y: with 4 rows, index 6 is column 6 / 4 = 1, row 6 % 4 = 2. Needs at least
// one row, as high is the divisor.
Vec2 cellAt(unsigned int index, const Size& gridSize) {
    const auto high = static_cast<unsigned int>(gridSize.height);
    return Vec2(static_cast<float>(index / high), static_cast<float>(index % high));
}

} // namespace

// SeededTileOrder.

void SeededTileOrder::draw(unsigned int count, unsigned int seed) {
    _seed = seed;
    _cells.resize(count);
    std::iota(_cells.begin(), _cells.end(), 0u);
    shuffle(_cells.data(), count);
}

// Fisher-Yates from the back: slot i - 1 swaps with one of the slots 0 to i - 1, itself included,
// so entries are rearranged and none is lost or doubled. The generator starts afresh on each call,
// so the same seed and length give the same rearrangement.
void SeededTileOrder::shuffle(unsigned int* array, unsigned int len) const {
    if (!array) return;
    std::mt19937 random(_seed);
    for (unsigned int i = len; i > 1; --i) std::swap(array[i - 1], array[random() % i]);
}

// ShakyTiles3D.

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    return grid_effects::create<ShakyTiles3D>(duration, gridSize, range, shakeZ);
}

bool ShakyTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shakeZ = shakeZ;
    return true;
}

void ShakyTiles3D::update(float /*time*/) {
    // The seed moves on with each step to give new offsets. It is not reset at a start, so a
    // second run does not replay the first.
    Jitter jitter(_range, _seed++);
    forEachTile(_gridSize, [&](const Vec2& pos) { setTile(pos, jittered(getOriginalTile(pos), jitter, _shakeZ)); });
}

// ShatteredTiles3D.

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    return grid_effects::create<ShatteredTiles3D>(duration, gridSize, range, shatterZ);
}

bool ShatteredTiles3D::initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _range = range;
    _shatterZ = shatterZ;
    return true;
}

// Clears the mark so that an action run again shatters again; otherwise update would return at
// once.
void ShatteredTiles3D::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _shattered = false;
}

void ShatteredTiles3D::update(float /*time*/) {
    if (_shattered) return;
    _shattered = true;
    // The fixed seed makes equal grids with equal settings shatter alike.
    Jitter jitter(_range, 1);
    forEachTile(_gridSize, [&](const Vec2& pos) { setTile(pos, jittered(getOriginalTile(pos), jitter, _shatterZ)); });
}

// ShuffleTiles.

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    return grid_effects::create<ShuffleTiles>(duration, gridSize, seed);
}

bool ShuffleTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    // Must follow the base init, which takes the grid size, and precede getDelta, which reads the
    // drawn order.
    _order.draw(tileCount(), seed);
    _deltas.clear();
    // One entry per visit. update pairs entries with tiles by counting, so both must walk the same
    // grid in the same order.
    forEachTile(_gridSize, [&](const Vec2& pos) { _deltas.push_back(getDelta(Size(pos.x, pos.y))); });
    return true;
}

void ShuffleTiles::shuffle(unsigned int* array, unsigned int len) { _order.shuffle(array, len); }

// Finds the cell the tile goes to and subtracts the cell it is in. With 4 rows, the tile at (1, 2)
// has index 6; if entry 6 of the order is 9, it goes to (2, 1) and the way is (1, -1).
Size ShuffleTiles::getDelta(const Size& pos) const {
    const Vec2 cell(pos.width, pos.height);
    if (!isTile(cell)) return Size::ZERO;
    const auto high = static_cast<unsigned int>(_gridSize.height);
    const auto index = static_cast<unsigned int>(cell.x) * high + static_cast<unsigned int>(cell.y);
    if (index >= _order.cells().size()) return Size::ZERO;
    const Vec2 destination = cellAt(_order.cells()[index], _gridSize);
    return Size(destination.x - std::floor(cell.x), destination.y - std::floor(cell.y));
}

// The tile's position is an offset in cells, scaled by the tile's size: (0.5, -1) on a 20 by 30
// tile shifts it by (10, -30).
void ShuffleTiles::placeTile(const Vec2& pos, Tile* t) {
    if (!t || !isTile(pos)) return;
    const Quad3 original = getOriginalTile(pos);
    const Vec2 step = tileStep(original);
    setTile(pos, moved(original, Vec3(t->position.x * step.x, t->position.y * step.y, 0)));
}

void ShuffleTiles::update(float time) {
    std::size_t cell = 0;
    forEachTile(_gridSize, [&](const Vec2& pos) {
        const Size& delta = _deltas[cell++];
        // The offset grows in a straight line with time, from none at 0 to the full way at 1.
        Tile tile{Vec2(delta.width * time, delta.height * time), pos, delta};
        placeTile(pos, &tile);
    });
}

// The fade-outs.

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    return grid_effects::create<FadeOutTRTiles>(duration, gridSize);
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    return grid_effects::create<FadeOutBLTiles>(duration, gridSize);
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    return grid_effects::create<FadeOutUpTiles>(duration, gridSize);
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    return grid_effects::create<FadeOutDownTiles>(duration, gridSize);
}

void FadeOutTRTiles::transformTile(const Vec2& pos, float distance) {
    if (!isTile(pos)) return;
    const Quad3 original = getOriginalTile(pos);
    // Equal insets on opposite sides keep the centre in place: at distance 0.5, a 20 by 20 tile is
    // inset by 5 and stays 10 wide.
    const Vec2 inset = tileStep(original) * ((1.0f - distance) / 2.0f);
    setTile(pos, Quad3{original.bl + Vec3(inset.x, inset.y, 0), original.br + Vec3(-inset.x, inset.y, 0),
                       original.tl + Vec3(inset.x, -inset.y, 0), original.tr + Vec3(-inset.x, -inset.y, 0)});
}

void FadeOutUpTiles::transformTile(const Vec2& pos, float distance) {
    if (!isTile(pos)) return;
    const Quad3 original = getOriginalTile(pos);
    const float inset = tileStep(original).y * (1.0f - distance) / 2.0f;
    setTile(pos, Quad3{original.bl + Vec3(0, inset, 0), original.br + Vec3(0, inset, 0),
                       original.tl + Vec3(0, -inset, 0), original.tr + Vec3(0, -inset, 0)});
}

// The front crosses the grid diagonally, from the bottom-left corner.
float FadeOutTRTiles::testFunc(const Size& pos, float time) {
    const float front = (_gridSize.width + _gridSize.height) * time;
    // Avoids 0 / 0 for the corner tile; at time 0 the whole grid still shows.
    if (front == 0) return 1.0f;
    // The sixth power makes a tile shrink quickly once the front has passed it. On a 4 by 4 grid
    // at time 0.5 the front is 4: tile (1, 1) gets (2 / 4)^6, about 0.016, while tile (2, 2) gets
    // 1 and is whole.
    return std::pow((pos.width + pos.height) / front, 6.0f);
}

// The front crosses the grid diagonally, from the top-right corner.
float FadeOutBLTiles::testFunc(const Size& pos, float time) {
    const float front = (_gridSize.width + _gridSize.height) * (1.0f - time);
    // At time 1 this hides the whole grid, including the corner tile, whose quotient would be 0 /
    // 0.
    if (front == 0) return 0.0f;
    return std::pow(front / (pos.width + pos.height), 6.0f);
}

// The front rises row by row.
float FadeOutUpTiles::testFunc(const Size& pos, float time) {
    const float front = _gridSize.height * time;
    if (front == 0) return 1.0f;
    return std::pow(pos.height / front, 6.0f);
}

// The front sinks row by row.
float FadeOutDownTiles::testFunc(const Size& pos, float time) {
    const float front = _gridSize.height * (1.0f - time);
    if (front == 0) return 0.0f;
    // With 4 rows at time 0.5 the front is 2: row 3 gets (2 / 3)^6, about 0.09, and row 1 gets 64,
    // which counts as whole. Row 0 divides by zero, and the infinite result also counts as whole.
    return std::pow(front / pos.height, 6.0f);
}

// Serves all four fade-outs, which supply their own testFunc and, for the row-wise ones,
// transformTile. Tiles are turned on as well as off, so a step does not depend on the one before.
void FadeOutTRTiles::update(float time) {
    forEachTile(_gridSize, [&](const Vec2& pos) {
        const float distance = testFunc(Size(pos.x, pos.y), time);
        if (distance == 0)
            turnOffTile(pos);
        else if (distance < 1)
            transformTile(pos, distance);
        else
            turnOnTile(pos);
    });
}

// TurnOffTiles.

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) {
    return grid_effects::create<TurnOffTiles>(duration, gridSize, 0u);
}

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    return grid_effects::create<TurnOffTiles>(duration, gridSize, seed);
}

bool TurnOffTiles::initWithDuration(float duration, const Size& gridSize, unsigned int seed) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _order.draw(tileCount(), seed);
    return true;
}

void TurnOffTiles::shuffle(unsigned int* array, unsigned int len) { _order.shuffle(array, len); }

void TurnOffTiles::update(float time) {
    const std::vector<unsigned int>& order = _order.cells();
    const auto count = static_cast<unsigned int>(order.size());
    // The first time * count cells of the order are off: of 100 tiles at time 0.25, the first 25.
    // The clamp holds an overshooting time to none or all.
    const float off = std::fmin(std::fmax(time, 0.0f), 1.0f) * static_cast<float>(count);
    for (unsigned int i = 0; i < count; ++i) {
        const Vec2 pos = cellAt(order[i], _gridSize);
        if (static_cast<float>(i) < off)
            turnOffTile(pos);
        else
            turnOnTile(pos);
    }
}

// WavesTiles3D.

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    return grid_effects::create<WavesTiles3D>(duration, gridSize, waves, amplitude);
}

bool WavesTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _waves = waves;
    _amplitude = amplitude;
    return true;
}

void WavesTiles3D::update(float time) {
    forEachTile(_gridSize, [&](const Vec2& pos) {
        const Quad3 original = getOriginalTile(pos);
        // The phase grows with x + y of the laid-out corner, one radian per 100 points, so crests
        // lie along diagonals. With one wave at time 0.25, a tile at the origin is at sin(pi / 2),
        // the full height.
        const float z = std::sin(phase(time, _waves) + (original.bl.x + original.bl.y) * 0.01f) *
                        _amplitude * _amplitudeRate;
        setTile(pos, moved(original, Vec3(0, 0, z)));
    });
}

// JumpTiles3D.

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    return grid_effects::create<JumpTiles3D>(duration, gridSize, numberOfJumps, amplitude);
}

bool JumpTiles3D::initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps,
                                   float amplitude) {
    if (!TiledGrid3DAction::initWithDuration(duration, gridSize)) return false;
    _jumps = numberOfJumps;
    _amplitude = amplitude;
    return true;
}

void JumpTiles3D::update(float time) {
    const float turn = phase(time, _jumps);
    const float height = _amplitude * _amplitudeRate;
    // Half a turn apart, so the two are opposite: one jump at time 0.25 puts up at the full height
    // and down at minus that.
    const float up = std::sin(turn) * height, down = std::sin(turn + kPi) * height;
    forEachTile(_gridSize, [&](const Vec2& pos) {
        const bool even = (static_cast<unsigned int>(pos.x) + static_cast<unsigned int>(pos.y)) % 2 == 0;
        setTile(pos, moved(getOriginalTile(pos), Vec3(0, 0, even ? up : down)));
    });
}

// SplitRows and SplitCols.

SplitRows* SplitRows::create(float duration, unsigned int rows) { return grid_effects::create<SplitRows>(duration, rows); }

bool SplitRows::initWithDuration(float duration, unsigned int rows) {
    // A single column makes each tile a whole row.
    return TiledGrid3DAction::initWithDuration(duration, Size(1, static_cast<float>(rows)));
}

void SplitRows::update(float time) {
    // Reaches the full width at time 1. For 480 points at time 0.5, even rows stand 240 to the
    // right and odd rows 240 to the left.
    const float shift = runningRect().size.width * time;
    forEachTile(_gridSize, [&](const Vec2& pos) {
        const bool even = static_cast<unsigned int>(pos.y) % 2 == 0;
        setTile(pos, moved(getOriginalTile(pos), Vec3(even ? shift : -shift, 0, 0)));
    });
}

SplitCols* SplitCols::create(float duration, unsigned int cols) { return grid_effects::create<SplitCols>(duration, cols); }

bool SplitCols::initWithDuration(float duration, unsigned int cols) {
    return TiledGrid3DAction::initWithDuration(duration, Size(static_cast<float>(cols), 1));
}

void SplitCols::update(float time) {
    const float shift = runningRect().size.height * time;
    forEachTile(_gridSize, [&](const Vec2& pos) {
        const bool even = static_cast<unsigned int>(pos.x) % 2 == 0;
        setTile(pos, moved(getOriginalTile(pos), Vec3(0, even ? shift : -shift, 0)));
    });
}

} // namespace cocos2d

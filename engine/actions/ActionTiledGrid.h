#pragma once

#include <cstdint>
#include <vector>

#include "actions/ActionGrid.h"
#include "actions/ActionGrid3D.h"

namespace cocos2d {

// Grid effects that move whole tiles. Tile positions are cells of the grid
// size; a position outside it is left alone (reads as zero).

// Where a tile of a shuffle goes: its place now, where it started, and the
// way from there to its destination, in cells.
struct Tile {
    Vec2 position;
    Vec2 startPosition;
    Size delta;
};

// A permutation of a grid's cells drawn from a seed: the order in which the
// tiles of a shuffle or a turn-off go.
class SeededTileOrder {
public:
    // The cells 0 .. count-1 in an order drawn from `seed`.
    void draw(unsigned int count, unsigned int seed);
    // Shuffles the first `len` of `array` with a generator of the same seed.
    void shuffle(unsigned int* array, unsigned int len) const;
    const std::vector<unsigned int>& cells() const { return _cells; }

private:
    unsigned int _seed = 0;
    std::vector<unsigned int> _cells;
};

// Every tile moves by up to `range` each way (depth too with shakeZ), anew
// at each step.
class ShakyTiles3D : public TiledGrid3DAction {
public:
    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);
    void update(float time) override;

private:
    int _range = 0;
    bool _shakeZ = false;
    uint32_t _seed = 1;
};

// The tiles move apart by up to `range` once, at the first step, and stay.
class ShatteredTiles3D : public TiledGrid3DAction {
public:
    static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ);
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    int _range = 0;
    bool _shatterZ = false;
    bool _shattered = false;
};

// The tiles trade places along a permutation of the grid's cells drawn from
// `seed`, moving there over the action's time.
class ShuffleTiles : public TiledGrid3DAction {
public:
    static ShuffleTiles* create(float duration, const Size& gridSize, unsigned int seed);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);
    // Shuffles the first `len` of `array` with the action's generator.
    void shuffle(unsigned int* array, unsigned int len);
    // The way, in cells, from the tile at `pos` to its destination; zero
    // outside the grid.
    Size getDelta(const Size& pos) const;
    // Draws the tile at `pos` moved by the tile's position.
    void placeTile(const Vec2& pos, Tile* t);
    void update(float time) override;

private:
    // For each cell (x * rows + y), the cell its tile goes to.
    SeededTileOrder _order;
    // For each cell, getDelta's way, made as the order is drawn.
    std::vector<Size> _deltas;
};

// Tiles fade out from the bottom-left corner to the top-right one: a tile
// shrinks towards its centre as the front reaches it, and is gone behind.
class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
    void turnOnTile(const Vec2& pos) { showTile(pos); }
    void turnOffTile(const Vec2& pos) { hideTile(pos); }
    // The tile at `pos` shrunk to `distance` (0 to 1) of its size.
    virtual void transformTile(const Vec2& pos, float distance);
    // How far the tile at `pos` lies ahead of the front at `time`: 0 gone,
    // below 1 fading, 1 or more whole.
    virtual float testFunc(const Size& pos, float time);
    void update(float time) override;
};

// From the top-right corner to the bottom-left one.
class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& pos, float time) override;
};

// Row by row, from the bottom up; tiles shrink in height only.
class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);
    void transformTile(const Vec2& pos, float distance) override;
    float testFunc(const Size& pos, float time) override;
};

// Row by row, from the top down.
class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& pos, float time) override;
};

// The tiles go off one by one in an order drawn from `seed`, all by the end.
class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, const Size& gridSize);
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned int seed);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);
    void turnOnTile(const Vec2& pos) { showTile(pos); }
    void turnOffTile(const Vec2& pos) { hideTile(pos); }
    // Shuffles the first `len` of `array` with the action's generator.
    void shuffle(unsigned int* array, unsigned int len);
    void update(float time) override;

private:
    SeededTileOrder _order;
};

// Waves of depth across the tiles.
class WavesTiles3D : public TiledGrid3DAction, public WithAmplitude {
public:
    static WavesTiles3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    void update(float time) override;

private:
    unsigned int _waves = 0;
};

// The tiles jump, alternate ones up while the others go down.
class JumpTiles3D : public TiledGrid3DAction, public WithAmplitude {
public:
    static JumpTiles3D* create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);
    bool initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);
    void update(float time) override;

private:
    unsigned int _jumps = 0;
};

// The grid's rows slide out, alternate ones to each side.
class SplitRows : public TiledGrid3DAction {
public:
    static SplitRows* create(float duration, unsigned int rows);
    bool initWithDuration(float duration, unsigned int rows);
    void update(float time) override;
};

// The grid's columns slide out, alternate ones up and down.
class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create(float duration, unsigned int cols);
    bool initWithDuration(float duration, unsigned int cols);
    void update(float time) override;
};

} // namespace cocos2d

// The grids that grid actions distort: the sizes they take and refuse, and
// the vertices and tiles laid out from the size, step and rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "2d/Grid.h"
#include "base/AutoreleasePool.h"
#include "engine_fixture.h"
#include "renderer/Texture2D.h"

using namespace cocos2d;

namespace {

// NaN fails every ordered comparison, so a bound written as size < 1 lets it through where !(size
// >= 1) stops it. The tables below put it in either component for that reason.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

using GridTest = EngineTest;

// One way of making a grid of each kind from a size alone.
struct GridKind {
    const char* name;
    // Gives null for a size that is refused. The tests don't release what it returns, since a grid
    // made this way belongs to the autorelease pool.
    std::function<GridBase*(const Size&)> create;
    // Gives an object on which no initialiser has run, with one reference that the caller must
    // release.
    std::function<GridBase*()> make;
};

// The list is built on the first call and lives until the program ends, so the reference and the
// name pointers in it stay valid for the callers' loops.
const std::vector<GridKind>& gridKinds() {
    static const std::vector<GridKind> kinds{
        {"GridBase", [](const Size& s) { return GridBase::create(s); }, [] { return new GridBase(); }},
        {"Grid3D", [](const Size& s) { return Grid3D::create(s); }, [] { return new Grid3D(); }},
        {"TiledGrid3D", [](const Size& s) { return TiledGrid3D::create(s); }, [] { return new TiledGrid3D(); }},
    };
    return kinds;
}

std::string describe(const Size& size) { return std::to_string(size.width) + " x " + std::to_string(size.height); }

// Refusal is checked twice for each kind and size: through the factory, which must give null, and
// on a grid that already holds a good size, which must come out of the failed calls unchanged.
TEST_F(GridTest, SizesThatNoGridTakesAreRefusedEverywhere) {
    // Besides NaN, infinities and negatives, 0.5 is here because it truncates to no cells. 1e30
    // can't be converted to an int at all, so it has to be refused while still a float. 70000 x
    // 70000 makes 4.9 billion cells, more than 32 bits hold, so a count multiplied in 32 bits
    // would wrap before it was compared with the limit.
    const std::vector<Size> refused{
        {kNaN, 4},   {4, kNaN},       {-1, 4},   {4, -3},   {0, 4},   {4, 0.5f},
        {kInfinity, 4}, {4, -kInfinity}, {1e30f, 1e30f}, {1e9f, 2}, {65537, 1}, {70000, 70000},
    };
    for (const GridKind& kind : gridKinds()) {
        for (const Size& size : refused) {
            std::string what = std::string(kind.name) + " of " + describe(size);
            EXPECT_EQ(kind.create(size), nullptr) << what;

            GridBase* grid = kind.make();
            // A known good state comes first: 30 / 3 and 20 / 2 give a step of (10, 10). An
            // initialiser that stored anything before checking the size would disturb one of the
            // values read below.
            ASSERT_TRUE(grid->initWithSize(Size(3, 2), Rect(0, 0, 30, 20))) << what;
            EXPECT_FALSE(grid->initWithSize(size)) << what;
            EXPECT_FALSE(grid->initWithSize(size, Rect(0, 0, 10, 10))) << what;
            // The flip flag is passed as true so that isTextureFlipped, still false further down,
            // shows that a refused call doesn't store it.
            EXPECT_FALSE(grid->initWithSize(size, nullptr, true)) << what;
            EXPECT_FALSE(grid->initWithSize(size, nullptr, true, Rect(0, 0, 10, 10))) << what;
            // The setter's refusal shows only through the getters that follow.
            grid->setGridSize(size);
            EXPECT_EQ(grid->getGridSize(), Size(3, 2)) << what << ": the grid keeps its size";
            EXPECT_EQ(grid->getGridRect(), Rect(0, 0, 30, 20)) << what;
            EXPECT_EQ(grid->getStep(), Vec2(10, 10)) << what;
            EXPECT_FALSE(grid->isTextureFlipped()) << what;
            // No result is checked here: the layout just has to run on the kept 3 x 2 size after
            // the string of refusals.
            grid->calculateVertexPoints();
            grid->release();
        }
    }
}

// The vertices of a grid are indexed with 16 bits: a grid of corners has
// (columns + 1) x (rows + 1), a tiled grid four per cell.
TEST_F(GridTest, VertexCountBoundsTheSize) {
    struct Case {
        // The two factories return different pointer types; a GridBase* result lets both sit in
        // one table.
        std::function<GridBase*(const Size&)> create;
        Size size;
        bool taken;
    };
    auto grid3D = [](const Size& s) { return Grid3D::create(s); };
    auto tiled = [](const Size& s) { return TiledGrid3D::create(s); };
    // The limit is 65536 vertices, numbered 0 to 65535. Corners: 256 x 256 is exactly 65536, while
    // 257 x 256 is 65792; 2 x 32768 fits and 2 x 32769 doesn't. Tiles: 4 x 128 x 128 and 4 x 16384
    // are both 65536, while 4 x 128 x 129 is 66048 and 4 x 16385 is 65540.
    const std::vector<Case> cases{
        {grid3D, {255, 255}, true},   {grid3D, {256, 255}, false}, {grid3D, {1, 32767}, true},
        {grid3D, {1, 32768}, false},  {tiled, {128, 128}, true},   {tiled, {128, 129}, false},
        {tiled, {1, 16384}, true},    {tiled, {16385, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.create(c.size) != nullptr, c.taken) << describe(c.size);

    // With 255 cells over 255 units the step is 1, so a vertex lies at its own grid position and
    // the last one, number 65535, is easy to recognise.
    Grid3D* largest = Grid3D::create(Size(255, 255), Rect(0, 0, 255, 255));
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->getVertex(Vec2(255, 255)), Vec3(255, 255, 0)) << "the last vertex is there";
}

TEST_F(GridTest, FractionsOfACellAreDropped) {
    Grid3D* grid = Grid3D::create(Size(2.7f, 3.2f), Rect(0, 0, 40, 30));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getGridSize(), Size(2, 3));
    // The step comes from the truncated size: 40 / 2 = 20 and 30 / 3 = 10. Dividing by 2.7 would
    // give about 14.8 and leave the last column short of the rectangle's edge.
    EXPECT_EQ(grid->getStep(), Vec2(20, 10));
    EXPECT_EQ(grid->getVertex(Vec2(2, 3)), Vec3(40, 30, 0));
    EXPECT_EQ(grid->getVertex(Vec2(3, 3)), Vec3()) << "no column for the dropped fraction";
}

TEST_F(GridTest, CornersAreLaidOutOverTheRectangle) {
    Grid3D* grid = Grid3D::create(Size(2, 3), Rect(10, 20, 100, 60));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getStep(), Vec2(50, 20));
    struct Case {
        Vec2 pos;
        Vec3 vertex;
    };
    // A vertex is the origin plus position times step, so (1, 2) gives 10 + 1 * 50 and 20 + 2 *
    // 20. Fractions are dropped, which takes (1.9, 0.5) to (1, 0). Columns run 0 to 2 and rows 0
    // to 3; outside them the answer is a zero vector, distinct from the first corner at (10, 20).
    // -0.5 has to be refused before truncation, which would turn it into column 0.
    const std::vector<Case> cases{
        {{0, 0}, {10, 20, 0}},  {{1, 2}, {60, 60, 0}},  {{2, 3}, {110, 80, 0}}, {{1.9f, 0.5f}, {60, 20, 0}},
        {{3, 0}, {}},           {{0, 4}, {}},           {{-1, 0}, {}},          {{-0.5f, 0}, {}},
        {{kNaN, 0}, {}},        {{0, kNaN}, {}},        {{kInfinity, 0}, {}},
    };
    for (const Case& c : cases) {
        std::string at = "(" + std::to_string(c.pos.x) + ", " + std::to_string(c.pos.y) + ")";
        EXPECT_EQ(grid->getVertex(c.pos), c.vertex) << at;
        EXPECT_EQ(grid->getOriginalVertex(c.pos), c.vertex) << at;
    }
    grid->setVertex(Vec2(5, 5), Vec3(1, 1, 1));
    // If NaN were taken as column 0, this write would land on (0, 1), which is why that vertex is
    // the one read back.
    grid->setVertex(Vec2(kNaN, 1), Vec3(1, 1, 1));
    EXPECT_EQ(grid->getVertex(Vec2(0, 1)), Vec3(10, 40, 0)) << "writes outside the grid go nowhere";
}

TEST_F(GridTest, TilesAreLaidOutOverTheRectangle) {
    TiledGrid3D* grid = TiledGrid3D::create(Size(2, 3), Rect(10, 20, 100, 60));
    ASSERT_NE(grid, nullptr);
    // Corners in the order bottom left, bottom right, top left, top right. Cell (1, 2) starts at
    // 10 + 1 * 50 = 60 and 20 + 2 * 20 = 60, and extends one step of (50, 20).
    Quad3 expected{{60, 60, 0}, {110, 60, 0}, {60, 80, 0}, {110, 80, 0}};
    EXPECT_EQ(grid->getTile(Vec2(1, 2)), expected);
    EXPECT_EQ(grid->getOriginalTile(Vec2(1, 2)), expected);
    // Column 2 exists for corners but not for tiles, whose columns are 0 and 1.
    EXPECT_EQ(grid->getTile(Vec2(2, 0)), Quad3()) << "tiles stop short of the last corner";
    EXPECT_EQ(grid->getTile(Vec2(0, kNaN)), Quad3());
}

// A grid action distorts the vertices; reuse keeps the distortion as the
// starting point while the reuse count lasts.
TEST_F(GridTest, ReuseKeepsTheDistortionWhileTheCountLasts) {
    Grid3D* grid = Grid3D::create(Size(2, 2), Rect(0, 0, 20, 20));
    TiledGrid3D* tiled = TiledGrid3D::create(Size(2, 2), Rect(0, 0, 20, 20));
    ASSERT_TRUE(grid && tiled);
    const Vec3 moved(3, 4, 5);
    const Quad3 movedTile{moved, moved, moved, moved};
    grid->setVertex(Vec2(1, 1), moved);
    tiled->setTile(Vec2(1, 1), movedTile);
    EXPECT_EQ(grid->getVertex(Vec2(1, 1)), moved);
    EXPECT_EQ(grid->getOriginalVertex(Vec2(1, 1)), Vec3(10, 10, 0)) << "the original stays";

    // The reuse count is still 0, so this call must leave the originals as laid out.
    grid->reuse();
    tiled->reuse();
    EXPECT_EQ(grid->getOriginalVertex(Vec2(1, 1)), Vec3(10, 10, 0)) << "no reuse left";
    EXPECT_EQ(tiled->getOriginalTile(Vec2(1, 1)).bl, Vec3(10, 10, 0));

    // A count of 1 allows one reuse: it copies the current vertices over the originals and brings
    // the count down to 0.
    grid->setReuseGrid(1);
    tiled->setReuseGrid(1);
    grid->reuse();
    tiled->reuse();
    EXPECT_EQ(grid->getOriginalVertex(Vec2(1, 1)), moved);
    EXPECT_EQ(tiled->getOriginalTile(Vec2(1, 1)), movedTile);
    EXPECT_EQ(grid->getReuseGrid(), 0);
    EXPECT_EQ(tiled->getReuseGrid(), 0);

    // A fresh layout discards the distortion even after it has become the original.
    grid->calculateVertexPoints();
    EXPECT_EQ(grid->getVertex(Vec2(1, 1)), Vec3(10, 10, 0)) << "laid out anew";
}

TEST_F(GridTest, ANewSizeIsLaidOutByCalculateVertexPoints) {
    Grid3D* grid = Grid3D::create(Size(2, 2), Rect(0, 0, 20, 20));
    ASSERT_NE(grid, nullptr);
    // Changing the size doesn't fill in vertices: (4, 4) is within the new size, yet reads as zero
    // until the layout runs.
    grid->setGridSize(Size(4, 4));
    EXPECT_EQ(grid->getGridSize(), Size(4, 4));
    EXPECT_EQ(grid->getVertex(Vec2(4, 4)), Vec3()) << "not laid out yet";
    // The layout multiplies by this step, so the last corner comes to 4 * 5 = 20 on both axes.
    grid->setStep(Vec2(5, 5));
    grid->calculateVertexPoints();
    EXPECT_EQ(grid->getVertex(Vec2(4, 4)), Vec3(20, 20, 0));

    // A grid no initialiser has touched has no cells, and so no vertices.
    auto* bare = new Grid3D();
    EXPECT_EQ(bare->getGridSize(), Size::ZERO);
    bare->calculateVertexPoints();
    EXPECT_EQ(bare->getVertex(Vec2(0, 0)), Vec3());
    bare->release();
}

TEST_F(GridTest, ZeroRectangleIsTheWindowAndTheTextureIsHeld) {
    const Size& window = Director::getInstance()->getWinSize();
    // The test owns this first reference, which keeps the texture readable after the grid has
    // gone.
    auto* texture = new Texture2D();
    {
        // The block ends the pointer's scope before the pool is cleared, since the grid doesn't
        // outlive that.
        Grid3D* grid = Grid3D::create(Size(4, 2), texture, true);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getGridRect(), Rect(0, 0, window.width, window.height));
        EXPECT_EQ(grid->getStep(), Vec2(window.width / 4, window.height / 2));
        EXPECT_TRUE(grid->isTextureFlipped());
        EXPECT_EQ(texture->getReferenceCount(), 2u);
        EXPECT_FALSE(grid->isActive()) << "a new grid is not yet active";
    }
    // Clearing the pool drops the grid's last reference, and its destruction gives back the
    // reference it held on the texture.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(texture->getReferenceCount(), 1u) << "let go with the grid";
    texture->release();
}

// The mesh a grid node draws is kept between frames. Whatever changed the
// grid since it was last asked for, it shows the current vertices with
// texture coordinates of the originals, as made from scratch.
TEST_F(GridTest, TheKeptMeshFollowsEveryChangeOfTheGrid) {
    Grid3D* grid = Grid3D::create(Size(2, 3), Rect(10, 20, 100, 60));
    TiledGrid3D* tiled = TiledGrid3D::create(Size(2, 3), Rect(10, 20, 100, 60));
    ASSERT_TRUE(grid && tiled);
    // The vertices and texture coordinates expected, in the mesh's order.
    auto expected = [](GridBase* g) {
        std::vector<std::pair<Vec3, Tex2F>> out;
        const Rect& rect = g->getGridRect();
        // Maps a point to its fraction of the grid's current rectangle: (60, 60) in the first one
        // gives 50 / 100 and 40 / 60. Callers pass the original vertex, so moving a vertex
        // stretches the picture instead of sliding it.
        auto coords = [&](const Vec3& v) {
            return Tex2F((v.x - rect.origin.x) / rect.size.width, (v.y - rect.origin.y) / rect.size.height);
        };
        const auto wide = static_cast<int>(g->getGridSize().width), high = static_cast<int>(g->getGridSize().height);
        // Columns are the outer loop and rows the inner one. The order counts, because the lists
        // are compared element by element. The loops reach one past the last cell for the corners;
        // the tile branch leaves that extra column and row out.
        for (int x = 0; x < wide + 1; ++x)
            for (int y = 0; y < high + 1; ++y) {
                const Vec2 at(static_cast<float>(x), static_cast<float>(y));
                if (auto* corners = dynamic_cast<Grid3D*>(g)) {
                    out.emplace_back(corners->getVertex(at), coords(corners->getOriginalVertex(at)));
                } else if (x < wide && y < high) {
                    // The cast is unchecked, so nothing but the two kinds made above may be passed
                    // in.
                    const Quad3 now = static_cast<TiledGrid3D*>(g)->getTile(at);
                    const Quad3 was = static_cast<TiledGrid3D*>(g)->getOriginalTile(at);
                    for (auto [v, o] : {std::pair{now.bl, was.bl}, std::pair{now.br, was.br},
                                        std::pair{now.tl, was.tl}, std::pair{now.tr, was.tr}})
                        out.emplace_back(v, coords(o));
                }
            }
        return out;
    };
    auto shown = [](GridBase* g) {
        std::vector<std::pair<Vec3, Tex2F>> out;
        // Position and texture coordinates are compared; the colour is left out.
        for (const V3F_C4B_T2F& v : g->mesh().vertices) out.emplace_back(v.vertices, v.texCoords);
        return out;
    };
    auto move = [](GridBase* g, const Vec2& at, const Vec3& to) {
        if (auto* corners = dynamic_cast<Grid3D*>(g))
            corners->setVertex(at, to);
        else
            static_cast<TiledGrid3D*>(g)->setTile(at, Quad3{to, to + Vec3(1, 0, 0), to + Vec3(0, 1, 0), to + Vec3(1, 1, 0)});
    };
    struct Step {
        const char* what;
        std::function<void(GridBase*)> change;
    };
    // The steps build on one another: each one starts from the grid the previous ones left, so
    // their order is part of the test.
    const Step steps[] = {
        {"as laid out", [](GridBase*) {}},
        {"an element moved", [&](GridBase* g) { move(g, Vec2(1, 2), Vec3(3, 4, 5)); }},
        {"moved again, and outside",
         [&](GridBase* g) {
             move(g, Vec2(1, 2), Vec3(6, 7, 8));
             move(g, Vec2(9, 9), Vec3(1, 1, 1));
         }},
        {"reused as the originals",
         [](GridBase* g) {
             // From here the moved vertices are the originals, so the expected texture coordinates
             // change while the positions don't.
             g->setReuseGrid(1);
             g->reuse();
         }},
        {"another rectangle", [](GridBase* g) { g->setGridRect(Rect(0, 0, 50, 50)); }},
        {"another size, not yet laid out", [](GridBase* g) { g->setGridSize(Size(3, 2)); }},
        {"moved before the new layout", [&](GridBase* g) { move(g, Vec2(1, 1), Vec3(2, 2, 2)); }},
        {"laid out at that size", [](GridBase* g) { g->calculateVertexPoints(); }},
        {"moved after the new layout", [&](GridBase* g) { move(g, Vec2(2, 1), Vec3(9, 8, 7)); }},
    };
    for (const Step& step : steps)
        for (GridBase* g : {static_cast<GridBase*>(grid), static_cast<GridBase*>(tiled)}) {
            // The mesh was asked for after the previous step, so a kept copy exists when the next
            // change arrives. A change that failed to mark it stale would show up in the
            // comparison.
            step.change(g);
            EXPECT_EQ(shown(g), expected(g)) << step.what << (g == grid ? " (corners)" : " (tiles)");
            // Two triangles per cell take six indices. Both sizes used, 2 x 3 and 3 x 2, have 6
            // cells, so the count is 36 throughout and the vertex comparison has to tell the
            // layouts apart.
            const auto cells = static_cast<std::size_t>(g->getGridSize().width * g->getGridSize().height);
            EXPECT_EQ(g->mesh().indices.size(), 6 * cells) << step.what;
        }
}

} // namespace

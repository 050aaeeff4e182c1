// The height-map terrain of the engine stand-in, on a 5 x 5 ramp written as
// a grey PNG and as a JPEG: heights at and between samples, normals, the
// edges, the height data and the terrain's bounds, rays that hit, miss and
// graze (a thin ridge too), a NaN map height, map scales and height maps
// refused, files that do not load, and the terrain data's own copy of its
// alpha-map text.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>

#include "2d/Director.h"
#include "3d/Terrain.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "image_files.h"
#include "math/Ray.h"
#include "platform/FileUtils.h"

using namespace cocos2d;

namespace {

// Grey 0, 50, 100, 150, 200 along x (columns), the same in every row: with
// a map height of 2.55 the heights are 0, 0.5, 1, 1.5 and 2; with a map
// scale of 1 the samples lie at x = -2 ... 2, so the height is x / 2 + 1.
image_files::Bytes rampPixels(int channels) {
    image_files::Bytes pixels;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            for (int c = 0; c < channels; ++c) pixels.push_back(static_cast<unsigned char>(column * 50));
    return pixels;
}

class TerrainTest : public EngineTest {
protected:
    void SetUp() override {
        image_files::write(folder.path("ramp.png").string(),
                           image_files::png(5, 5, PNG_COLOR_TYPE_GRAY, rampPixels(1)));
        image_files::write(folder.path("ramp.jpg").string(), image_files::jpeg(5, 5, 1, rampPixels(1), 100));
        image_files::write(folder.path("rgb.png").string(), image_files::png(5, 5, PNG_COLOR_TYPE_RGB, rampPixels(3)));
        image_files::write(folder.path("flat.png").string(),
                           image_files::png(3, 3, PNG_COLOR_TYPE_GRAY, image_files::Bytes(9, 77)));
        folder.write("broken.png", "not an image");
        FileUtils::getInstance()->purgeCachedEntries();
    }
    void TearDown() override {
        safeRelease(terrain);
        EngineTest::TearDown();
    }

    Terrain* make(const std::string& heightMap, float mapHeight = 2.55f, float mapScale = 1.0f) {
        Terrain::TerrainData data;
        data._heightMapSrc = heightMap;
        data._mapHeight = mapHeight;
        data._mapScale = mapScale;
        Terrain* made = Terrain::create(data);
        if (made) retainAssign(terrain, made);
        return made;
    }

    GameFolder folder;
    Terrain* terrain = nullptr;
};

// The normal of a surface rising `slope` along x per unit.
Vec3 rising(float slope) {
    Vec3 n(-slope, 1, 0);
    n.normalize();
    return n;
}

void expectNear(const Vec3& a, const Vec3& b, float within, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, within) << what;
    EXPECT_NEAR(a.y, b.y, within) << what;
    EXPECT_NEAR(a.z, b.z, within) << what;
}

TEST_F(TerrainTest, HeightsAndNormalsOfTheRampAsPngJpegAndColour) {
    // [file, how near its heights are, how near its normals]: JPEG rounds
    // its grey levels.
    struct File {
        const char* file;
        float within, normalWithin;
    };
    for (auto [file, within, normalWithin] : {File{"ramp.png", 1e-5f, 1e-4f}, File{"ramp.jpg", 0.03f, 0.03f},
                                              File{"rgb.png", 1e-5f, 1e-4f}}) {
        ASSERT_NE(make(file), nullptr) << file;
        EXPECT_EQ(terrain->getTerrainSize().width, 5) << file;
        EXPECT_EQ(terrain->getTerrainSize().height, 5) << file;
        EXPECT_NEAR(terrain->getMinHeight(), 0, within) << file;
        EXPECT_NEAR(terrain->getMaxHeight(), 2, within) << file;
        // [x, z, height]: at samples, between them, at the edges and beyond
        // them (the nearest edge's height).
        const float rows[][3] = {{-2, 0, 0},   {0, 0, 1},      {2, 2, 2},   {-2, -2, 0}, {0.5f, 0, 1.25f},
                                 {-1.5f, 1.3f, 0.25f}, {1.9f, -1.9f, 1.95f}, {10, 0, 2}, {-10, -10, 0}};
        for (const auto& r : rows) {
            const std::string at = std::string(file) + " at " + std::to_string(r[0]) + ", " + std::to_string(r[1]);
            Vec3 normal;
            EXPECT_NEAR(terrain->getHeight(r[0], r[1], &normal), r[2], within) << at;
            EXPECT_NEAR(terrain->getHeight(Vec2(r[0], r[1])), r[2], within) << at;
            if (std::fabs(r[0]) <= 2 && std::fabs(r[1]) <= 2) expectNear(normal, rising(0.5f), normalWithin, at);
        }
        // Pixel queries, at the edges too: one-sided slopes there.
        const int pixels[][2] = {{0, 0}, {2, 2}, {4, 4}, {4, 0}, {0, 4}};
        for (const auto& p : pixels) {
            const std::string at =
                std::string(file) + " at pixel " + std::to_string(p[0]) + ", " + std::to_string(p[1]);
            EXPECT_NEAR(terrain->getImageHeight(p[0], p[1]), p[0] * 0.5f, within) << at;
            expectNear(terrain->getNormal(p[0], p[1]), rising(0.5f), normalWithin, at);
        }
        // Outside the map nothing is read.
        for (const auto& p : {std::pair{-1, 0}, std::pair{5, 0}, std::pair{0, 5}, std::pair{0, -1}}) {
            EXPECT_EQ(terrain->getImageHeight(p.first, p.second), 0) << file;
            EXPECT_EQ(terrain->getNormal(p.first, p.second), Vec3(0, 1, 0)) << file;
        }
        const std::vector<float> data = terrain->getHeightData();
        ASSERT_EQ(data.size(), 25u) << file;
        for (std::size_t i = 0; i < data.size(); ++i) EXPECT_NEAR(data[i], (i % 5) * 0.5f, within) << file << " " << i;
    }
}

TEST_F(TerrainTest, AFlatMapIsLevelWithItsNormalsStraightUp) {
    ASSERT_NE(make("flat.png", 255, 0.5f), nullptr);
    EXPECT_EQ(terrain->getMinHeight(), 77);
    EXPECT_EQ(terrain->getMaxHeight(), 77);
    for (float x : {-0.5f, 0.0f, 0.3f, 0.5f, 3.0f}) {
        Vec3 normal;
        EXPECT_FLOAT_EQ(terrain->getHeight(x, -x, &normal), 77) << x;
        EXPECT_EQ(normal, Vec3(0, 1, 0)) << x;
    }
    for (int p : {0, 1, 2}) EXPECT_EQ(terrain->getNormal(p, 2 - p), Vec3(0, 1, 0)) << p;
}

TEST_F(TerrainTest, RaysHitMissAndGraze) {
    ASSERT_NE(make("ramp.png"), nullptr);
    // [origin, direction, hits, the point]
    struct Row {
        Vec3 origin, direction;
        bool hits;
        Vec3 point;
    };
    const Row rows[] = {
        {{0, 10, 0}, {0, -1, 0}, true, {0, 1, 0}},           // straight down
        {{-2, 3, 0}, {1, -1, 0}, true, {0, 1, 0}},           // slanted: 3 - t = t / 2
        {{1, 10, 1.5f}, {0, -1, 0}, true, {1, 1.5f, 1.5f}},  // between samples
        {{0, 10, 0}, {0, 1, 0}, false, {}},                  // away from it
        {{5, 10, 0}, {0, -1, 0}, false, {}},                 // beside it
        {{-5, 0.5f, 0}, {-1, 0, 0}, false, {}},              // level, leaving it
        {{2, 2, -5}, {0, 0, 1}, true, {2, 2, -2}},           // grazing its top edge
        {{2, 2.01f, -5}, {0, 0, 1}, false, {}},              // just over it
        {{0, 10, 0}, {0, 0, 0}, false, {}},                  // no direction
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        Ray ray;
        ray._origin = r.origin;
        ray._direction = r.direction.isZero() ? r.direction : r.direction.getNormalized();
        Vec3 point(7, 7, 7);
        EXPECT_EQ(terrain->getIntersectionPoint(ray, point), r.hits) << "row " << i;
        if (r.hits) {
            expectNear(point, r.point, 1e-3f, "row " + std::to_string(i));
            expectNear(terrain->getIntersectionPoint(ray), r.point, 1e-3f, "row " + std::to_string(i));
        } else {
            EXPECT_EQ(point, Vec3(7, 7, 7)) << "row " << i << ": a miss writes nothing";
            EXPECT_EQ(terrain->getIntersectionPoint(ray), Vec3::ZERO) << "row " << i;
        }
    }
}

TEST_F(TerrainTest, ANaNMapHeightGivesNaNHeightsAndRaysStillEnd) {
    ASSERT_NE(make("ramp.png", NAN), nullptr);
    EXPECT_TRUE(std::isnan(terrain->getHeight(0, 0)));
    EXPECT_TRUE(std::isnan(terrain->getMinHeight()));
    EXPECT_TRUE(std::isnan(terrain->getImageHeight(1, 1)));
    Ray down(Vec3(0, 10, 0), Vec3(0, -1, 0));
    Vec3 point;
    EXPECT_FALSE(terrain->getIntersectionPoint(down, point));
}

// Terrain data that can make no sound terrain is refused, with one log line
// and no terrain: a map scale that is NaN, infinite or 0, and a height map
// of more samples than a terrain takes (a flat 4096 x 4096 PNG of some 16 KB
// cost gigabytes once drawn), while one at the bound is taken.
TEST_F(TerrainTest, BadMapScalesAndOversizedHeightMapsAreRefusedWithOneLine) {
    auto flat = [&](const char* name, int width, int height) {
        image_files::write(folder.path(name).string(),
                           image_files::png(width, height, PNG_COLOR_TYPE_GRAY,
                                            image_files::Bytes(static_cast<std::size_t>(width) * height, 9)));
    };
    flat("huge.png", 4096, 4096);
    flat("wide.png", 1026, 1025);
    flat("bound.png", 1025, 1025);
    struct Row {
        const char* map;
        float scale;
        const char* line;
    };
    const Row rows[] = {
        {"ramp.png", NAN, "Terrain: the map scale nan is not a finite number other than 0"},
        {"ramp.png", 0.0f, "Terrain: the map scale 0 is not a finite number other than 0"},
        {"ramp.png", -0.0f, "Terrain: the map scale -0 is not a finite number other than 0"},
        {"ramp.png", INFINITY, "Terrain: the map scale inf is not a finite number other than 0"},
        {"huge.png", 1.0f,
         "Terrain: the height map \"huge.png\" is 4096 x 4096 samples, more than the 1050625 (1025 x 1025) a "
         "terrain takes"},
        {"wide.png", 1.0f,
         "Terrain: the height map \"wide.png\" is 1026 x 1025 samples, more than the 1050625 (1025 x 1025) a "
         "terrain takes"},
    };
    for (const Row& row : rows) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(make(row.map, 2.55f, row.scale), nullptr) << row.line;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(row.line) + "\n");
    }
    ASSERT_NE(make("bound.png"), nullptr);
    EXPECT_EQ(terrain->getTerrainSize().width, 1025);
    EXPECT_FLOAT_EQ(terrain->getHeight(3, -7), 0.09f);
    EXPECT_FALSE(terrain->initHeightMap("huge.png"));
    EXPECT_EQ(terrain->getTerrainSize().width, 1025) << "the samples as they were";
    EXPECT_NE(make("ramp.png", 2.55f, -1.0f), nullptr) << "a negative scale mirrors the grid";
}

// A ridge one sample wide, 10 high at x = 0 and 0 a sample away on either
// side: a ray that crosses its flank between two points half a sample
// apart meets it where it crosses, from either side and slanting across it.
TEST_F(TerrainTest, RaysMeetARidgeHoweverThinTheCrossing) {
    image_files::Bytes pixels;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 9; ++column) pixels.push_back(column == 4 ? 255 : 0);
    image_files::write(folder.path("ridge.png").string(), image_files::png(9, 3, PNG_COLOR_TYPE_GRAY, pixels));
    ASSERT_NE(make("ridge.png", 10.0f), nullptr);
    struct Row {
        Vec3 origin, direction;
        bool hits;
        Vec3 point;
    };
    const Row rows[] = {
        {{-3.8f, 9.5f, 0}, {1, 0, 0}, true, {-0.05f, 9.5f, 0}},
        {{3.8f, 9.5f, 0.3f}, {-1, 0, 0}, true, {0.05f, 9.5f, 0.3f}},
        {{-3.8f, 9.9f, -0.9f}, {1, 0, 0.2f}, true, {-0.01f, 9.9f, -0.9f + 0.2f * 3.79f}},
        {{-3.8f, 12, 0}, {1, -1.5f, 0}, true, {-3.7f / 11.5f, 10 - 37.0f / 11.5f, 0}},
        {{-3.8f, 10.01f, 0}, {1, 0, 0}, false, {}},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        Vec3 point(7, 7, 7);
        EXPECT_EQ(terrain->getIntersectionPoint(Ray(r.origin, r.direction.getNormalized()), point), r.hits)
            << "row " << i;
        if (r.hits) expectNear(point, r.point, 1e-3f, "row " + std::to_string(i));
    }
}

TEST_F(TerrainTest, PositionsInTheWorldAsPixelsOfTheMap) {
    ASSERT_NE(make("ramp.png"), nullptr);
    auto expectPixel = [&](const Vec2& world, const Vec2& pixel) {
        const Vec2 at = terrain->convertToTerrainSpace(world);
        EXPECT_NEAR(at.x, pixel.x, 1e-4f) << world.x << ", " << world.y;
        EXPECT_NEAR(at.y, pixel.y, 1e-4f) << world.x << ", " << world.y;
    };
    expectPixel(Vec2(0, 0), Vec2(2, 2));
    terrain->setPosition3D(Vec3(10, 0, -1));
    expectPixel(Vec2(10, -1), Vec2(2, 2));
    expectPixel(Vec2(9, 0), Vec2(1, 3));
}

TEST_F(TerrainTest, MapsThatDoNotLoadFailAndReloadReadsTheFileAgain) {
    for (const char* file : {"missing.png", "broken.png", ""}) EXPECT_EQ(make(file), nullptr) << file;
    Terrain::TerrainData data;
    data._heightMapSrc = "ramp.png";
    data._detailMapAmount = 1;
    data._detailMaps[0] = Terrain::DetailMap("missing.png");
    EXPECT_EQ(Terrain::create(data), nullptr) << "a detail map that does not load";

    ASSERT_NE(make("ramp.png"), nullptr);
    EXPECT_FALSE(terrain->initHeightMap("missing.png"));
    EXPECT_EQ(terrain->getTerrainSize().width, 5) << "the samples as they were";
    terrain->resetHeightMap("flat.png");
    EXPECT_EQ(terrain->getTerrainSize().width, 3);
    image_files::write(folder.path("flat.png").string(),
                       image_files::png(2, 2, PNG_COLOR_TYPE_GRAY, image_files::Bytes(4, 0)));
    FileUtils::getInstance()->purgeCachedEntries();
    terrain->reload();
    EXPECT_EQ(terrain->getTerrainSize().width, 2);
    EXPECT_EQ(terrain->getMaxHeight(), 0);

    auto* empty = new Terrain();
    EXPECT_EQ(empty->getHeight(0, 0), 0);
    EXPECT_TRUE(empty->getHeightData().empty());
    Vec3 point;
    EXPECT_FALSE(empty->getIntersectionPoint(Ray(Vec3(0, 1, 0), Vec3(0, -1, 0)), point));
    empty->release();
}

TEST_F(TerrainTest, TerrainDataOwnsACopyOfItsAlphaMapText) {
    Terrain::TerrainData data;
    EXPECT_EQ(data.getAlphaMapSrc(), nullptr);
    data.setAlphaMapSrc("alpha.png");
    Terrain::TerrainData copy = data;
    ASSERT_NE(copy.getAlphaMapSrc(), nullptr);
    EXPECT_NE(copy.getAlphaMapSrc(), data.getAlphaMapSrc());
    EXPECT_STREQ(copy.getAlphaMapSrc(), "alpha.png");
    data.setAlphaMapSrc("other.png");
    EXPECT_STREQ(copy.getAlphaMapSrc(), "alpha.png");
    const Terrain::TerrainData& same = copy;
    copy = same;
    EXPECT_STREQ(copy.getAlphaMapSrc(), "alpha.png");
    EXPECT_FLOAT_EQ(data._skirtHeightRatio, 1.0f);
}

}  // namespace

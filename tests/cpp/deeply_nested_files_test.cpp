// Files from outside nested deeper than their readers walk are refused
// without a crash: a navigation mesh's settings, an assets manifest, a
// material or property file. Each read, or the freeing of what it read,
// once went one native frame a level, and a few hundred thousand levels
// overflowed the stack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "build_paths.h"
#include "engine_fixture.h"
#include "extension/AssetsManagerEx.h"
#include "navmesh/NavMesh.h"
#include "navmesh_fixture.h"
#include "platform/Properties.h"
#include "renderer/Material.h"

using namespace cocos2d;

namespace {

// Gives each test a scratch directory on top of the engine fixture, and removes it with everything
// written there.
class DeeplyNestedFileTest : public EngineTest {
protected:
    void SetUp() override {
        // The process ID keeps test processes running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("deeply_nested_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        EngineTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a reader gets the path. Writing to a name again replaces its contents.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir;
};

// `depth` namespaces, each inside the one before.
std::string nestedNamespaces(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "material m" + std::to_string(i) + " {\n";
    for (int i = 0; i < depth; ++i) text += "}\n";
    return text;
}

// A depth of 3 gives "[[[]]]". The brackets balance, so the text is well-formed JSON however deep
// it goes.
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(DeeplyNestedFileTest, EachIsRefusedWithoutACrash) {
    std::string error;
    const std::string mesh = (dir / "plane.navmesh").string();
    // The mesh has to exist first, as the settings cases share it and differ only in their
    // settings file.
    ASSERT_TRUE(writeNavMeshFixture(build_paths::navmeshObj, mesh, (dir / "plane.json").string(), &error)) << error;
    // The surrounding object adds a level of its own: 511 arrays make 512 levels in all, the
    // deepest JSON expected to be accepted here.
    auto settings = [](const std::string& extra) {
        return R"({"maxAgents": 4, "maxAgentRadius": 1, "extra": )" + extra + "}";
    };
    auto manifest = [](const std::string& extra) {
        return R"({"version": "1.0", "assets": {}, "extra": )" + extra + "}";
    };
    const std::string deepSettings = write("deep.json", settings(nestedArrays(200000)));
    const std::string deepMaterial = write("deep.material", nestedNamespaces(300000));
    const std::string deepProperties = write("deep.properties", nestedNamespaces(300000));
    // `read` is a function so that the work waits until output is being captured. `logged` is the
    // whole expected output, and an empty string means nothing may be printed.
    struct Case {
        const char* what;
        std::function<bool()> read;  // whether it was taken
        bool taken;
        std::string logged;  // what it logs, in one line
    };
    // The lambdas capture by reference, so the paths and helpers above must outlive this array.
    // Refused inputs sit beside accepted ones at 512 levels, so a limit set too low fails as well.
    const Case cases[] = {
        {"navigation-mesh settings 200 000 deep",
         [&] { return NavMesh::create(mesh, deepSettings) != nullptr; }, false,
         "NavMesh: cannot load \"" + mesh + "\" with \"" + deepSettings +
             "\": the settings file is missing or not a JSON object\n"},
        {"navigation-mesh settings 511 deep",
         [&] { return NavMesh::create(mesh, write("s.json", settings(nestedArrays(511)))) != nullptr; }, true, ""},
        {"a manifest 200 000 deep", [&] { return extension::Manifest().parse(manifest(nestedArrays(200000))); }, false, ""},
        {"a version file 200 000 deep", [&] { return extension::Manifest().parseVersion(manifest(nestedArrays(200000))); },
         false, ""},
        {"a manifest 511 deep", [&] { return extension::Manifest().parse(manifest(nestedArrays(511))); }, true, ""},
        {"a material file of 300 000 namespaces", [&] { return Material::createWithFilename(deepMaterial) != nullptr; },
         false, "Properties: " + deepMaterial + ", line 513: namespaces nest deeper than 512\n"},
        {"a property file of 300 000 namespaces, kept to the end",
         [&] { return Properties::createNonRefCounted(deepProperties) != nullptr; }, false,
         "Properties: " + deepProperties + ", line 513: namespaces nest deeper than 512\n"},
        {"a property file of 512 namespaces",
         [&] { return Properties::read(write("ok.properties", nestedNamespaces(512))) != nullptr; }, true, ""},
    };
    for (const Case& c : cases) {
        // GoogleTest allows one stdout capture at a time, so each pass must fetch its output
        // before the next begins. Leaving the loop body between the two calls would break that.
        testing::internal::CaptureStdout();
        const bool taken = c.read();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.logged) << c.what;
        EXPECT_EQ(taken, c.taken) << c.what;
    }
}

}  // namespace

// The OBJ reader behind 3D sprites: what a file gives as vertex data, parts
// and materials, the forms a file may take (relative indices, polygons,
// material changes inside a group, a missing material file), the material
// mistakes it names, what it refuses without writing anything, and the
// parts a 3D sprite makes of a model, each with its index data and material
// found by id.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "3d/ObjReader.h"
#include "3d/Sprite3D.h"
#include "engine_fixture.h"

using namespace cocos2d;

namespace {

class ObjReaderTest : public EngineTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-obj-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        Sprite3DCache::destroyInstance();
        EngineTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    }

    std::filesystem::path folder;
};

constexpr char kSquare[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

TEST_F(ObjReaderTest, FilesGivePartsWithTheirIndicesAndLayout) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::size_t> indicesPerPart;
        std::vector<std::string> nodeIds;
        std::size_t vertices;
        int floatsPerVertex;
    };
    const Case cases[] = {
        {"a quad, triangulated", std::string(kSquare) + "f 1 2 3 4\n", {6}, {""}, 4, 3},
        {"a pentagon makes three triangles", std::string(kSquare) + "v 0.5 2 0\nf 1 2 3 5 4\n", {9}, {""}, 5, 3},
        {"relative indices count back from the last vertex", std::string(kSquare) + "f -4 -3 -2\n", {3}, {""}, 3, 3},
        {"two groups, two parts", std::string(kSquare) + "g a\nf 1 2 3\ng b\nf 1 3 4\nf 2 3 4\n", {3, 6},
         {"a", "b"}, 4, 3},
        {"a material change inside a group splits it",
         std::string(kSquare) + "mtllib m.mtl\ng a\nusemtl red\nf 1 2 3\nusemtl blue\nf 1 3 4\n", {3, 3}, {"a", "a"},
         4, 3},
        {"normals and texture coordinates join the layout",
         std::string(kSquare) + "vn 0 0 1\nvt 0 0\nvt 1 1\nf 1/1/1 2/2/1 3/2/1\nf 1/1/1 3/1/1 4/2/1\n", {6}, {""},
         5, 8},
    };
    write("m.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\nmap_Kd blue.png\n");
    for (const Case& c : cases) {
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        ASSERT_TRUE(readObj(write("model.obj", c.text), &meshes, &materials, &nodes)) << c.what;
        ASSERT_EQ(meshes.meshDatas.size(), 1u) << c.what;
        const MeshData& mesh = *meshes.meshDatas[0];
        EXPECT_EQ(mesh.vertexCount(), c.vertices) << c.what;
        EXPECT_EQ(mesh.vertexSizeInFloats, c.floatsPerVertex) << c.what;
        ASSERT_EQ(mesh.subMeshIndices.size(), c.indicesPerPart.size()) << c.what;
        ASSERT_EQ(nodes.nodes.size(), c.nodeIds.size()) << c.what;
        for (std::size_t i = 0; i < c.indicesPerPart.size(); ++i) {
            EXPECT_EQ(mesh.subMeshIndices[i].size(), c.indicesPerPart[i]) << c.what << " part " << i;
            for (uint32_t index : mesh.subMeshIndices[i]) EXPECT_LT(index, mesh.vertexCount()) << c.what;
            EXPECT_EQ(nodes.nodes[i]->id, c.nodeIds[i]) << c.what;
            ASSERT_EQ(nodes.nodes[i]->modelNodeDatas.size(), 1u) << c.what;
            EXPECT_EQ(nodes.nodes[i]->modelNodeDatas[0].subMeshId, mesh.subMeshIds[i]) << c.what;
        }
    }
}

TEST_F(ObjReaderTest, MaterialsGiveColoursAndTexturesBesideTheModel) {
    write("m.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\nmap_Kd blue.png\n");
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    const std::string path =
        write("model.obj", std::string("mtllib m.mtl\n") + kSquare + "usemtl red\nf 1 2 3\nusemtl blue\nf 1 3 4\n");
    ASSERT_TRUE(readObj(path, &meshes, &materials, &nodes));
    const MaterialData* red = materials.getMaterialData(nodes.nodes[0]->modelNodeDatas[0].materialId);
    const MaterialData* blue = materials.getMaterialData(nodes.nodes[1]->modelNodeDatas[0].materialId);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->diffuse, Color4F(1, 0, 0, 1));
    EXPECT_EQ(red->texturePath, "");
    EXPECT_EQ(blue->diffuse, Color4F(0, 0, 1, 1));
    EXPECT_EQ(blue->texturePath, (folder / "blue.png").string());

    // Without its material file the model still loads, its parts untinted.
    std::filesystem::remove(folder / "m.mtl");
    ASSERT_TRUE(readObj(path, &meshes, &materials, &nodes));
    EXPECT_EQ(materials.getMaterialData("red"), nullptr);
}

// Mistakes in a model's materials leave faces white; each is named in one
// line and the model still loads: a material library that is not found (and
// no line from the file layer besides), a material the library lacks (once
// however often it is used), a material used without a library. A model
// whose materials are all defined says nothing.
TEST_F(ObjReaderTest, MaterialMistakesAreNamedInOneLineEach) {
    write("m.mtl", "newmtl red\nKd 1 0 0\n");
    const std::string model = "cocos2d: the model \"" + (folder / "model.obj").string() + "\" ";
    const std::string square = kSquare;
    const std::pair<std::string, std::string> cases[] = {
        {"mtllib cubez.mtl\n" + square + "usemtl red\nf 1 2 3\n",
         model + "names the material library \"cubez.mtl\", which is not found"},
        {"mtllib m.mtl\n" + square + "usemtl green\nf 1 2 3\nusemtl red\nf 1 3 4\nusemtl green\nf 2 3 4\n",
         model + "uses the material \"green\", which its material library does not define"},
        {square + "usemtl red\nf 1 2 3\n",
         model + "uses the material \"red\", which its material library does not define"},
        {"mtllib m.mtl\n" + square + "usemtl red\nf 1 2 3\n", ""},
        // Several of each: once each, in the order the file first names them.
        {"mtllib b.mtl\nmtllib a.mtl\nmtllib b.mtl\n" + square + "f 1 2 3\n",
         model + "names the material library \"b.mtl\", which is not found\n" + model +
             "names the material library \"a.mtl\", which is not found"},
        {"mtllib m.mtl\n" + square + "usemtl green\nf 1 2 3\nusemtl blue\nf 1 3 4\nusemtl green\nf 2 3 4\n" +
             "usemtl blue\nf 1 2 4\n",
         model + "uses the material \"green\", which its material library does not define\n" + model +
             "uses the material \"blue\", which its material library does not define"},
    };
    for (const auto& [text, line] : cases) {
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        testing::internal::CaptureStdout();
        const bool read = readObj(write("model.obj", text), &meshes, &materials, &nodes);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line.empty() ? line : line + "\n") << text;
        EXPECT_TRUE(read) << text;
    }
}

TEST_F(ObjReaderTest, MalformedFilesAreRefusedAndWriteNothing) {
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"no face", "v 0 0 0\nv 1 0 0\n"},
        {"a vertex past the last", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n"},
        {"a normal past the last", std::string(kSquare) + "vn 0 0 1\nf 1//1 2//2 3//1\n"},
        {"texture coordinates past the last", std::string(kSquare) + "vt 0 0\nf 1/1 2/3 3/1\n"},
        {"no text at all", "\x01\x02\xff garbage\n"},
    };
    for (const auto& [what, text] : cases) {
        MeshDatas meshes;
        meshes.meshDatas.push_back(std::make_unique<MeshData>());
        MaterialDatas materials;
        materials.materials.push_back(MaterialData{"kept", "", Color4F::WHITE});
        NodeDatas nodes;
        const std::string path = text.empty() ? (folder / "absent.obj").string() : write("bad.obj", text);
        EXPECT_FALSE(readObj(path, &meshes, &materials, &nodes)) << what;
        EXPECT_EQ(meshes.meshDatas.size(), 1u) << what;
        EXPECT_EQ(materials.materials.size(), 1u) << what;
        EXPECT_TRUE(nodes.nodes.empty()) << what;
    }
}

// tinyobjloader keeps about 1.9 KB for a material however short its line:
// libraries defining more than 16384 in all refuse the model, unread.
TEST_F(ObjReaderTest, MaterialLibrariesOfTooManyMaterialsRefuseTheModel) {
    auto library = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "  newmtl m" + std::to_string(i) + "\n";
        return text;
    };
    write("full.mtl", library(16384));
    write("over.mtl", library(16385));
    write("half.mtl", library(8192));
    write("more.mtl", library(8193));
    const std::string refused =
        "cocos2d: cannot load the model \"" + (folder / "model.obj").string() +
        "\": its material libraries define more than 16384 materials\n";
    const std::pair<const char*, std::string> cases[] = {
        {"mtllib full.mtl\n", ""},
        {"mtllib over.mtl\n", refused},
        {"mtllib half.mtl\nmtllib ./half.mtl\n", ""},
        {"mtllib half.mtl\nmtllib more.mtl\n", refused},
    };
    for (const auto& [libraries, line] : cases) {
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        testing::internal::CaptureStdout();
        const bool read = readObj(write("model.obj", libraries + std::string(kSquare) + "usemtl m1\nf 1 2 3\n"),
                                  &meshes, &materials, &nodes);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line) << libraries;
        EXPECT_EQ(read, line.empty()) << libraries;
    }
}

// Each part of a model is made with its own index data and material, found
// by id, from the file and again from the sprite cache; of two materials of
// one name, the first is the one used.
TEST_F(ObjReaderTest, SpritesMakeEachPartWithItsIndexDataAndMaterial) {
    write("m.mtl", "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\nnewmtl blue\nKd 0 0 1\nnewmtl red\nKd 0 0 1\n");
    const std::string path = write("model.obj", std::string("mtllib m.mtl\n") + kSquare +
                                                    "g a\nusemtl blue\nf 1 2 3\ng b\nusemtl red\nf 1 3 4\n"
                                                    "g c\nusemtl green\nf 2 3 4\nf 1 2 4\nusemtl red\nf 1 2 3\n");
    // [mesh name, indices, diffuse colour]
    const std::vector<std::tuple<std::string, ssize_t, Color4F>> parts = {
        {"a", 3, Color4F(0, 0, 1, 1)}, {"b", 3, Color4F(1, 0, 0, 1)}, {"c", 6, Color4F(0, 1, 0, 1)},
        {"c", 3, Color4F(1, 0, 0, 1)}};
    for (const char* from : {"the file", "the sprite cache"}) {
        Sprite3D* sprite = Sprite3D::create(path);
        ASSERT_NE(sprite, nullptr) << from;
        ASSERT_EQ(sprite->getMeshCount(), static_cast<ssize_t>(parts.size())) << from;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& [name, indices, diffuse] = parts[i];
            Mesh* mesh = sprite->getMeshByIndex(static_cast<int>(i));
            EXPECT_EQ(mesh->getName(), name) << from << ", part " << i;
            EXPECT_EQ(mesh->getIndexCount(), indices) << from << ", part " << i;
            EXPECT_EQ(mesh->getDiffuseColor(), diffuse) << from << ", part " << i;
            MeshIndexData* indexData = mesh->getMeshIndexData();
            EXPECT_EQ(sprite->getMeshIndexData(indexData->getId()), indexData) << from << ", part " << i;
        }
        EXPECT_EQ(sprite->getMeshIndexData("a"), nullptr) << "a node's name is no part's id";
    }
}

}  // namespace

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "math/AABB.h"
#include "math/Mat4.h"

namespace cocos2d {

// A model as a file gives it, before any engine object is made from it: the
// vertex and index data of its meshes, its materials and the nodes that tie
// parts of meshes to materials. Model files are read into these, the sprite
// cache keeps them, and a 3D sprite is made from them.

// One vertex buffer of interleaved floats, laid out by `attribs`, and its
// index lists (one per part, each a mesh of its own once made).
struct MeshData {
    std::vector<float> vertex;
    int vertexSizeInFloats = 0;
    std::vector<MeshVertexAttrib> attribs;
    std::vector<std::vector<uint32_t>> subMeshIndices;
    std::vector<std::string> subMeshIds;
    std::vector<AABB> subMeshAABB;

    std::size_t vertexCount() const {
        return vertexSizeInFloats > 0 ? vertex.size() / static_cast<std::size_t>(vertexSizeInFloats) : 0;
    }
};

// What a part is drawn with: a texture file (empty for none) and a diffuse
// colour, which multiplies the texture.
struct MaterialData {
    std::string id;
    std::string texturePath;
    Color4F diffuse = Color4F::WHITE;
};

// One drawn part of a node: which index list, with which material.
struct ModelData {
    std::string subMeshId;
    std::string materialId;
};

// A node of the model: its parts and children.
struct NodeData {
    std::string id;
    Mat4 transform;
    std::vector<ModelData> modelNodeDatas;
    std::vector<std::unique_ptr<NodeData>> children;
};

struct NodeDatas {
    // Bones; an OBJ model has none.
    std::vector<std::unique_ptr<NodeData>> skeleton;
    std::vector<std::unique_ptr<NodeData>> nodes;
};

struct MeshDatas {
    std::vector<std::unique_ptr<MeshData>> meshDatas;
};

struct MaterialDatas {
    std::vector<MaterialData> materials;
    const MaterialData* getMaterialData(const std::string& id) const {
        for (const MaterialData& material : materials)
            if (material.id == id) return &material;
        return nullptr;
    }
};

}  // namespace cocos2d

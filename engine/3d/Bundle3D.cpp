/*
 * Reads OBJ models through readObj and hands out their meshes, materials and nodes. A bundle keeps
 * the last model that load read, and loadMeshDatas, loadMaterials and loadNodes copy from it, so
 * they fail until a load has succeeded. A non-empty _path is the mark of a loaded model.
 * getTrianglesList and loadObj read the file directly and touch no bundle.
 */
#include "3d/Bundle3D.h"

#include <atomic>
#include <memory>

#include "3d/ObjReader.h"
#include "renderer/GLProgram.h"

namespace cocos2d {

namespace {

// Atomic, so that bundles made and deleted on different threads still count right.
std::atomic<std::size_t> s_live{0};

// Children are held by unique_ptr, so a node can't simply be assigned; the whole subtree is
// rebuilt by recursion.
std::unique_ptr<NodeData> copyOf(const NodeData& node) {
    auto copy = std::make_unique<NodeData>();
    copy->id = node.id;
    copy->transform = node.transform;
    copy->modelNodeDatas = node.modelNodeDatas;
    for (const std::unique_ptr<NodeData>& child : node.children) copy->children.push_back(copyOf(*child));
    return copy;
}

// The two lists must be different objects, since the target is emptied before the source is read.
void copyNodes(const std::vector<std::unique_ptr<NodeData>>& from, std::vector<std::unique_ptr<NodeData>>& to) {
    to.clear();
    for (const std::unique_ptr<NodeData>& node : from) to.push_back(copyOf(*node));
}

// Where a vertex's position starts in its floats; -1 for a layout without
// positions.
int positionOffset(const MeshData& mesh) {
    int offset = 0;
    for (const MeshVertexAttrib& attrib : mesh.attribs) {
        // The caller reads three floats, so a shorter position counts as none. A two-float
        // attribute ahead of the position gives offset 2.
        if (attrib.vertexAttrib == GLProgram::VERTEX_ATTRIB_POSITION) return attrib.size >= 3 ? offset : -1;
        offset += attrib.size;
    }
    return -1;
}

}  // namespace

Bundle3D* Bundle3D::createBundle() { return new Bundle3D(); }

void Bundle3D::destroyBundle(Bundle3D* bundle) { delete bundle; }

std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path) {
    std::vector<Vec3> triangles;
    MeshDatas meshdatas;
    MaterialDatas materialdatas;
    NodeDatas nodedatas;
    if (!readObj(path, &meshdatas, &materialdatas, &nodedatas)) return triangles;
    for (const std::unique_ptr<MeshData>& mesh : meshdatas.meshDatas) {
        const int offset = positionOffset(*mesh);
        if (offset < 0) continue;
        const std::size_t stride = static_cast<std::size_t>(mesh->vertexSizeInFloats);
        const std::size_t vertices = mesh->vertexCount();
        for (const std::vector<uint32_t>& indices : mesh->subMeshIndices)
            for (uint32_t index : indices) {
                if (index >= vertices) continue;
                // With a stride of 8 and offset 0, index 2 starts at float 16.
                const float* p = &mesh->vertex[index * stride + static_cast<std::size_t>(offset)];
                triangles.emplace_back(p[0], p[1], p[2]);
            }
    }
    return triangles;
}

bool Bundle3D::loadObj(MeshDatas& meshdatas, MaterialDatas& materialdatas, NodeDatas& nodedatas,
                       const std::string& fullPath, const char* mtlBasePath) {
    (void)mtlBasePath;
    return readObj(fullPath, &meshdatas, &materialdatas, &nodedatas);
}

Bundle3D::Bundle3D() { ++s_live; }

Bundle3D::~Bundle3D() { --s_live; }

std::size_t Bundle3D::liveCount() { return s_live; }

bool Bundle3D::load(const std::string& path) {
    // The same path again costs no read; a file changed on disk is read anew only after clear or
    // another load.
    if (!path.empty() && path == _path) return true;
    clear();
    if (!readObj(path, &_meshdatas, &_materialdatas, &_nodedatas)) {
        // Drops whatever a failed read left, so the bundle ends up empty, not with the former
        // model.
        clear();
        return false;
    }
    _path = path;
    return true;
}

void Bundle3D::clear() {
    _path.clear();
    _meshdatas.meshDatas.clear();
    _materialdatas.materials.clear();
    _nodedatas.skeleton.clear();
    _nodedatas.nodes.clear();
}

bool Bundle3D::loadMeshDatas(MeshDatas& meshdatas) {
    if (_path.empty()) return false;
    meshdatas.meshDatas.clear();
    // Fresh copies: the caller may change them or keep them after the bundle is gone.
    for (const std::unique_ptr<MeshData>& mesh : _meshdatas.meshDatas)
        meshdatas.meshDatas.push_back(std::make_unique<MeshData>(*mesh));
    return true;
}

bool Bundle3D::loadMaterials(MaterialDatas& materialdatas) {
    if (_path.empty()) return false;
    materialdatas = _materialdatas;
    return true;
}

bool Bundle3D::loadNodes(NodeDatas& nodedatas) {
    // On failure the caller's lists stay as they were.
    if (_path.empty()) return false;
    copyNodes(_nodedatas.skeleton, nodedatas.skeleton);
    copyNodes(_nodedatas.nodes, nodedatas.nodes);
    return true;
}

// False for every id, with skindata untouched: OBJ has no skinning data.
bool Bundle3D::loadSkinData(const std::string& id, SkinData* skindata) {
    (void)id;
    (void)skindata;
    return false;
}

bool Bundle3D::loadAnimationData(const std::string& id, Animation3DData* animationdata) {
    (void)id;
    (void)animationdata;
    return false;
}

}  // namespace cocos2d

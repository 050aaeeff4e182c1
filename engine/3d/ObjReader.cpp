#include "3d/ObjReader.h"

#include <GL/glew.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/Console.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"

namespace cocos2d {

namespace {

// The folder part of a path, with its slash ("" for none).
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The materials a model's libraries may define in all. tinyobjloader keeps
// about 1.9 KB for each, however short its line: 100 000 one-line materials
// would take 140 times their file's size.
constexpr std::size_t kMaxMaterials = 16384;

// The `newmtl` lines of an MTL text, as tinyobjloader finds them.
std::size_t materialsDeclared(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (line.size() > 6 && line.compare(0, 6, "newmtl") == 0 && (line[6] == ' ' || line[6] == '\t')) ++count;
        at = end + 1;
    }
    return count;
}

// MTL files, found through FileUtils beside the OBJ file. A missing one
// leaves its materials undefined (white, untextured); its name is kept for
// the one line that says so. A library that would take the model past
// kMaxMaterials is not read, and the model is refused.
class MtlReader : public tinyobj::MaterialReader {
public:
    explicit MtlReader(std::string folder) : _folder(std::move(folder)) {}
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* materialMap, std::string* warn, std::string* err) override {
        FileUtils* files = FileUtils::getInstance();
        // Looked for first, so that the missing file is named once, here.
        const std::string text = files->isFileExist(_folder + name) ? files->getStringFromFile(_folder + name) : "";
        if (text.empty()) {
            if (warn) *warn += "material file " + name + " not found\n";
            if (_missingSeen.insert(name).second) _missing.push_back(name);
            return false;
        }
        if (_tooMany || materials->size() + materialsDeclared(text) > kMaxMaterials) {
            _tooMany = true;
            return false;
        }
        std::istringstream stream(text);
        tinyobj::LoadMtl(materialMap, materials, &stream, warn, err);
        return true;
    }
    const std::vector<std::string>& missing() const { return _missing; }
    bool tooMany() const { return _tooMany; }

private:
    std::string _folder;
    bool _tooMany = false;
    // In the order the file names them, each once.
    std::vector<std::string> _missing;
    std::unordered_set<std::string> _missingSeen;
};

// The materials a `usemtl` named that no material file defined, each once,
// as tinyobjloader's warnings name them (their faces take no material).
std::vector<std::string> undefinedMaterials(const std::string& warnings) {
    static constexpr std::string_view kBefore = "material [ '", kAfter = "' ] not found in .mtl";
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    std::istringstream lines(warnings);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < kBefore.size() + kAfter.size() || line.compare(0, kBefore.size(), kBefore) != 0 ||
            line.compare(line.size() - kAfter.size(), kAfter.size(), kAfter) != 0)
            continue;
        std::string name = line.substr(kBefore.size(), line.size() - kBefore.size() - kAfter.size());
        if (seen.insert(name).second) names.push_back(std::move(name));
    }
    return names;
}

struct Key {
    int v, n, t;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const {
        return (static_cast<std::size_t>(static_cast<uint32_t>(k.v)) * 73856093u) ^
               (static_cast<std::size_t>(static_cast<uint32_t>(k.n)) * 19349663u) ^
               (static_cast<std::size_t>(static_cast<uint32_t>(k.t)) * 83492791u);
    }
};

bool refuse(const std::string& path, const char* why) {
    log("cocos2d: cannot load the model \"%s\": %s", path.c_str(), why);
    return false;
}

}  // namespace

bool readObj(const std::string& path, MeshDatas* meshDatas, MaterialDatas* materialDatas, NodeDatas* nodeDatas) {
    if (!meshDatas || !materialDatas || !nodeDatas) return false;
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) return refuse(path, "not found");
    const std::string text = files->getStringFromFile(path);
    std::istringstream stream(text);
    MtlReader mtl(folderOf(path));
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    // Untriangulated: tinyobjloader's triangulation reads vertices by
    // indices it has not checked. Faces are made fans here, once checked.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &mtl, false))
        return refuse(path, "not readable as OBJ");
    if (mtl.tooMany()) return refuse(path, "its material libraries define more than 16384 materials");

    const std::size_t positions = attrib.vertices.size() / 3;
    const std::size_t normals = attrib.normals.size() / 3;
    const std::size_t coords = attrib.texcoords.size() / 2;
    const bool hasNormals = normals > 0, hasCoords = coords > 0;

    auto mesh = std::make_unique<MeshData>();
    auto addAttrib = [&](int which, int size) {
        mesh->attribs.push_back(MeshVertexAttrib{size, GL_FLOAT, which, static_cast<int>(size * sizeof(float))});
        mesh->vertexSizeInFloats += size;
    };
    addAttrib(GLProgram::VERTEX_ATTRIB_POSITION, 3);
    if (hasNormals) addAttrib(GLProgram::VERTEX_ATTRIB_NORMAL, 3);
    if (hasCoords) addAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2);

    std::unordered_map<Key, uint32_t, KeyHash> vertexOf;
    NodeDatas nodes;
    for (const tinyobj::shape_t& shape : shapes) {
        const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
        const std::size_t faces = shape.mesh.num_face_vertices.size();
        // One index list per run of faces of one material.
        int currentMaterial = -2;
        std::vector<uint32_t>* list = nullptr;
        AABB* box = nullptr;
        std::size_t first = 0;
        for (std::size_t f = 0; f < faces; first += shape.mesh.num_face_vertices[f], ++f) {
            const std::size_t corners = shape.mesh.num_face_vertices[f];
            if (corners < 3 || first + corners > indices.size())
                return refuse(path, "a face of fewer than three corners");
            const int material = f < shape.mesh.material_ids.size() ? shape.mesh.material_ids[f] : -1;
            if (material >= static_cast<int>(materials.size())) return refuse(path, "a face of an unknown material");
            if (!list || material != currentMaterial) {
                currentMaterial = material;
                const std::string partId = shape.name + "#" + std::to_string(mesh->subMeshIds.size());
                mesh->subMeshIds.push_back(partId);
                mesh->subMeshIndices.emplace_back();
                mesh->subMeshAABB.emplace_back();
                list = &mesh->subMeshIndices.back();
                box = &mesh->subMeshAABB.back();
                auto node = std::make_unique<NodeData>();
                node->id = shape.name;
                const std::string materialId = material >= 0 ? materials[static_cast<std::size_t>(material)].name : "";
                node->modelNodeDatas.push_back(ModelData{partId, materialId});
                nodes.nodes.push_back(std::move(node));
            }
            // A fan: (0, k, k + 1) for each k.
            for (std::size_t t = 0; t < (corners - 2) * 3; ++t) {
                const std::size_t corner = t % 3 == 0 ? 0 : t / 3 + t % 3;
                const tinyobj::index_t& at = indices[first + corner];
                if (at.vertex_index < 0 || static_cast<std::size_t>(at.vertex_index) >= positions)
                    return refuse(path, "a face names a vertex the file does not have");
                if (at.normal_index >= 0 && static_cast<std::size_t>(at.normal_index) >= normals)
                    return refuse(path, "a face names a normal the file does not have");
                if (at.texcoord_index >= 0 && static_cast<std::size_t>(at.texcoord_index) >= coords)
                    return refuse(path, "a face names texture coordinates the file does not have");
                const Key key{at.vertex_index, hasNormals ? at.normal_index : -1, hasCoords ? at.texcoord_index : -1};
                auto [found, added] = vertexOf.try_emplace(key, static_cast<uint32_t>(mesh->vertexCount()));
                if (added) {
                    const float* p = &attrib.vertices[static_cast<std::size_t>(key.v) * 3];
                    mesh->vertex.insert(mesh->vertex.end(), p, p + 3);
                    if (hasNormals) {
                        if (key.n >= 0) {
                            const float* n = &attrib.normals[static_cast<std::size_t>(key.n) * 3];
                            mesh->vertex.insert(mesh->vertex.end(), n, n + 3);
                        } else {
                            mesh->vertex.insert(mesh->vertex.end(), {0.0f, 0.0f, 0.0f});
                        }
                    }
                    if (hasCoords) {
                        if (key.t >= 0) {
                            const float* t = &attrib.texcoords[static_cast<std::size_t>(key.t) * 2];
                            // OBJ's v runs up from the image's bottom; a texture's rows run down.
                            mesh->vertex.insert(mesh->vertex.end(), {t[0], 1.0f - t[1]});
                        } else {
                            mesh->vertex.insert(mesh->vertex.end(), {0.0f, 0.0f});
                        }
                    }
                }
                list->push_back(found->second);
                const Vec3 point(attrib.vertices[static_cast<std::size_t>(key.v) * 3],
                                 attrib.vertices[static_cast<std::size_t>(key.v) * 3 + 1],
                                 attrib.vertices[static_cast<std::size_t>(key.v) * 3 + 2]);
                box->updateMinMax(&point, 1);
            }
        }
    }
    if (mesh->subMeshIndices.empty()) return refuse(path, "it holds no face");

    MaterialDatas materialsRead;
    const std::string folder = folderOf(path);
    for (const tinyobj::material_t& material : materials) {
        MaterialData data;
        data.id = material.name;
        if (!material.diffuse_texname.empty()) data.texturePath = folder + material.diffuse_texname;
        data.diffuse = Color4F(material.diffuse[0], material.diffuse[1], material.diffuse[2], material.dissolve);
        materialsRead.materials.push_back(std::move(data));
    }
    // Data mistakes that leave faces white, named once the model loads: a
    // material file that is not found (which explains its materials too),
    // else each material used that none defines.
    for (const std::string& library : mtl.missing())
        log("cocos2d: the model \"%s\" names the material library \"%s\", which is not found", path.c_str(),
            library.c_str());
    if (mtl.missing().empty()) {
        for (const std::string& material : undefinedMaterials(warn))
            log("cocos2d: the model \"%s\" uses the material \"%s\", which its material library does not define",
                path.c_str(), material.c_str());
    }
    meshDatas->meshDatas.clear();
    meshDatas->meshDatas.push_back(std::move(mesh));
    *materialDatas = std::move(materialsRead);
    *nodeDatas = std::move(nodes);
    return true;
}

}  // namespace cocos2d

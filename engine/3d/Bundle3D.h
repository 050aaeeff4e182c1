#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "math/Vec3.h"

namespace cocos2d {

struct SkinData;
struct Animation3DData;

// A reader of model files that scripts own (not reference counted: its
// script object deletes it, or destroyBundle does). It reads OBJ files
// (ObjReader.h); OBJ models carry neither skins nor animations.
class Bundle3D {
public:
    static Bundle3D* createBundle();
    // Null does nothing.
    static void destroyBundle(Bundle3D* bundle);

    // The vertices of every triangle of the model at `path`, three a
    // triangle, in the order the file gives its faces; none when the model
    // does not load.
    static std::vector<Vec3> getTrianglesList(const std::string& path);
    // Reads an OBJ file; its material files are looked for beside it, so
    // `mtlBasePath` is not used.
    static bool loadObj(MeshDatas& meshdatas, MaterialDatas& materialdatas, NodeDatas& nodedatas,
                        const std::string& fullPath, const char* mtlBasePath = nullptr);

    Bundle3D();
    virtual ~Bundle3D();
    Bundle3D(const Bundle3D&) = delete;
    Bundle3D& operator=(const Bundle3D&) = delete;

    // Reads the model at `path` and keeps it for the loaders below; false
    // (and nothing kept) when it does not load. The same path again is read
    // once.
    virtual bool load(const std::string& path);
    virtual void clear();

    // What load kept, written into the caller's records; false before a
    // load. The same data may be asked for more than once.
    virtual bool loadMeshDatas(MeshDatas& meshdatas);
    virtual bool loadMaterials(MaterialDatas& materialdatas);
    virtual bool loadNodes(NodeDatas& nodedatas);
    // OBJ models have neither: always false.
    virtual bool loadSkinData(const std::string& id, SkinData* skindata);
    virtual bool loadAnimationData(const std::string& id, Animation3DData* animationdata);

    const std::string& getPath() const { return _path; }

    // Bundles alive now, for tests that count deletions.
    static std::size_t liveCount();

private:
    std::string _path;
    MeshDatas _meshdatas;
    MaterialDatas _materialdatas;
    NodeDatas _nodedatas;
};

}  // namespace cocos2d

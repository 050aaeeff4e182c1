#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "2d/Node.h"
#include "3d/Bundle3DData.h"
#include "3d/Mesh.h"
#include "base/Vector.h"
#include "math/AABB.h"

namespace cocos2d {

class AttachNode;
class Material;
class Skeleton3D;
class Texture2D;

// A node drawing the meshes of a 3D model: an OBJ file (ObjReader.h), read
// once per path and kept by the sprite cache, whose later sprites share its
// vertex and index buffers. Each mesh draws with its texture or colour, its
// material and its blend function, with depth (see Renderer::addMesh), in
// the node's colour and opacity; cull face, depth write and the 2D queue are
// the sprite's. Lights take no part. A skinned model would have a skeleton
// and attachment nodes on its bones: OBJ models have neither.
class Sprite3D : public Node {
public:
    // An empty sprite; null when the model does not load.
    static Sprite3D* create();
    static Sprite3D* create(const std::string& modelPath);
    static Sprite3D* create(const std::string& modelPath, const std::string& texturePath);
    // Reads the model on the AsyncTaskPool's IO worker (unless the sprite
    // cache has it) and answers on the main thread in a later frame, never
    // inside the call: `callback(sprite, callbackparam)` with the sprite made
    // from the cached model (then autoreleased), or null when the model does
    // not load.
    static void createAsync(const std::string& modelPath, const std::function<void(Sprite3D*, void*)>& callback,
                            void* callbackparam);
    static void createAsync(const std::string& modelPath, const std::string& texturePath,
                            const std::function<void(Sprite3D*, void*)>& callback, void* callbackparam);

    Sprite3D();
    ~Sprite3D() override;

    // From the sprite cache, else from the file (then kept in the cache).
    bool initWithFile(const std::string& path);
    // From the model the sprite cache keeps under `path`; false for none.
    bool loadFromCache(const std::string& path);
    // Reads a model file into its data; false (logged) when it does not load.
    bool loadFromFile(const std::string& path, NodeDatas* nodedatas, MeshDatas* meshdatas,
                      MaterialDatas* materialdatas);
    // Makes the sprite's meshes anew from model data.
    bool initFrom(const NodeDatas& nodedatas, const MeshDatas& meshdatas, const MaterialDatas& materialdatas);
    // The meshes of one node of the model (and of its children), added to
    // this sprite; `root` and `singleSprite` are the skinned models' concern.
    void createNode(NodeData* nodedata, Node* root, const MaterialDatas& materialdatas, bool singleSprite);
    // A child sprite drawing one part of a node.
    Sprite3D* createSprite3DNode(NodeData* nodedata, ModelData* modeldata, const MaterialDatas& materialdatas);
    // Child sprites of a node's parts, on the attachment node of the bone of
    // the node's name: none without a skeleton.
    void createAttachSprite3DNode(NodeData* nodedata, const MaterialDatas& materialdatas);
    // Finishes a load createAsync started: `param` is its AsyncLoadParam.
    // Without what a worker read, the model is loaded here.
    void afterAsyncLoad(void* param);
    struct AsyncLoadParam {
        std::string modelPath;
        std::string texturePath;
        std::function<void(Sprite3D*, void*)> callback;
        void* callbackParam = nullptr;
        // What the worker read: plain data, which it may free on its own
        // thread. Null when the load found the model cached.
        struct Read {
            std::string fullPath;
            bool result = false;
            MeshDatas meshdatas;
            MaterialDatas materialdatas;
            NodeDatas nodedatas;
        };
        std::shared_ptr<Read> read;
    };

    // Meshes.
    ssize_t getMeshCount() const { return _meshes.size(); }
    // Null outside the meshes.
    Mesh* getMeshByIndex(int index) const;
    Mesh* getMeshByName(const std::string& name) const;
    // The first mesh, or null.
    Mesh* getMesh() const { return getMeshByIndex(0); }
    const Vector<Mesh*>& getMeshes() const { return _meshes; }
    // Null is ignored.
    void addMesh(Mesh* mesh);
    // The index data of the model part of that id, or null.
    MeshIndexData* getMeshIndexData(const std::string& indexId) const;

    // Materials, per mesh (an index outside the meshes changes nothing, gives
    // null) or for all; genMaterial gives each mesh a material of the default
    // program for what it draws (nothing without a GL context).
    void setMaterial(Material* material);
    void setMaterial(Material* material, int meshIndex);
    Material* getMaterial(int meshIndex) const;
    void genMaterial(bool useLight = false);

    // A texture for every mesh, or one from the texture cache.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& texFile);

    void setCullFaceEnabled(bool enabled) { _cullFaceEnabled = enabled; }
    bool isCullFaceEnabled() const { return _cullFaceEnabled; }
    // GL_BACK, GL_FRONT or GL_FRONT_AND_BACK; other values are ignored.
    void setCullFace(GLenum cullFace);
    GLenum getCullFace() const { return _cullFace; }
    // Kept: lights take no part in drawing.
    unsigned int getLightMask() const { return _lightMask; }
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    bool isForceDepthWrite() const { return _forceDepthWrite; }
    void setForceDepthWrite(bool value) { _forceDepthWrite = value; }
    // Drawn as 2D is: no depth test, in tree order.
    void setForce2DQueue(bool force2D);
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setBlendFunc(const BlendFunc& blendFunc);

    // The box of the visible meshes' vertices in world space, worked out
    // again when the node moved or after onAABBDirty.
    const AABB& getAABB() const;
    void onAABBDirty() { _aabbDirty = true; }

    Skeleton3D* getSkeleton() const { return _skeleton; }
    // A skeleton (retained) in place of the model's; null for none. Bones
    // are posed by Animate3D actions; attachment nodes keep their bones.
    void setSkeleton(Skeleton3D* skeleton);
    // Null without a bone of that name (always, without a skeleton).
    AttachNode* getAttachNode(const std::string& boneName);
    void removeAttachNode(const std::string& boneName);
    void removeAllAttachNode();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

private:
    // Materials by id, the first of an id, made once per model built.
    class MaterialIndex;

    void removeAllMeshes();
    void setIndexDatas(Vector<MeshIndexData*> indexDatas);
    void createNodes(const NodeData* nodedata, const MaterialIndex& materials);
    Mesh* makeMesh(const std::string& name, const ModelData& model, const MaterialIndex& materials);
    Sprite3D* makeChildSprite(const NodeData& nodedata, const ModelData& model, const MaterialIndex& materials);

    Vector<Mesh*> _meshes;
    Vector<MeshIndexData*> _indexDatas;
    // The first of each id in _indexDatas; the keys are the ids the retained
    // index data holds.
    std::unordered_map<std::string_view, MeshIndexData*> _indexById;
    Skeleton3D* _skeleton = nullptr;
    std::map<std::string, AttachNode*> _attachments;
    BlendFunc _blend = BlendFunc::DISABLE;
    bool _cullFaceEnabled = true;
    GLenum _cullFace = 0x0405;  // GL_BACK
    unsigned int _lightMask = ~0u;
    bool _forceDepthWrite = false;
    bool _force2DQueue = false;
    mutable AABB _aabb;
    mutable Mat4 _aabbTransform;
    mutable bool _aabbDirty = true;
};

// Model data by file path, kept for the sprites made from it later. A
// singleton; it lives until destroyInstance (the director's reset).
class Sprite3DCache {
public:
    struct Sprite3DData {
        Vector<MeshIndexData*> indexDatas;
        NodeDatas nodedatas;
        MaterialDatas materialdatas;
    };

    static Sprite3DCache* getInstance();
    // Deletes the cache; a script object paired with it is unpaired first.
    static void destroyInstance();

    Sprite3DCache() = default;
    ~Sprite3DCache();
    Sprite3DCache(const Sprite3DCache&) = delete;
    Sprite3DCache& operator=(const Sprite3DCache&) = delete;

    // Null when nothing is kept under `key`.
    Sprite3DData* getSpriteData(const std::string& key) const;
    // Takes `data`; false (and `data` deleted) when the key is taken.
    bool addSprite3DData(const std::string& key, Sprite3DData* data);
    // By the key or by the model path it was kept for.
    void removeSprite3DData(const std::string& key);
    void removeAllSprite3DData() { _datas.clear(); }

private:
    std::unordered_map<std::string, std::unique_ptr<Sprite3DData>> _datas;
};

}  // namespace cocos2d

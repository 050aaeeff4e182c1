/*
 * Builds drawable meshes from OBJ models and keeps the parsed model in a cache shared by later
 * sprites. initWithFile tries the cache, then reads the file, builds through initFrom and stores
 * the result; createAsync moves only the reading to a worker, and afterAsyncLoad builds and stores
 * on the main thread. Either way the index data is set before createNodes, which finds each part's
 * buffers there by id, and genMaterial runs last because it picks a program by the texture a mesh
 * got. Attachment nodes and the world box are made on demand.
 */
#include "3d/Sprite3D.h"

#include <GL/glew.h>

#include "2d/Director.h"
#include "3d/AttachNode.h"
#include "3d/ObjReader.h"
#include "3d/Skeleton3D.h"
#include "base/AsyncTaskPool.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Material.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// The cache's key of a model file: its full path, so that one file found
// through two search paths is one model.
std::string cacheKey(const std::string& path) { return FileUtils::getInstance()->fullPathForFilename(path); }

}  // namespace

// Looks up materials by id without copying them: keys and values point into the MaterialDatas it
// was built from, which must outlive it and keep its list unchanged meanwhile.
class Sprite3D::MaterialIndex {
public:
    explicit MaterialIndex(const MaterialDatas& datas) {
        _byId.reserve(datas.materials.size());
        for (const MaterialData& material : datas.materials) _byId.try_emplace(material.id, &material);
    }
    const MaterialData* find(const std::string& id) const {
        auto found = _byId.find(id);
        return found == _byId.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::string_view, const MaterialData*> _byId;
};

// Creation and loading.

Sprite3D* Sprite3D::create() {
    return createAutoreleased<Sprite3D>([](Sprite3D* s) { return s->init(); });
}

Sprite3D* Sprite3D::create(const std::string& modelPath) {
    return createAutoreleased<Sprite3D>([&](Sprite3D* s) { return s->initWithFile(modelPath); });
}

Sprite3D* Sprite3D::create(const std::string& modelPath, const std::string& texturePath) {
    Sprite3D* sprite = create(modelPath);
    if (sprite) sprite->setTexture(texturePath);
    return sprite;
}

namespace {

// The sprite an asynchronous load makes, held until its answer is given
// (the sprite then goes to the autorelease pool) or dropped unrun. Only the
// main thread holds it.
struct PendingSprite {
    PendingSprite(Sprite3D* s, std::shared_ptr<Sprite3D::AsyncLoadParam> p) : sprite(s), param(std::move(p)) {}
    PendingSprite(const PendingSprite&) = delete;
    PendingSprite& operator=(const PendingSprite&) = delete;
    ~PendingSprite() { safeRelease(sprite); }

    Sprite3D* sprite;
    std::shared_ptr<Sprite3D::AsyncLoadParam> param;
    // Runs once. The sprite is taken out first so that the destructor does not release it again,
    // and it joins the autorelease pool before the load finishes, so it is alive during the
    // callback, which can retain it.
    void answer() {
        Sprite3D* made = sprite;
        sprite = nullptr;
        made->autorelease();
        made->afterAsyncLoad(param.get());
    }
};

}  // namespace

void Sprite3D::createAsync(const std::string& modelPath, const std::function<void(Sprite3D*, void*)>& callback,
                           void* callbackparam) {
    createAsync(modelPath, std::string(), callback, callbackparam);
}

void Sprite3D::createAsync(const std::string& modelPath, const std::string& texturePath,
                           const std::function<void(Sprite3D*, void*)>& callback, void* callbackparam) {
    // Not autoreleased yet: the sprite has to live until a later frame, so the reference from new
    // passes to PendingSprite.
    auto* sprite = new Sprite3D();
    sprite->init();
    auto param = std::make_shared<AsyncLoadParam>();
    param->modelPath = modelPath;
    param->texturePath = texturePath;
    param->callback = callback;
    param->callbackParam = callbackparam;
    // Shared because PendingSprite cannot be copied while the lambdas holding it can; the last
    // copy dropped releases an unanswered sprite once.
    auto pending = std::make_shared<PendingSprite>(sprite, param);
    const std::string key = cacheKey(modelPath);
    if (Sprite3DCache::getInstance()->getSpriteData(key)) {
        // No reading is attached on this path, so afterAsyncLoad takes the model from the cache,
        // or loads the file itself if the entry has gone by then.
        Director::getInstance()->getScheduler()->performFunctionInCocosThread([pending] { pending->answer(); });
        return;
    }
    // The worker holds the plain data alone: whatever it drops last on its
    // thread reaches no engine object and no script.
    auto read = std::make_shared<AsyncLoadParam::Read>();
    // The path is resolved before the worker starts; when that gives nothing, the path is passed
    // on as it came.
    read->fullPath = key.empty() ? modelPath : key;
    param->read = read;
    AsyncTaskPool::getInstance()->enqueue(
        AsyncTaskPool::TaskType::TASK_IO, [pending](void*) { pending->answer(); }, nullptr,
        [read] { read->result = readObj(read->fullPath, &read->meshdatas, &read->materialdatas, &read->nodedatas); });
}

Sprite3D::Sprite3D() = default;

Sprite3D::~Sprite3D() {
    // The attachments go while the skeleton is still held, since they were made from its bones.
    removeAllAttachNode();
    safeRelease(_skeleton);
}

bool Sprite3D::initWithFile(const std::string& path) {
    if (loadFromCache(path)) return true;
    auto data = std::make_unique<Sprite3DCache::Sprite3DData>();
    MeshDatas meshdatas;
    if (!loadFromFile(path, &data->nodedatas, &meshdatas, &data->materialdatas)) return false;
    if (!initFrom(data->nodedatas, meshdatas, data->materialdatas)) return false;
    // Copying the list shares the index data rather than duplicating it: sprite and cache each
    // hold references to the same buffers. Only a model that initFrom accepted gets this far, so
    // one with bad indices is never cached.
    data->indexDatas = _indexDatas;
    // The cache owns the data from here, even when it refuses the key and deletes it, so nothing
    // may use the data after this call.
    Sprite3DCache::getInstance()->addSprite3DData(cacheKey(path), data.release());
    return true;
}

bool Sprite3D::loadFromCache(const std::string& path) {
    Sprite3DCache::Sprite3DData* data = Sprite3DCache::getInstance()->getSpriteData(cacheKey(path));
    if (!data) return false;
    removeAllMeshes();
    // The sprite takes its own references, so it keeps drawing after the cache entry is removed.
    // This must come before createNodes, whose makeMesh calls look parts up in this list.
    setIndexDatas(data->indexDatas);
    const MaterialIndex materials(data->materialdatas);
    for (const std::unique_ptr<NodeData>& node : data->nodedatas.nodes) createNodes(node.get(), materials);
    genMaterial();
    onAABBDirty();
    return true;
}

bool Sprite3D::loadFromFile(const std::string& path, NodeDatas* nodedatas, MeshDatas* meshdatas,
                            MaterialDatas* materialdatas) {
    return readObj(path, meshdatas, materialdatas, nodedatas);
}

bool Sprite3D::initFrom(const NodeDatas& nodedatas, const MeshDatas& meshdatas, const MaterialDatas& materialdatas) {
    // Everything that can fail is gathered in this local list first. A bad part returns false
    // before the sprite is touched, leaving its former meshes in place.
    Vector<MeshIndexData*> indexDatas;
    for (const std::unique_ptr<MeshData>& mesh : meshdatas.meshDatas) {
        // One vertex buffer serves all parts of the mesh; each part adds only its own indices.
        MeshVertexData* vertexData = MeshVertexData::create(*mesh);
        for (std::size_t i = 0; i < mesh->subMeshIndices.size(); ++i) {
            // Boxes and ids may be fewer than the index lists: with three index lists and two
            // boxes, part 2 gets a default box instead of a read past the end.
            const AABB aabb = i < mesh->subMeshAABB.size() ? mesh->subMeshAABB[i] : AABB();
            const std::string id = i < mesh->subMeshIds.size() ? mesh->subMeshIds[i] : std::string();
            MeshIndexData* indexData = MeshIndexData::create(id, vertexData, mesh->subMeshIndices[i], aabb);
            // Indices past the vertices: the model is not used.
            if (!indexData) return false;
            indexDatas.pushBack(indexData);
        }
    }
    removeAllMeshes();
    setIndexDatas(std::move(indexDatas));
    const MaterialIndex materials(materialdatas);
    for (const std::unique_ptr<NodeData>& node : nodedatas.nodes) createNodes(node.get(), materials);
    genMaterial();
    onAABBDirty();
    return true;
}

Mesh* Sprite3D::makeMesh(const std::string& name, const ModelData& model, const MaterialIndex& materials) {
    MeshIndexData* indexData = getMeshIndexData(model.subMeshId);
    // A part whose id has no index data yields no mesh; callers skip it and go on with the rest of
    // the model.
    if (!indexData) return nullptr;
    Mesh* mesh = Mesh::create(name, indexData);
    if (const MaterialData* material = materials.find(model.materialId)) {
        mesh->setDiffuseColor(material->diffuse);
        if (!material->texturePath.empty()) mesh->setTexture(material->texturePath);
    }
    // setBlendFunc and setForce2DQueue reach only the meshes present when they are called, so a
    // new mesh has to pick up the sprite's current values here.
    mesh->setBlendFunc(_blend);
    mesh->setForce2DQueue(_force2DQueue);
    return mesh;
}

void Sprite3D::createNode(NodeData* nodedata, Node*, const MaterialDatas& materialdatas, bool) {
    createNodes(nodedata, MaterialIndex(materialdatas));
}

// Flattens the node tree into the sprite's one mesh list, a node's own parts before its
// children's, which fixes the mesh indices. Parts of one node share its id as their name, so
// getMeshByName finds the first of them.
void Sprite3D::createNodes(const NodeData* nodedata, const MaterialIndex& materials) {
    if (!nodedata) return;
    for (const ModelData& model : nodedata->modelNodeDatas)
        if (Mesh* mesh = makeMesh(nodedata->id, model, materials)) addMesh(mesh);
    for (const std::unique_ptr<NodeData>& child : nodedata->children) createNodes(child.get(), materials);
}

Sprite3D* Sprite3D::createSprite3DNode(NodeData* nodedata, ModelData* modeldata, const MaterialDatas& materialdatas) {
    if (!nodedata || !modeldata) return nullptr;
    return makeChildSprite(*nodedata, *modeldata, MaterialIndex(materialdatas));
}

Sprite3D* Sprite3D::makeChildSprite(const NodeData& nodedata, const ModelData& model, const MaterialIndex& materials) {
    // The mesh is made before the sprite, so a part without index data leaves no empty child
    // behind.
    Mesh* mesh = makeMesh(nodedata.id, model, materials);
    if (!mesh) return nullptr;
    Sprite3D* sprite = Sprite3D::create();
    sprite->setIndexDatas(_indexDatas);
    sprite->setName(nodedata.id);
    sprite->addMesh(mesh);
    addChild(sprite);
    return sprite;
}

void Sprite3D::createAttachSprite3DNode(NodeData* nodedata, const MaterialDatas& materialdatas) {
    if (!nodedata) return;
    AttachNode* attachment = getAttachNode(nodedata->id);
    if (!attachment) return;
    const MaterialIndex materials(materialdatas);
    for (const ModelData& model : nodedata->modelNodeDatas)
        if (Sprite3D* sprite = makeChildSprite(*nodedata, model, materials)) {
            // makeChildSprite has placed the child under this sprite, so it has to move; the
            // retain covers the moment when no parent holds it.
            sprite->retain();
            sprite->removeFromParent();
            attachment->addChild(sprite);
            sprite->release();
        }
}

void Sprite3D::afterAsyncLoad(void* param) {
    auto* load = static_cast<AsyncLoadParam*>(param);
    if (!load) return;
    // Cached meanwhile (by a load that answered first), read by the worker,
    // or, without a worker's reading, loaded now.
    bool loaded = loadFromCache(load->modelPath);
    if (!loaded && load->read) {
        AsyncLoadParam::Read& read = *load->read;
        // A reading that failed on the worker is final: the file is not tried again on the main
        // thread.
        loaded = read.result && initFrom(read.nodedatas, read.meshdatas, read.materialdatas);
        if (loaded) {
            auto data = std::make_unique<Sprite3DCache::Sprite3DData>();
            data->indexDatas = _indexDatas;
            // Moved only now, after initFrom has finished reading them. The mesh data is not kept,
            // as the index data already holds what it was turned into.
            data->nodedatas = std::move(read.nodedatas);
            data->materialdatas = std::move(read.materialdatas);
            Sprite3DCache::getInstance()->addSprite3DData(cacheKey(load->modelPath), data.release());
        }
    } else if (!loaded) {
        loaded = initWithFile(load->modelPath);
    }
    // Comes after the build because setTexture reaches only existing meshes; it replaces the
    // textures the model's materials gave.
    if (loaded && !load->texturePath.empty()) setTexture(load->texturePath);
    if (load->callback) load->callback(loaded ? this : nullptr, load->callbackParam);
}

std::string Sprite3D::getDescription() const {
    return "<Sprite3D | Tag = " + std::to_string(_tag) + ">";
}

// Meshes.

void Sprite3D::removeAllMeshes() {
    _meshes.clear();
    setIndexDatas({});
    onAABBDirty();
}

void Sprite3D::setIndexDatas(Vector<MeshIndexData*> indexDatas) {
    // The keys are views into ids held by the old index data, which the next assignment may free,
    // so they are dropped first.
    _indexById.clear();
    _indexDatas = std::move(indexDatas);
    _indexById.reserve(_indexDatas.size());
    for (MeshIndexData* indexData : _indexDatas) _indexById.try_emplace(indexData->getId(), indexData);
}

Mesh* Sprite3D::getMeshByIndex(int index) const { return _meshes.at(index); }

Mesh* Sprite3D::getMeshByName(const std::string& name) const {
    for (Mesh* mesh : _meshes)
        if (mesh->getName() == name) return mesh;
    return nullptr;
}

void Sprite3D::addMesh(Mesh* mesh) {
    if (!mesh) return;
    _meshes.pushBack(mesh);
    onAABBDirty();
}

MeshIndexData* Sprite3D::getMeshIndexData(const std::string& indexId) const {
    auto found = _indexById.find(indexId);
    return found == _indexById.end() ? nullptr : found->second;
}

// Materials and textures.

void Sprite3D::setMaterial(Material* material) {
    for (Mesh* mesh : _meshes) mesh->setMaterial(material);
}

void Sprite3D::setMaterial(Material* material, int meshIndex) {
    if (Mesh* mesh = getMeshByIndex(meshIndex)) mesh->setMaterial(material);
}

Material* Sprite3D::getMaterial(int meshIndex) const {
    Mesh* mesh = getMeshByIndex(meshIndex);
    return mesh ? mesh->getMaterial() : nullptr;
}

void Sprite3D::genMaterial(bool useLight) {
    (void)useLight;  // lights take no part
    GLProgramCache* programs = GLProgramCache::getInstance();
    for (Mesh* mesh : _meshes) {
        // Both are needed: a mesh with a texture but no texture coordinates gets the position-only
        // program.
        const bool textured = mesh->getTexture() && mesh->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        GLProgram* program =
            programs->getGLProgram(textured ? GLProgram::SHADER_3D_POSITION_TEXTURE : GLProgram::SHADER_3D_POSITION);
        if (program) mesh->setGLProgramState(GLProgramState::create(program));
    }
}

void Sprite3D::setTexture(Texture2D* texture) {
    for (Mesh* mesh : _meshes) mesh->setTexture(texture);
}

void Sprite3D::setTexture(const std::string& texFile) {
    setTexture(Director::getInstance()->getTextureCache()->addImage(texFile));
}

void Sprite3D::setCullFace(GLenum cullFace) {
    if (cullFace == GL_BACK || cullFace == GL_FRONT || cullFace == GL_FRONT_AND_BACK) _cullFace = cullFace;
}

void Sprite3D::setForce2DQueue(bool force2D) {
    _force2DQueue = force2D;
    for (Mesh* mesh : _meshes) mesh->setForce2DQueue(force2D);
}

void Sprite3D::setBlendFunc(const BlendFunc& blendFunc) {
    _blend = blendFunc;
    for (Mesh* mesh : _meshes) mesh->setBlendFunc(blendFunc);
}

const AABB& Sprite3D::getAABB() const {
    const Mat4 world = getNodeToWorldTransform();
    // Comparing the world matrix catches moves of this node and of its ancestors without any
    // notice from them; the flag covers changes to the meshes.
    if (_aabbDirty || !(world == _aabbTransform)) {
        _aabb.reset();
        for (Mesh* mesh : _meshes)
            if (mesh->isVisible()) _aabb.merge(mesh->getAABB());
        // The boxes are merged in model space and transformed once: meshes spanning x 0 to 1 and 2
        // to 3 give 0 to 3, and a node moved by 10 gives 10 to 13. An empty box is left as it is,
        // having no extent to transform.
        if (!_aabb.isEmpty()) _aabb.transform(world);
        _aabbTransform = world;
        _aabbDirty = false;
    }
    return _aabb;
}

void Sprite3D::setSkeleton(Skeleton3D* skeleton) { retainAssign(_skeleton, skeleton); }

// Attachment nodes.

AttachNode* Sprite3D::getAttachNode(const std::string& boneName) {
    // Each bone name has at most one attachment, so repeated calls give the same node. A failed
    // lookup is not remembered, and a call after setSkeleton can succeed.
    if (auto found = _attachments.find(boneName); found != _attachments.end()) return found->second;
    Bone3D* bone = _skeleton ? _skeleton->getBoneByName(boneName) : nullptr;
    AttachNode* attachment = AttachNode::create(bone);
    if (!attachment) return nullptr;
    // This reference belongs to the map, apart from the one the parent holds as long as the node
    // is a child; both removal methods release it.
    attachment->retain();
    _attachments.emplace(boneName, attachment);
    addChild(attachment);
    return attachment;
}

void Sprite3D::removeAttachNode(const std::string& boneName) {
    auto found = _attachments.find(boneName);
    if (found == _attachments.end()) return;
    AttachNode* attachment = found->second;
    // The entry goes before the node is detached, so code run by the detaching no longer finds it
    // here; the map's reference keeps the node alive until the release.
    _attachments.erase(found);
    attachment->removeFromParent();
    attachment->release();
}

void Sprite3D::removeAllAttachNode() {
    std::map<std::string, AttachNode*> attachments;
    // The loop runs over a local map, so a call that adds or removes attachments while a node is
    // being detached cannot upset the iteration.
    attachments.swap(_attachments);
    for (auto& [name, attachment] : attachments) {
        attachment->removeFromParent();
        attachment->release();
    }
}

// Drawing.

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!drawsInto(renderer) || _meshes.empty()) return;
    // World matrices are brought up to date from the current poses before any mesh is drawn.
    if (_skeleton) _skeleton->updateBoneMatrix();
    Mesh::DrawState state;
    state.globalZ = _globalZOrder;
    state.color = _displayedColor;
    state.opacity = _displayedOpacity;
    state.cullFace = _cullFaceEnabled;
    state.cullFaceMode = _cullFace;
    state.forceDepthWrite = _forceDepthWrite;
    state.force2DQueue = _force2DQueue;
    // Meshes added while drawing (a callback) wait for the next frame.
    const Vector<Mesh*> meshes(_meshes);
    // The copied list also retains its meshes, so one removed from the sprite during the loop
    // lives until the loop ends.
    for (Mesh* mesh : meshes) mesh->draw(renderer, transform, state);
}

// The sprite cache.

namespace {
Sprite3DCache* s_cache = nullptr;
}

Sprite3DCache* Sprite3DCache::getInstance() {
    // Made on first use, so a call after destroyInstance starts a new, empty cache.
    if (!s_cache) s_cache = new Sprite3DCache();
    return s_cache;
}

void Sprite3DCache::destroyInstance() {
    // Cleared first: the unpairing may reach scripts that ask for the cache.
    Sprite3DCache* cache = s_cache;
    s_cache = nullptr;
    delete cache;
}

Sprite3DCache::~Sprite3DCache() {
    // Matters when the cache is deleted other than through destroyInstance, which has already
    // cleared the pointer; the comparison leaves a newer cache in place.
    if (s_cache == this) s_cache = nullptr;
    // A script may hold a JS object for the cache: it must not reach it any
    // more.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine()) engine->unbindNativeObject(this);
}

Sprite3DCache::Sprite3DData* Sprite3DCache::getSpriteData(const std::string& key) const {
    auto found = _datas.find(key);
    return found == _datas.end() ? nullptr : found->second.get();
}

bool Sprite3DCache::addSprite3DData(const std::string& key, Sprite3DData* data) {
    // Ownership is taken before the checks, so a refused entry is freed on return. An existing
    // entry is not replaced, and pointers to it from getSpriteData stay valid.
    std::unique_ptr<Sprite3DData> owned(data);
    if (!data || _datas.count(key)) return false;
    _datas.emplace(key, std::move(owned));
    return true;
}

void Sprite3DCache::removeSprite3DData(const std::string& key) {
    // The key is tried as given, then as a model path resolved the way loading resolves it.
    // Sprites already made keep their own references to the index data.
    if (_datas.erase(key) == 0) _datas.erase(cacheKey(key));
}

}  // namespace cocos2d

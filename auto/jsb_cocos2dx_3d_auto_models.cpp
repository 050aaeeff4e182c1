// The model classes of the 3d module: 3D sprites, their meshes and skeletons.
#include "class_tables.h"
#include "jsb_cocos2dx_3d_auto.h"

#include <optional>

using cocos2d::Material;
using cocos2d::Mesh;
using cocos2d::Skeleton3D;
using cocos2d::Sprite3D;
using cocos2d::Texture2D;

namespace {

// A mesh index of the sprite `this` stands for. An index outside its meshes
// fails as the argument, so the engine is never asked past them. Given N,
// the native of an overload set, it raises N's argument error itself and
// ends the call, rather than letting the next signature be tried (which
// would end in the count message).
template <jsb::Name N = jsb::kBareMessages>
struct MeshIndex {
    int value;
};

}  // namespace

template <jsb::Name N>
struct jsb::Arg<MeshIndex<N>> {
    using Storage = int;
    static Conv from(Call& call, JS::HandleValue v, Storage& out) {
        if (!readInteger<integerRuleOf<int>>(call.cx, v, &out)) return Conv::Failed;
        Sprite3D* sprite = call.thisv.isObject() ? pairedNative<Sprite3D>(&call.thisv.toObject()) : nullptr;
        if (sprite && out >= 0 && out < sprite->getMeshCount()) return Conv::Ok;
        if constexpr (N.text[0] == '\0') {
            return Conv::Failed;
        } else {
            (void)argumentError(call.cx, siteOf<N>);
            return Conv::InvalidObject;
        }
    }
    static MeshIndex<N> pass(Storage& s) { return {s}; }
};

namespace {

constexpr auto kSetMaterial = jsb::module3d::prefix<"Sprite3D">;

Material* getMaterial(Sprite3D* sprite, MeshIndex<> index) { return sprite->getMaterial(index.value); }
Mesh* getMeshByIndex(Sprite3D* sprite, MeshIndex<> index) { return sprite->getMeshByIndex(index.value); }
void setMaterialOf(Sprite3D* sprite, Material* material,
                   MeshIndex<jsb::joined(kSetMaterial, jsb::Name{"setMaterial"})> index) {
    sprite->setMaterial(material, index.value);
}
void setMaterialOfAll(Sprite3D* sprite, Material* material) { sprite->setMaterial(material); }
// The engine's default: no lights.
void genMaterial(Sprite3D* sprite, std::optional<bool> useLight) { sprite->genMaterial(useLight.value_or(false)); }

struct Sprite3DTable : jsb::Table<Sprite3D, jsb::module3d::prefix<"Sprite3D">> {
    JSB_METHOD_ROWS(
        JSB_METHOD(setCullFaceEnabled),
        JSB_OVERLOADS(setTexture, void(Texture2D*), void(const std::string&)),
        JSB_METHODS(getLightMask, createAttachSprite3DNode, loadFromFile),
        JSB_METHOD(getMaterial, &getMaterial),
        JSB_METHODS(setCullFace, addMesh, removeAllAttachNode),
        JSB_OVERLOADS_OF("setMaterial", setMaterial, &setMaterialOf, &setMaterialOfAll),
        JSB_METHODS(getMesh, createSprite3DNode, getMeshCount, onAABBDirty),
        JSB_METHOD(getMeshByIndex, &getMeshByIndex),
        JSB_METHODS(createNode, isForceDepthWrite, getBlendFunc, getMeshIndexData, setLightMask, afterAsyncLoad,
                    loadFromCache, initFrom, getAttachNode, initWithFile, setBlendFunc, setForce2DQueue),
        JSB_METHOD(genMaterial, &genMaterial),
        JSB_METHODS(removeAttachNode, getSkeleton, setForceDepthWrite, getMeshByName));
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS(create, Sprite3D*(), Sprite3D*(const std::string&),
                             Sprite3D*(const std::string&, const std::string&)));
};

struct MeshTable : jsb::Table<Mesh, jsb::module3d::prefix<"Mesh">> {
    JSB_METHOD_ROWS(
        JSB_OVERLOADS(setTexture, void(Texture2D*), void(const std::string&)),
        JSB_METHODS(getTexture, getSkin, getMaterial, getVertexSizeInBytes, setMaterial, getName, getIndexFormat,
                    getGLProgramState, getVertexBuffer, calculateAABB, hasVertexAttrib, getBlendFunc,
                    getMeshIndexData, setName, getIndexCount, setMeshIndexData, getMeshVertexAttribCount,
                    setBlendFunc, setForce2DQueue, getPrimitiveType, setSkin, isVisible, getIndexBuffer,
                    setGLProgramState, setVisible));
};

struct Skeleton3DTable : jsb::Table<Skeleton3D, jsb::module3d::prefix<"Skeleton3D">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(removeAllBones, addBone, getBoneByName, getRootBone, updateBoneMatrix, getBoneByIndex,
                    getRootCount, getBoneIndex, getBoneCount));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_3d, Sprite3D, Mesh, Skeleton3D)

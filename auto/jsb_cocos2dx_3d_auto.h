#pragma once

#include <jsapi.h>

#include "3d/AttachNode.h"
#include "3d/Animation3D.h"
#include "3d/BillBoard.h"
#include "3d/Bundle3D.h"
#include "3d/Mesh.h"
#include "3d/Skeleton3D.h"
#include "3d/Skybox.h"
#include "3d/Sprite3D.h"
#include "3d/Terrain.h"
#include "binder/binder.h"
#include "module_registration.h"
#include "renderer/GLProgramState.h"
#include "renderer/Material.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCube.h"

// The 3d module: its classes on `jsb`.
#define JSB_MODULE_ID js_cocos2dx_3d
#define JSB_MODULE_CLASSES "3d_classes.inc"
#define JSB_MODULE_NAMESPACE module3d
#include "declare_module.inc"

namespace jsb {

// The engine's model data has no script form: the rows taking it (the
// sprite's loaders and node makers, the completion of an asynchronous
// load) convert what they can and then fail, never reaching the engine.
JSB_NO_CONVERSION(cocos2d::NodeData*)
JSB_NO_CONVERSION(cocos2d::ModelData*)
JSB_NO_CONVERSION(cocos2d::NodeDatas*)
JSB_NO_CONVERSION(cocos2d::MeshDatas*)
JSB_NO_CONVERSION(cocos2d::MaterialDatas*)
JSB_NO_CONVERSION(cocos2d::NodeDatas)
JSB_NO_CONVERSION(cocos2d::MeshDatas)
JSB_NO_CONVERSION(cocos2d::MaterialDatas)
// A bundle's skin and animation records, which OBJ models lack anyway.
JSB_NO_CONVERSION(cocos2d::SkinData*)
JSB_NO_CONVERSION(cocos2d::Animation3DData*)

}  // namespace jsb

#pragma once

// The core module's hand-written rows. Each natives file keeps one table of
// rows next to its natives, each row naming its group; the module's list
// (kCoreRows, cocos2d_specifics.cpp) says where each group goes and with
// which attributes, in the order they are defined. Adding a native to a
// group touches the native and its row; a new group adds a name here and an
// entry to the list.

#include "binder/hand_rows.h"

namespace core {

// The log source every natives file of the module reports under.
inline constexpr char kSourceFile[] = "..\\manual\\cocos2d_specifics";

// The groups, in the order the list first defines them.
enum Group : int {
    PlistParserStatics,            // cc.PlistParser.getInstance
    PlistParserFunctions,          // cc.PlistParser.prototype.parse
    LabelStatics,                  // cc.Label.createWithTTF
    LabelFunctions,                // cc.Label.prototype.setTTFConfig
    NodeGridFunctions,             // cc.NodeGrid.prototype.setGrid
    NodeLifeCycle,                 // cc.Node.prototype: retain, release and the life-cycle methods
    SchedulingNodeFunctions,       // cc.Node.prototype: schedule ... unscheduleAllCallbacks
    NodeSetterFunctions,           // cc.Node.prototype: setPosition, setContentSize, setAnchorPoint, setColor
    SchedulingNodePauseFunctions,  // cc.Node.prototype: pause, resume
    NodeTransformFunctions,        // cc.Node.prototype: convertToWorldSpace[AR], setAdditionalTransform
    RetainRelease,                 // retain and release, on the prototypes of several classes
    EventTouchFunctions,           // cc.EventTouch.prototype: getTouches, setTouches
    GLProgramFunctions,            // cc.GLProgram.prototype, retain and release with them
    GLProgramStateFunctions,       // cc.GLProgramState.prototype
    SchedulerFunctions,            // cc.Scheduler.prototype
    TMXLayerFlagsFunctions,        // cc.TMXLayer.prototype.getTileFlagsAt
    Texture2DFunctions,            // cc.Texture2D.prototype: retain, release, setTexParameters
    MenuFunctions,                 // cc.Menu.prototype: alignItemsInRows, alignItemsInColumns
    LayerInitFunctions,            // cc.Layer.prototype.init
    FileUtilsSearchFunctions,      // cc.FileUtils.prototype: the search lists (permanent, not enumerable)
    FileUtilsDataFunctions,        // cc.FileUtils.prototype: plist files and file bytes
    ListenerCreateFunctions,       // the script-wired listeners' `create`
    CurveActionStatics,            // `create` of the six curve actions
    BezierByFunctions,             // initWithDuration of the curve actions that have one
    BezierToFunctions,
    CardinalSplineToFunctions,
    CatmullRomByFunctions,
    CatmullRomToFunctions,
    SpriteStatics,                 // cc.Sprite.create
    SpritePolygonFunctions,        // cc.Sprite.prototype: initWithPolygon, setPolygonInfo
    SpriteFunctions,               // cc.Sprite.prototype.textureLoaded
    SpriteBatchNodeFunctions,      // cc.SpriteBatchNode.prototype.getDescendants
    RenderTextureFunctions,        // cc.RenderTexture.prototype.saveToFile
    MenuItemFunctions,             // cc.MenuItem.prototype.setCallback
    TMXLayerTilesFunctions,        // cc.TMXLayer.prototype.getTiles
    ActionIntervalFunctions,       // cc.ActionInterval.prototype: repeat, repeatForever, _speed, easing
    MenuStatics,                   // cc.Menu._create, the items' create, cc.MenuItemToggle._create
    SequenceSpawnStatics,          // cc.Sequence.create, cc.Spawn.create
    SceneInitFunctions,            // cc.Scene.prototype.init
    LayerMultiplexStatics,         // cc.LayerMultiplex.create
    CallFuncStatics,               // cc.CallFunc.create
    CallFuncFunctions,             // cc.CallFunc.prototype.initWithFunction
    GLProgramStatics,              // cc.GLProgram's statics
    CameraFunctions,               // cc.Camera.prototype: unproject, isVisibleInFrustum
    ClippingNodeFunctions,         // cc.ClippingNode.prototype.init
    ComponentJSFunctions,          // cc.ComponentJS.prototype.getScriptObject
    GLFunctions,                   // cc.glEnableVertexAttribs
    PointFunctions,                // the point helpers on cc (cc.pAdd ...)
    TouchDelegateFunctions,        // the touch delegates on cc
    MathFunctions,                 // the 3D math of cc.math
    ConsoleFunctions,              // console.log
    GarbageCollectFunctions,       // the global garbageCollect
    Scene3DFunctions,              // cc.Scene.prototype: the 3D-physics and navigation-mesh accessors
};

}  // namespace core

// The tables, one per natives file.
extern const jsb::GroupTable kActionRows;
extern const jsb::GroupTable kCameraSceneRows;
extern const jsb::GroupTable kEventConsoleRows;
extern const jsb::GroupTable kFileRows;
extern const jsb::GroupTable kLabelRows;
extern const jsb::GroupTable kMathRows;
extern const jsb::GroupTable kMenuRows;
extern const jsb::GroupTable kNodeRows;
extern const jsb::GroupTable kPlistRows;
extern const jsb::GroupTable kPolygonRows;
extern const jsb::GroupTable kRenderRows;
extern const jsb::GroupTable kSchedulingRows;
extern const jsb::GroupTable kShaderRows;
extern const jsb::GroupTable kTextureRows;
extern const jsb::GroupTable kTilemapRows;
extern const jsb::GroupTable kTouchRows;

// The classes of the navmesh module: meshes, agents and obstacles.
#include "class_tables.h"
#include "jsb_cocos2dx_navmesh_auto.h"

#include <cmath>

#include "binder/conversions.h"
#include "renderer/Renderer.h"

using cocos2d::NavMesh;
using cocos2d::NavMeshAgent;
using cocos2d::NavMeshAgentParam;
using cocos2d::NavMeshObstacle;

namespace {

// The low 8 bits of a number truncated toward zero to a 32-bit integer; 0
// for NaN and for numbers outside that range.
unsigned char lowByte(double d) {
    // Converting a double outside the integer's range is undefined behaviour, so this test must
    // come before the cast. The bounds are exclusive and one beyond the range because truncation
    // comes later: -2147483648.5 passes and becomes -2147483648. Comparisons with NaN are false,
    // so the negated form rejects NaN too.
    if (!(d > -2147483649.0 && d < 2147483648.0)) return 0;
    // Going through an unsigned type makes negative numbers wrap: 300.7 becomes 300 and then 44,
    // and -1 becomes 255.
    return static_cast<unsigned char>(static_cast<uint32_t>(static_cast<int32_t>(d)) & 0xff);
}

}  // namespace

// Works in three passes: read the properties, convert them to numbers, then fill the result. ret
// is written only after the last conversion has succeeded, so a false return leaves it untouched.
bool jsval_to_NavMeshAgentParam(JSContext* cx, JS::HandleValue v, NavMeshAgentParam* ret) {
    if (!v.isObject()) return false;
    JS::RootedObject obj(cx);
    if (!JS_ValueToObject(cx, v, &obj)) return false;
    // The position of a key here is its index in numbers below, so a new key goes at the end or
    // the later indices must move with it.
    static constexpr const char* kKeys[] = {"radius", "height", "maxAcceleration", "maxSpeed", "collisionQueryRange",
                                            "pathOptimizationRange", "separationWeight", "updateFlags",
                                            "obstacleAvoidanceType", "queryFilterType"};
    constexpr std::size_t n = std::size(kKeys);
    // Rooted because reading a property can run a script getter, which may trigger garbage
    // collection while earlier values are still held.
    JS::RootedValueArray<n> values(cx);
    for (std::size_t i = 0; i < n; ++i)
        if (!JS_GetProperty(cx, obj, kKeys[i], values[i])) return false;
    double numbers[n];
    // Follows the script rules for numbers: null gives 0 and the string "3" gives 3, while a
    // symbol throws and ends the conversion.
    for (std::size_t i = 0; i < n; ++i)
        if (!JS::ToNumber(cx, values[i], &numbers[i])) return false;
    ret->radius = static_cast<float>(numbers[0]);
    ret->height = static_cast<float>(numbers[1]);
    ret->maxAcceleration = static_cast<float>(numbers[2]);
    ret->maxSpeed = static_cast<float>(numbers[3]);
    ret->collisionQueryRange = static_cast<float>(numbers[4]);
    ret->pathOptimizationRange = static_cast<float>(numbers[5]);
    ret->separationWeight = static_cast<float>(numbers[6]);
    // The three byte fields wrap instead of clamping: 255 stays 255, but 256 becomes 0.
    ret->updateFlags = lowByte(numbers[7]);
    ret->obstacleAvoidanceType = lowByte(numbers[8]);
    ret->queryFilterType = lowByte(numbers[9]);
    return true;
}

JS::Value OffMeshLinkData_to_jsval(JSContext* cx, const cocos2d::OffMeshLinkData& data) {
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return JS::NullValue();
    // Building the vector allocates, so the object and each converted value are rooted until they
    // are attached.
    JS::RootedValue start(cx, Vec3_to_jsval(cx, data.startPosition));
    // Without the read-only flag the property can be assigned by a script; it shows up in
    // enumeration but cannot be deleted.
    if (!JS_DefineProperty(cx, obj, "startPosition", start, JSPROP_ENUMERATE | JSPROP_PERMANENT))
        return JS::NullValue();
    JS::RootedValue end(cx, Vec3_to_jsval(cx, data.endPosition));
    if (!JS_DefineProperty(cx, obj, "endPosition", end, JSPROP_ENUMERATE | JSPROP_PERMANENT))
        return JS::NullValue();
    return JS::ObjectValue(*obj);
}

namespace {

// create takes its agent parameters through jsval_to_NavMeshAgentParam, and
// getCurrentOffMeshLinkData returns through OffMeshLinkData_to_jsval. A script that turns off
// automatic traversal moves the agent over a link itself, then calls completeOffMeshLink.
struct NavMeshAgentTable : jsb::Table<NavMeshAgent, jsb::navmesh::prefix<"NavMeshAgent">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setMaxSpeed, syncToNode, completeOffMeshLink, getSeparationWeight, setAutoTraverseOffMeshLink,
                    getCurrentVelocity, syncToAgent, isOnOffMeshLink, setSeparationWeight, pause, setAutoOrientation,
                    getHeight, getMaxSpeed, getCurrentOffMeshLinkData, getRadius, setSyncFlag, getSyncFlag, resume,
                    stop, setMaxAcceleration, setOrientationRefAxes, getMaxAcceleration, setHeight,
                    getObstacleAvoidanceType, getVelocity, setRadius, setObstacleAvoidanceType));
    JSB_STATIC_ROWS(JSB_STATICS(getNavMeshAgentComponentName, create));
};

struct NavMeshObstacleTable : jsb::Table<NavMeshObstacle, jsb::navmesh::prefix<"NavMeshObstacle">> {
    JSB_METHOD_ROWS(JSB_METHODS(getSyncFlag, initWith, syncToObstacle, syncToNode, getHeight, setSyncFlag, getRadius));
    JSB_STATIC_ROWS(JSB_STATICS(create, getNavMeshObstacleComponentName));
};

// Agents and obstacles are made by their own tables' create and take part in a mesh once added to
// it here.
struct NavMeshTable : jsb::CreateTable<NavMesh, jsb::navmesh::prefix<"NavMesh">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(removeNavMeshObstacle, removeNavMeshAgent, update, isDebugDrawEnabled, addNavMeshAgent,
                    addNavMeshObstacle, setDebugDrawEnable, debugDraw));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx_navmesh, NavMeshObstacle, NavMeshAgent, NavMesh)

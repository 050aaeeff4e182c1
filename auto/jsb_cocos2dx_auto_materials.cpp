// cc.RenderState, cc.Material, cc.Technique, cc.Pass and cc.Properties:
// materials of techniques of passes, the render states they draw over, and
// the property files they are read from.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"
#include "platform/Properties.h"
#include "renderer/GLProgramState.h"
#include "renderer/Material.h"
#include "renderer/Pass.h"
#include "renderer/RenderState.h"
#include "renderer/Technique.h"
#include "renderer/Texture2D.h"
#include "renderer/VertexAttribBinding.h"

using namespace cocos2d;

namespace jsb {
// State blocks and vertex-attribute bindings have no script class: the rows
// returning them give null.
JSB_NULL_RESULT(cocos2d::RenderState::StateBlock*)
JSB_NULL_RESULT(cocos2d::VertexAttribBinding*)
// The path getPath would fill: no script value converts to it.
JSB_NO_CONVERSION(std::string*)
}  // namespace jsb

namespace {

struct RenderStateTable : jsb::Table<RenderState, "js_cocos2dx_RenderState"> {
    JSB_METHOD_ROWS(JSB_METHODS(setTexture, getTopmost, getTexture, bind, getName, getStateBlock, setParent));
    JSB_STATIC_ROWS(JSB_STATICS(initialize, finalize));
};

struct MaterialTable : jsb::Table<Material, "js_cocos2dx_Material"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(clone, getTechniqueCount, setName, getTechniqueByIndex, getName, getTechniques, setTechnique,
                    getTechniqueByName, addTechnique, getTechnique));
    JSB_STATIC_ROWS(JSB_STATICS(createWithFilename, createWithGLStateProgram, createWithProperties));
};

struct TechniqueTable : jsb::Table<Technique, "js_cocos2dx_Technique"> {
    JSB_METHOD_ROWS(JSB_METHODS(getPassCount, clone, addPass, getPasses, getName, getPassByIndex));
    JSB_STATIC_ROWS(JSB_STATICS(create, createWithGLProgramState));
};

struct PassTable : jsb::Table<Pass, "js_cocos2dx_Pass"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(unbind),
        JSB_OVERLOADS(bind, void(const Mat4&), void(const Mat4&, bool)),
        JSB_METHODS(clone, getGLProgramState, getVertexAttributeBinding, getHash, setVertexAttribBinding));
    JSB_STATIC_ROWS(JSB_STATICS(create, createWithGLProgramState));
};

// --- cc.Properties ------------------------------------------------------------

// Getters whose name and default the script may leave out: no name and no
// default string are null C strings, the default boolean false.
const char* getVariable(Properties* p, const char* name, std::optional<const char*> defaultValue) {
    return p->getVariable(name, defaultValue.value_or(nullptr));
}
const char* getString(Properties* p, std::optional<const char*> name, std::optional<const char*> defaultValue) {
    return p->getString(name.value_or(nullptr), defaultValue.value_or(nullptr));
}
bool getBool(Properties* p, std::optional<const char*> name, std::optional<bool> defaultValue) {
    return p->getBool(name.value_or(nullptr), defaultValue.value_or(false));
}
long getLong(Properties* p, std::optional<const char*> name) { return p->getLong(name.value_or(nullptr)); }
int getInt(Properties* p, std::optional<const char*> name) { return p->getInt(name.value_or(nullptr)); }
float getFloat(Properties* p, std::optional<const char*> name) { return p->getFloat(name.value_or(nullptr)); }
Properties::Type getType(Properties* p, std::optional<const char*> name) { return p->getType(name.value_or(nullptr)); }

// getNamespace by count: the namespace's own name, or a nested one by id.
const char* namespaceName(Properties* p) { return p->getNamespace(); }
Properties* namespaceById(Properties* p, const char* id, std::optional<bool> searchNames, std::optional<bool> recurse) {
    return p->getNamespace(id, searchNames.value_or(false), recurse.value_or(true));
}

// Parsed values go into a value of the row's own: the script learns whether
// the text parsed, and its output argument is never written.
template <class V, bool (Properties::*Get)(const char*, V*) const, class Out = jsb::ObjectRuleOutput>
bool parsedValue(Properties* p, const char* name, Out) {
    V value;
    return (p->*Get)(name, &value);
}
template <class V, bool (*Parse)(const char*, V*), class Out = jsb::ObjectRuleOutput>
bool parsedText(const char* text, Out) {
    V value;
    return Parse(text, &value);
}
// The two-dimensional forms take their output as an array of points, read
// and dropped.
using PointsOutput = jsb::ReadWith<std::vector<Vec2>, jsval_to_std_vector_Vec2>;
constexpr auto getVec2 = &parsedValue<Vec2, &Properties::getVec2, const PointsOutput&>;
constexpr auto parseVec2 = &parsedText<Vec2, &Properties::parseVec2, const PointsOutput&>;

constexpr auto getMat4 = &parsedValue<Mat4, &Properties::getMat4>;
constexpr auto getVec3 = &parsedValue<Vec3, &Properties::getVec3>;
constexpr auto getVec4 = &parsedValue<Vec4, &Properties::getVec4>;
constexpr auto getQuaternionFromAxisAngle = &parsedValue<Quaternion, &Properties::getQuaternionFromAxisAngle>;
// Four components are tried before three; both take the same arguments.
constexpr auto getColor4 = &parsedValue<Vec4, &Properties::getColor>;
constexpr auto getColor3 = &parsedValue<Vec3, &Properties::getColor>;
constexpr auto parseVec3 = &parsedText<Vec3, &Properties::parseVec3>;
constexpr auto parseVec4 = &parsedText<Vec4, &Properties::parseVec4>;
constexpr auto parseAxisAngle = &parsedText<Quaternion, &Properties::parseAxisAngle>;
constexpr auto parseColor4 = &parsedText<Vec4, &Properties::parseColor>;
constexpr auto parseColor3 = &parsedText<Vec3, &Properties::parseColor>;

struct PropertiesTable : jsb::Table<Properties, "js_cocos2dx_Properties"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(getVariable, &getVariable),
        JSB_METHOD(getString, &getString),
        JSB_METHOD(getLong, &getLong),
        JSB_OVERLOADS_OF("getNamespace", getNamespace, &namespaceName, &namespaceById),
        // The path has no script form: every call fails once the name is read.
        JSB_METHOD(getPath),
        JSB_METHOD(getMat4, getMat4),
        JSB_METHODS(exists, setString, getId, rewind, setVariable),
        JSB_METHOD(getBool, &getBool),
        JSB_OVERLOADS_OF("getColor", getColor, getColor4, getColor3),
        JSB_METHOD(getType, &getType),
        JSB_METHOD(getNextNamespace),
        JSB_METHOD(getInt, &getInt),
        JSB_METHOD(getVec3, getVec3),
        JSB_METHOD(getVec2, getVec2),
        JSB_METHOD(getVec4, getVec4),
        JSB_METHOD(getNextProperty),
        JSB_METHOD(getFloat, &getFloat),
        JSB_METHOD(getQuaternionFromAxisAngle, getQuaternionFromAxisAngle));
    JSB_STATIC_ROWS(
        JSB_STATIC_OVERLOADS_OF("parseColor", parseColor, parseColor4, parseColor3),
        JSB_STATIC(parseVec3, parseVec3),
        JSB_STATIC(parseAxisAngle, parseAxisAngle),
        JSB_STATIC(parseVec2, parseVec2),
        JSB_STATIC(createNonRefCounted),
        JSB_STATIC(parseVec4, parseVec4));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, RenderState, Material, Technique, Pass, Properties)

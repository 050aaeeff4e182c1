#include "opengl/gl_node.h"

#include <new>

#include "2d/Director.h"
#include "binder/property_keys.h"
#include "bridge/object_bridge.h"
#include "bridge/type_registry.h"
#include "host/scripting_core.h"

namespace cocos2d {

namespace {

// Pushes the model-view stack for its life, the top loaded with a matrix.
class ModelViewScope {
public:
    ModelViewScope(Director* director, const Mat4& matrix) : _director(director) {
        _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, matrix);
    }
    ~ModelViewScope() { _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW); }
    ModelViewScope(const ModelViewScope&) = delete;
    ModelViewScope& operator=(const ModelViewScope&) = delete;

private:
    Director* _director;
};

// Whether `method`, read as `draw`, is a "draw" of the script's: neither null
// nor undefined, and not cc.Node's own draw, which every node inherits and
// which would only queue the node again in the middle of the drawing.
bool isScriptDraw(JSContext* cx, JS::HandleId draw, JS::HandleValue method) {
    if (method.isNullOrUndefined()) return false;
    const JSTypeRecord* type = JSTypeRegistry::find(typeid(GLNode));
    if (!type || !type->parentPrototype || !method.isObject()) return true;
    JS::RootedObject nodePrototype(cx, type->parentPrototype);
    JS::RootedValue nodeDraw(cx);
    if (!JS_GetPropertyById(cx, nodePrototype, draw, &nodeDraw)) return false;
    return !(nodeDraw.isObject() && &nodeDraw.toObject() == &method.toObject());
}

} // namespace

GLNode* GLNode::create() {
    GLNode* node = new (std::nothrow) GLNode();
    if (node) node->autorelease();
    return node;
}

GLNode::GLNode() : renderCommand([this] { onDraw(_drawTransform, _drawFlags); }) {}

GLNode::~GLNode() = default;

void GLNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _drawTransform = transform;
    _drawFlags = flags;
    renderer->addCustom(getGlobalZOrder(), &renderCommand);
}

void GLNode::onDraw(const Mat4& transform, uint32_t flags) {
    (void)flags;
    ScriptingCore* host = ScriptingCore::getInstance();
    Director* director = Director::getInstanceIfAlive();
    if (!host || !host->hasRuntime() || !director) return;
    JSContext* cx = host->mainContext();
    AutoEngineEntry entry(host);
    JSProxyRecord* proxy = native_to_proxy(cx, this);
    if (!proxy || !proxy->obj) return;
    JS::RootedObject obj(cx, proxy->obj);
    JS::PropertyKey drawKey;
    if (!jsb::pinnedKey<"draw">(cx, &drawKey)) return;
    JS::HandleId draw = JS::HandleId::fromMarkedLocation(&drawKey);
    // Read once (a getter runs once), and what was read is called.
    JS::RootedValue method(cx);
    if (!JS_GetPropertyById(cx, obj, draw, &method) || !isScriptDraw(cx, draw, method)) return;
    // The script may free this node: nothing of it is read after the call.
    ModelViewScope modelView(director, transform);
    JS::RootedValue self(cx, JS::ObjectValue(*obj)), ignored(cx);
    JS::Call(cx, self, method, JS::HandleValueArray::empty(), &ignored);
}

} // namespace cocos2d

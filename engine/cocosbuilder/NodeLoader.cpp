/*
 * Turns the JSON properties of a document node into a scene node. A class name picks a loader from
 * the library; its loadNode makes the node, then parseProperties reads the values into locals,
 * checks them and applies them. Loaders with members of their own read those first and end in the
 * base parseProperties. A malformed value leaves its reason in the properties' error and comes
 * back as false, which loadNode turns into null. The library holds a reference to each registered
 * loader.
 */
#include "cocosbuilder/NodeLoader.h"

#include <cmath>

#include "2d/Label.h"
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/Sprite.h"
#include "cocosbuilder/CCBReader.h"
#include "cocosbuilder/DocumentNode.h"

using namespace cocos2d;

namespace cocosbuilder {

// --- what a node's properties are read as --------------------------------------------

bool readPairValue(const rapidjson::Value& value, Vec2* out) {
    if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber()) return false;
    const double x = value[0].GetDouble(), y = value[1].GetDouble();
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    out->set(static_cast<float>(x), static_cast<float>(y));
    // A finite double such as 1e300 does not fit a float, so the pair is checked again after
    // narrowing. By then out is overwritten, so a caller must not use it after false.
    return std::isfinite(out->x) && std::isfinite(out->y);
}

bool NodeProperties::readString(const char* name, std::string* out) const {
    const rapidjson::Value* v = member(name);
    // An absent member counts as success and leaves out untouched, so what the caller put there
    // beforehand is the default. The other read methods keep the same rule.
    if (!v) return true;
    if (!v->IsString()) return fail(std::string("\"") + name + "\" is not a string");
    out->assign(v->GetString(), v->GetStringLength());
    return true;
}

bool NodeProperties::readNumber(const char* name, float* out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return true;
    if (!v->IsNumber() || !std::isfinite(static_cast<float>(v->GetDouble())))
        return fail(std::string("\"") + name + "\" is not a finite number");
    *out = static_cast<float>(v->GetDouble());
    return true;
}

bool NodeProperties::readInt(const char* name, int* out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return true;
    // A number written as 3.0 is refused too, since rapidjson stores it as a double.
    if (!v->IsInt()) return fail(std::string("\"") + name + "\" is not a 32-bit integer");
    *out = v->GetInt();
    return true;
}

bool NodeProperties::readBool(const char* name, bool* out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return true;
    if (!v->IsBool()) return fail(std::string("\"") + name + "\" is not true or false");
    *out = v->GetBool();
    return true;
}

bool NodeProperties::readPair(const char* name, Vec2* out) const {
    const rapidjson::Value* v = member(name);
    if (!v) return true;
    if (!readPairValue(*v, out)) return fail(std::string("\"") + name + "\" is not a pair of finite numbers");
    return true;
}

// --- the loaders ------------------------------------------------------------------------

NodeLoader* NodeLoader::create() {
    auto* loader = new NodeLoader();
    loader->autorelease();
    return loader;
}

Node* NodeLoader::loadNode(Node* parent, const NodeProperties& properties, CCBReader* reader) {
    Node* node = createNode(parent, reader);
    if (!node) {
        properties.fail("the loader made no node");
        return nullptr;
    }
    return parseProperties(node, parent, properties, reader) ? node : nullptr;
}

Node* NodeLoader::createNode(Node*, CCBReader*) { return Node::create(); }

bool NodeLoader::parseProperties(Node* node, Node*, const NodeProperties& p, CCBReader*) {
    // The locals start from the node's current values, so a property the document leaves out keeps
    // what the node's class or an earlier step gave it.
    const float scale = CCBReader::getResolutionScale();
    std::string name;
    int tag = node->getTag();
    Vec2 position = node->getPosition(), anchor = node->getAnchorPoint(), scales(node->getScaleX(), node->getScaleY());
    Vec2 size(node->getContentSize().width, node->getContentSize().height);
    float rotation = node->getRotation();
    int opacity = node->getOpacity();
    bool visible = node->isVisible();
    std::string unit = "points";
    // The chain stops at the first malformed member, and the node is not touched until all checks
    // below have passed.
    if (!(p.readString("name", &name) && p.readInt("tag", &tag) && p.readPair("position", &position) &&
          p.readString("positionUnit", &unit) && p.readPair("anchorPoint", &anchor) &&
          p.readPair("contentSize", &size) && p.readPair("scale", &scales) && p.readNumber("rotation", &rotation) &&
          p.readInt("opacity", &opacity) && p.readBool("visible", &visible)))
        return false;
    if (opacity < 0 || opacity > 255) return p.fail("\"opacity\" is not within 0 to 255");
    if (size.x < 0 || size.y < 0) return p.fail("\"contentSize\" is negative");
    if (unit == "percent") {
        // Percentages are of the container and take no resolution scale: 50 in a container 480
        // wide gives 240.
        position.set(position.x / 100 * p.containerSize.width, position.y / 100 * p.containerSize.height);
    } else if (unit == "points") {
        // Only a position from the document is scaled; the node's own default is already in its
        // final units.
        if (p.member("position")) position *= scale;
    } else {
        return p.fail("\"positionUnit\" is neither \"points\" nor \"percent\"");
    }
    if (!name.empty()) node->setName(name);
    node->setTag(tag);
    node->setPosition(position);
    node->setAnchorPoint(anchor);
    // Set only when given: otherwise the size a sprite took from its image would be multiplied by
    // the resolution scale.
    if (p.member("contentSize")) node->setContentSize(Size(size.x * scale, size.y * scale));
    node->setScale(scales.x, scales.y);
    node->setRotation(rotation);
    node->setOpacity(static_cast<GLubyte>(opacity));
    node->setVisible(visible);
    return true;
}

LayerLoader* LayerLoader::create() {
    auto* loader = new LayerLoader();
    loader->autorelease();
    return loader;
}

Node* LayerLoader::createNode(Node*, CCBReader*) { return Layer::create(); }

namespace {

class SpriteLoader : public NodeLoader {
public:
    // The image first: it sets the sprite's size, which the document may override.
    Node* loadNode(Node* parent, const NodeProperties& p, CCBReader* reader) override {
        std::string file;
        if (!p.readString("file", &file)) return nullptr;
        // No file, or an empty name, gives a sprite without an image rather than an error.
        Sprite* sprite = file.empty() ? Sprite::create() : Sprite::create(reader->getCCBRootPath() + file);
        if (!sprite) {
            p.fail("its image \"" + file + "\" cannot be loaded");
            return nullptr;
        }
        return parseProperties(sprite, parent, p, reader) ? sprite : nullptr;
    }
};

class LabelLoader : public NodeLoader {
protected:
    Node* createNode(Node*, CCBReader*) override { return Label::create(); }
    bool parseProperties(Node* node, Node* parent, const NodeProperties& p, CCBReader* reader) override {
        std::string text;
        float fontSize = 0;
        if (!p.readString("text", &text) || !p.readNumber("fontSize", &fontSize)) return false;
        if (fontSize < 0) return p.fail("\"fontSize\" is negative");
        auto* label = static_cast<Label*>(node);
        // A size of 0, which is also the value when the member is absent, keeps the label's own
        // font size.
        if (fontSize > 0) label->setSystemFontSize(fontSize);
        label->setString(text);
        // The shared properties come last, after the text and font are set.
        return NodeLoader::parseProperties(node, parent, p, reader);
    }
};

class MenuLoader : public LayerLoader {
protected:
    Node* createNode(Node*, CCBReader*) override { return Menu::create(); }
};

class MenuItemLoader : public NodeLoader {
protected:
    Node* createNode(Node*, CCBReader*) override { return MenuItem::create(); }
    bool parseProperties(Node* node, Node* parent, const NodeProperties& p, CCBReader* reader) override {
        bool enabled = true;
        if (!p.readBool("enabled", &enabled)) return false;
        static_cast<MenuItem*>(node)->setEnabled(enabled);
        return NodeLoader::parseProperties(node, parent, p, reader);
    }
};

template <class Loader>
Loader* made() {
    // Autoreleased, so once the pool drains the library's retain is what keeps the loader alive.
    auto* loader = new Loader();
    loader->autorelease();
    return loader;
}

NodeLoaderLibrary* s_shared = nullptr;

}  // namespace

// --- the library ---------------------------------------------------------------------------

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!s_shared) {
        s_shared = new NodeLoaderLibrary();
        s_shared->registerDefaultNodeLoaders();
    }
    return s_shared;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    auto* library = new NodeLoaderLibrary();
    library->registerDefaultNodeLoaders();
    library->autorelease();
    return library;
}

void NodeLoaderLibrary::destroyInstance() { safeRelease(s_shared); }

NodeLoaderLibrary::~NodeLoaderLibrary() { purge(); }

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", made<NodeLoader>());
    registerNodeLoader("Layer", made<LayerLoader>());
    registerNodeLoader("Sprite", made<SpriteLoader>());
    registerNodeLoader("Label", made<LabelLoader>());
    registerNodeLoader("Menu", made<MenuLoader>());
    registerNodeLoader("MenuItem", made<MenuItemLoader>());
}

void NodeLoaderLibrary::registerNodeLoader(const char* className, NodeLoader* loader) {
    if (!className || !loader) return;
    // Retained before the old loader is released: registering the same loader again under its name
    // could otherwise destroy it while it is being stored.
    loader->retain();
    NodeLoader*& slot = _loaders[className];
    NodeLoader* old = slot;
    // The slot holds the new loader before the old one goes, so the map never shows a released
    // pointer.
    slot = loader;
    if (old) old->release();
}

void NodeLoaderLibrary::unregisterNodeLoader(const char* className) {
    if (!className) return;
    auto found = _loaders.find(className);
    if (found == _loaders.end()) return;
    // Taken out of the map before the release, for the same reason as in registerNodeLoader.
    NodeLoader* old = found->second;
    _loaders.erase(found);
    old->release();
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const char* className) const {
    // The loader stays the library's; a null or unknown name gives null.
    auto found = className ? _loaders.find(className) : _loaders.end();
    return found == _loaders.end() ? nullptr : found->second;
}

void NodeLoaderLibrary::purge() {
    // The loaders move to a local map first, so a destructor that comes back to this library finds
    // it empty. The clear is needed because a moved-from map has no guaranteed content.
    auto loaders = std::move(_loaders);
    _loaders.clear();
    for (auto& [name, loader] : loaders) loader->release();
}

}  // namespace cocosbuilder

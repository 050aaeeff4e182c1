/*
 * Builds a tile map node from a parsed TMX document and answers lookups on it. Both init methods
 * start the node, parse into a TMXMapInfo and hand that to buildWithMapInfo, which copies the
 * map-wide values and turns the layer records into child nodes. No separate list of layers is
 * kept, so getLayer searches the children, while groups and properties have members of their own.
 */
#include "2d/TMXTiledMap.h"

#include <algorithm>

#include "2d/TMXLayer.h"
#include "2d/TMXObjectGroup.h"

namespace cocos2d {

namespace {

// The tileset of a layer's tiles: the last one whose first GID the first
// GID found in the layer reaches; null for an empty layer or no tilesets.
TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    const Vector<TMXTilesetInfo*>& tilesets = mapInfo->getTilesets();
    for (uint32_t tile : layerInfo->_tiles) {
        // The flip flags share the word with the GID, so they are masked off before it is
        // compared.
        uint32_t gid = tile & kTMXFlippedMask;
        if (gid == 0) continue;
        // The backward walk relies on ascending first GIDs: with 1 and 101, a GID of 150 picks the
        // second tileset and 40 the first.
        for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it)
            if ((*it)->_firstGid <= gid) return *it;
        return nullptr;
    }
    // With no used tile to go by, the first tileset still gives the layer a texture.
    return tilesets.empty() ? nullptr : tilesets.front();
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return createAutoreleased<TMXTiledMap>([&](TMXTiledMap* map) { return map->initWithTMXFile(tmxFile); });
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return createAutoreleased<TMXTiledMap>(
        [&](TMXTiledMap* map) { return map->initWithXML(tmxString, resourcePath); });
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (tmxFile.empty() || !Node::init()) return false;
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    return mapInfo && buildWithMapInfo(mapInfo);
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    if (!Node::init()) return false;
    TMXMapInfo* mapInfo = TMXMapInfo::createWithXML(tmxString, resourcePath);
    return mapInfo && buildWithMapInfo(mapInfo);
}

std::string TMXTiledMap::getDescription() const {
    return "<TMXTiledMap | Tag = " + std::to_string(_tag) + ", Layers = " + std::to_string(_children.size()) + ">";
}

// The layers are removed by way of a copy of the child list, because removeChild changes the list
// itself. Children that are not TMX layers stay.
bool TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) {
    // A map initialised again starts afresh.
    for (Node* child : std::vector<Node*>(_children.begin(), _children.end()))
        if (dynamic_cast<TMXLayer*>(child)) removeChild(child, true);
    _mapSize = mapInfo->getMapSize();
    _tileSize = mapInfo->getTileSize();
    _mapOrientation = mapInfo->getOrientation();
    _objectGroups = mapInfo->getObjectGroups();
    _properties = mapInfo->getProperties();
    _tileProperties = mapInfo->getTileProperties();
    Size size;
    int index = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        // The records are the map's own: nothing reads their tiles again.
        TMXLayer* layer = TMXLayer::createTakingTiles(tilesetForLayer(layerInfo, mapInfo), layerInfo, mapInfo);
        if (!layer) continue;
        // The index counts the layers made, so a record that gave none leaves no gap in the
        // z-orders and tags.
        addChild(layer, index, index);
        ++index;
        size.width = std::max(size.width, layer->getContentSize().width);
        size.height = std::max(size.height, layer->getContentSize().height);
    }
    // Width and height are taken separately: layers of 320 x 100 and 200 x 400 give 320 x 400.
    setContentSize(size);
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (Node* child : _children)
        if (auto* layer = dynamic_cast<TMXLayer*>(child); layer && layer->getLayerName() == layerName) return layer;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (TMXObjectGroup* group : _objectGroups)
        if (group && group->getGroupName() == groupName) return group;
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& propertyName) const {
    auto found = _properties.find(propertyName);
    return found == _properties.end() ? Value() : found->second;
}

Value TMXTiledMap::getPropertiesForGID(int gid) const {
    auto found = _tileProperties.find(gid);
    return found == _tileProperties.end() ? Value() : found->second;
}

bool TMXTiledMap::getPropertiesForGID(int gid, Value** value) {
    auto found = _tileProperties.find(gid);
    if (found == _tileProperties.end()) return false;
    // This points into the map's own table, which buildWithMapInfo replaces, so it must not be
    // kept across another init.
    if (value) *value = &found->second;
    return true;
}

} // namespace cocos2d

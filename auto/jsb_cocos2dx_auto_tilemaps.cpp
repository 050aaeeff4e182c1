// cc.TMXTiledMap, cc.TMXLayer, the map records (cc.TMXMapInfo,
// cc.TMXLayerInfo, cc.TMXTilesetInfo, cc.TMXObjectGroup) and
// cc.TileMapAtlas.
#include <optional>

#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// The engine's second form writes a pointer to the GID's properties; no
// script value is such a place, so the second argument is read (any value
// is a boolean) and not used, and the result says whether the GID has any.
bool hasPropertiesForGID(TMXTiledMap* map, int gid, bool) {
    Value* properties = nullptr;
    return map->getPropertiesForGID(gid, &properties);
}

// The second argument, read as uint32, stands where the engine writes the
// flags; they go to a place of the binding's own. Scripts read flags with
// getTileFlagsAt.
uint32_t tileGIDAt(TMXLayer* layer, const Vec2& tileCoordinate, std::optional<uint32_t>) {
    TMXTileFlags flags;
    return layer->getTileGIDAt(tileCoordinate, &flags);
}

struct TMXTiledMapTable : jsb::Table<TMXTiledMap, "js_cocos2dx_TMXTiledMap"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setObjectGroups, getProperty, setMapSize, getObjectGroup),
        JSB_OVERLOADS(getObjectGroups, Vector<TMXObjectGroup*>&()),
        JSB_METHODS(initWithXML, initWithTMXFile, getTileSize, getMapSize),
        JSB_METHOD(getProperties, jsb::sig<ValueMap&()>(&Class::getProperties)),
        JSB_OVERLOADS_OF("getPropertiesForGID", getPropertiesForGID,
                         jsb::sig<Value(int) const>(&Class::getPropertiesForGID), &hasPropertiesForGID),
        JSB_METHODS(setTileSize, setProperties, getLayer, getMapOrientation, setMapOrientation));

    JSB_STATIC_ROWS(JSB_STATICS(create, createWithXML));
};

// getTiles and getTileFlagsAt come from the manual registration.
struct TMXLayerTable : jsb::CreateTable<TMXLayer, "js_cocos2dx_TMXLayer"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(getTileGIDAt, &tileGIDAt),
        JSB_METHODS(getPositionAt, setLayerOrientation, releaseMap, setTiles, getLayerSize, setMapTileSize,
                    getLayerOrientation, setProperties, setLayerName, removeTileAt, initWithTilesetInfo, setupTiles),
        JSB_OVERLOADS(setTileGID, void(uint32_t, const Vec2&), void(uint32_t, const Vec2&, TMXTileFlags)),
        JSB_METHODS(getMapTileSize, getProperty, setLayerSize, getLayerName, setTileSet, getTileSet),
        JSB_OVERLOADS(getProperties, ValueMap&()),
        JSB_METHOD(getTileAt));
};

struct TMXMapInfoTable : jsb::Table<TMXMapInfo, "js_cocos2dx_TMXMapInfo"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setObjectGroups, setTileSize, initWithTMXFile, getOrientation, isStoringCharacters, setLayers,
                    parseXMLFile, getParentElement, setTMXFileName, parseXMLString),
        JSB_OVERLOADS(getLayers, Vector<TMXLayerInfo*>&()),
        JSB_OVERLOADS(getTilesets, Vector<TMXTilesetInfo*>&()),
        JSB_METHODS(getParentGID, setParentElement, initWithXML, setParentGID, getLayerAttribs, getTileSize,
                    getTileProperties),
        JSB_OVERLOADS(getObjectGroups, Vector<TMXObjectGroup*>&()),
        JSB_METHODS(getTMXFileName, setCurrentString, setProperties, setOrientation, setTileProperties, setMapSize,
                    setStoringCharacters, getMapSize, setTilesets),
        JSB_OVERLOADS(getProperties, ValueMap&()),
        JSB_METHODS(getCurrentString, setLayerAttribs));

    JSB_STATIC_ROWS(JSB_STATICS(create, createWithXML));
};

struct TMXLayerInfoTable : jsb::Table<TMXLayerInfo, "js_cocos2dx_TMXLayerInfo"> {
    JSB_METHOD_ROWS(JSB_METHODS(setProperties, getProperties));
};

struct TMXTilesetInfoTable : jsb::Table<TMXTilesetInfo, "js_cocos2dx_TMXTilesetInfo"> {
    JSB_METHOD_ROWS(JSB_METHOD(getRectForGID));
};

struct TMXObjectGroupTable : jsb::Table<TMXObjectGroup, "js_cocos2dx_TMXObjectGroup"> {
    JSB_METHOD_ROWS(
        JSB_METHODS(setPositionOffset, getProperty, getPositionOffset, getObject),
        JSB_OVERLOADS(getObjects, ValueVector&()),
        JSB_METHOD(setGroupName),
        JSB_OVERLOADS(getProperties, ValueMap&()),
        JSB_METHODS(getGroupName, setProperties, setObjects));
};

// The TGA record has no script form: getTGAInfo gives null and setTGAInfo
// takes nothing.
struct TileMapAtlasTable : jsb::CreateTable<TileMapAtlas, "js_cocos2dx_TileMapAtlas"> {
    JSB_METHOD_ROWS(
        JSB_METHOD(initWithTileFile,
                   jsb::sig<bool(const std::string&, const std::string&, int, int)>(&Class::initWithTileFile)),
        JSB_METHODS(releaseMap, getTGAInfo, getTileAt, setTile, setTGAInfo));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, TMXTiledMap, TMXLayer, TMXMapInfo, TMXLayerInfo, TMXTilesetInfo, TMXObjectGroup,
                 TileMapAtlas)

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
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setObjectGroups),
        JSB_METHOD(getProperty),
        JSB_METHOD(setMapSize),
        JSB_METHOD(getObjectGroup),
        JSB_OVERLOADS(getObjectGroups, Vector<TMXObjectGroup*>&()),
        JSB_METHOD(initWithXML),
        JSB_METHOD(initWithTMXFile),
        JSB_METHOD(getTileSize),
        JSB_METHOD(getMapSize),
        JSB_METHOD(getProperties, jsb::sig<ValueMap&()>(&Class::getProperties)),
        JSB_OVERLOADS_OF("getPropertiesForGID", getPropertiesForGID,
                         jsb::sig<Value(int) const>(&Class::getPropertiesForGID), &hasPropertiesForGID),
        JSB_METHOD(setTileSize),
        JSB_METHOD(setProperties),
        JSB_METHOD(getLayer),
        JSB_METHOD(getMapOrientation),
        JSB_METHOD(setMapOrientation),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(createWithXML),
        JS_FS_END,
    };
};

// getTiles and getTileFlagsAt come from the manual registration.
struct TMXLayerTable : jsb::CreateTable<TMXLayer, "js_cocos2dx_TMXLayer"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getTileGIDAt, &tileGIDAt),
        JSB_METHOD(getPositionAt),
        JSB_METHOD(setLayerOrientation),
        JSB_METHOD(releaseMap),
        JSB_METHOD(setTiles),
        JSB_METHOD(getLayerSize),
        JSB_METHOD(setMapTileSize),
        JSB_METHOD(getLayerOrientation),
        JSB_METHOD(setProperties),
        JSB_METHOD(setLayerName),
        JSB_METHOD(removeTileAt),
        JSB_METHOD(initWithTilesetInfo),
        JSB_METHOD(setupTiles),
        JSB_OVERLOADS(setTileGID, void(uint32_t, const Vec2&), void(uint32_t, const Vec2&, TMXTileFlags)),
        JSB_METHOD(getMapTileSize),
        JSB_METHOD(getProperty),
        JSB_METHOD(setLayerSize),
        JSB_METHOD(getLayerName),
        JSB_METHOD(setTileSet),
        JSB_METHOD(getTileSet),
        JSB_OVERLOADS(getProperties, ValueMap&()),
        JSB_METHOD(getTileAt),
        JS_FS_END,
    };
};

struct TMXMapInfoTable : jsb::Table<TMXMapInfo, "js_cocos2dx_TMXMapInfo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setObjectGroups),
        JSB_METHOD(setTileSize),
        JSB_METHOD(initWithTMXFile),
        JSB_METHOD(getOrientation),
        JSB_METHOD(isStoringCharacters),
        JSB_METHOD(setLayers),
        JSB_METHOD(parseXMLFile),
        JSB_METHOD(getParentElement),
        JSB_METHOD(setTMXFileName),
        JSB_METHOD(parseXMLString),
        JSB_OVERLOADS(getLayers, Vector<TMXLayerInfo*>&()),
        JSB_OVERLOADS(getTilesets, Vector<TMXTilesetInfo*>&()),
        JSB_METHOD(getParentGID),
        JSB_METHOD(setParentElement),
        JSB_METHOD(initWithXML),
        JSB_METHOD(setParentGID),
        JSB_METHOD(getLayerAttribs),
        JSB_METHOD(getTileSize),
        JSB_METHOD(getTileProperties),
        JSB_OVERLOADS(getObjectGroups, Vector<TMXObjectGroup*>&()),
        JSB_METHOD(getTMXFileName),
        JSB_METHOD(setCurrentString),
        JSB_METHOD(setProperties),
        JSB_METHOD(setOrientation),
        JSB_METHOD(setTileProperties),
        JSB_METHOD(setMapSize),
        JSB_METHOD(setStoringCharacters),
        JSB_METHOD(getMapSize),
        JSB_METHOD(setTilesets),
        JSB_OVERLOADS(getProperties, ValueMap&()),
        JSB_METHOD(getCurrentString),
        JSB_METHOD(setLayerAttribs),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(create),
        JSB_STATIC(createWithXML),
        JS_FS_END,
    };
};

struct TMXLayerInfoTable : jsb::Table<TMXLayerInfo, "js_cocos2dx_TMXLayerInfo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setProperties),
        JSB_METHOD(getProperties),
        JS_FS_END,
    };
};

struct TMXTilesetInfoTable : jsb::Table<TMXTilesetInfo, "js_cocos2dx_TMXTilesetInfo"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getRectForGID),
        JS_FS_END,
    };
};

struct TMXObjectGroupTable : jsb::Table<TMXObjectGroup, "js_cocos2dx_TMXObjectGroup"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setPositionOffset),
        JSB_METHOD(getProperty),
        JSB_METHOD(getPositionOffset),
        JSB_METHOD(getObject),
        JSB_OVERLOADS(getObjects, ValueVector&()),
        JSB_METHOD(setGroupName),
        JSB_OVERLOADS(getProperties, ValueMap&()),
        JSB_METHOD(getGroupName),
        JSB_METHOD(setProperties),
        JSB_METHOD(setObjects),
        JS_FS_END,
    };
};

// The TGA record has no script form: getTGAInfo gives null and setTGAInfo
// takes nothing.
struct TileMapAtlasTable : jsb::CreateTable<TileMapAtlas, "js_cocos2dx_TileMapAtlas"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(initWithTileFile,
                   jsb::sig<bool(const std::string&, const std::string&, int, int)>(&Class::initWithTileFile)),
        JSB_METHOD(releaseMap),
        JSB_METHOD(getTGAInfo),
        JSB_METHOD(getTileAt),
        JSB_METHOD(setTile),
        JSB_METHOD(setTGAInfo),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, TMXTiledMap, TMXLayer, TMXMapInfo, TMXLayerInfo, TMXTilesetInfo, TMXObjectGroup,
                 TileMapAtlas)

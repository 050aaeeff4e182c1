#pragma once

#include <string>

#include "2d/Node.h"
#include "2d/TMXXMLParser.h"
#include "base/Value.h"
#include "base/Vector.h"

namespace cocos2d {

class TMXLayer;


// A TMX tile map node: one TMXLayer child per layer of the map (in map
// order, z-order and tag its index), with the map's object groups and
// properties.
class TMXTiledMap : public Node {
public:
    // Null when the map cannot be read.
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXTiledMap() = default;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    std::string getDescription() const override;

    // The first layer or group of that name; null for none.
    TMXLayer* getLayer(const std::string& layerName) const;
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    // Value::Null for a name the map does not have.
    Value getProperty(const std::string& propertyName) const;
    // The GID's properties; Value::Null when it has none.
    Value getPropertiesForGID(int gid) const;
    // Whether the GID has properties; where it has, `value` points at them.
    bool getPropertiesForGID(int gid, Value** value);

    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    int getMapOrientation() const { return _mapOrientation; }
    void setMapOrientation(int orientation) { _mapOrientation = orientation; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }
    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

private:
    bool buildWithMapInfo(TMXMapInfo* mapInfo);

    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = TMXOrientationOrtho;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
};

} // namespace cocos2d

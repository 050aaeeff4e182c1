#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "math/Vec2.h"

namespace cocos2d {

// A named group of objects of a TMX map. Each object is a value map of its
// attributes ("name", "type", "x", "y", "width", "height", "gid" ...) and its
// properties; polygon and polyline points are a vector of {x, y} maps.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& groupName) { _groupName = groupName; }

    // Value::Null for a name the group does not have.
    Value getProperty(const std::string& propertyName) const;
    // The first object whose "name" is `objectName`; an empty map for none.
    ValueMap getObject(const std::string& objectName) const;

    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    ValueVector& getObjects() { return _objects; }
    const ValueVector& getObjects() const { return _objects; }
    void setObjects(const ValueVector& objects) { _objects = objects; }

private:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};

} // namespace cocos2d

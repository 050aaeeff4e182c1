#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Rect.h"
#include "math/Vec2.h"
#include "2d/TMXObjectGroup.h"
#include "platform/SAXParser.h"

namespace cocos2d {



// The records a TMX map is read into, and the reader.
//
// The format read is the Tiled map editor's TMX (XML) format:
//   <map orientation="orthogonal|isometric|hexagonal" width= height=
//        tilewidth= tileheight=>
//     <properties><property name= value=/>...</properties>
//     <tileset firstgid= name= tilewidth= tileheight= spacing= margin=>
//       <image source= width= height=/>          the path is relative to the map
//       <tile id=><properties>...</properties></tile>    properties of GID firstgid + id
//     </tileset>
//     <layer name= width= height= visible= opacity= offsetx= offsety=>
//       <properties>...</properties>
//       <data encoding="base64|csv" compression="zlib|gzip">...</data>
//       (or <data><tile gid=/>...</data>)
//     </layer>
//     <objectgroup name= offsetx= offsety=>
//       <properties>...</properties>
//       <object name= type= x= y= width= height= gid=>
//         <properties>...</properties> <polygon points="x,y x,y ..."/>
//       </object>
//     </objectgroup>
//   </map>
// Each GID is 32 bits, little-endian in base64 data; its top three bits are
// the horizontal, vertical and diagonal flips, kept apart from the GID by
// kTMXFlippedMask. Tilesets in external files (a "source" attribute on
// <tileset>) are not read.

// Tile flags, in the top bits of a stored GID.
enum TMXTileFlags_ : uint32_t {
    kTMXTileHorizontalFlag = 0x80000000u,
    kTMXTileVerticalFlag = 0x40000000u,
    kTMXTileDiagonalFlag = 0x20000000u,
    kTMXFlipedAll = kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag,
    kTMXFlippedMask = ~kTMXFlipedAll,
};
using TMXTileFlags = TMXTileFlags_;

// Map orientations.
enum {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
};

// The element whose properties a <property> goes to.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

// How the current layer's data is encoded (bits).
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
    TMXLayerAttribCSV = 1 << 4,
};

// One tile layer: its name, size in tiles, GIDs (with flags), visibility,
// opacity, offset in pixels and properties.
class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() = default;

    void setProperties(ValueMap properties) { _properties = std::move(properties); }
    ValueMap& getProperties() { return _properties; }

    std::string _name;
    Size _layerSize;
    // Width x height GIDs, row by row from the top.
    std::vector<uint32_t> _tiles;
    bool _visible = true;
    unsigned char _opacity = 255;
    Vec2 _offset;

private:
    ValueMap _properties;
};

// One tileset: the GIDs from _firstGid on cut from one image, row by row.
class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;

    // The rectangle of the GID's tile in the image, in pixels (flags are
    // ignored). Empty without an image size.
    Rect getRectForGID(uint32_t gid) const;

    std::string _name;
    uint32_t _firstGid = 0;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    // The image's path (relative to the map's folder when the map has one).
    std::string _sourceImage;
    Size _imageSize;
};

// A parsed TMX map, and the parser's working state while it reads one.
class TMXMapInfo : public Ref, public SAXDelegator {
public:
    // Layers larger than this many tiles are refused (a width and height an
    // attacker writes would otherwise ask for any amount of memory).
    static constexpr std::size_t kMaxLayerTiles = std::size_t{1} << 24;

    // Null when the file cannot be read or is not a valid map.
    static TMXMapInfo* create(const std::string& tmxFile);
    // From TMX text; tileset images are found relative to `resourcePath`.
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo();
    ~TMXMapInfo() override;

    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);
    // Reads a map into this record (what it already holds stays); false when
    // the file cannot be read, the XML is malformed or a layer's data does
    // not decode to exactly width x height GIDs.
    bool parseXMLFile(const std::string& xmlFilename);
    bool parseXMLString(const std::string& xmlString);

    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }

    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    void setLayers(const Vector<TMXLayerInfo*>& layers) { _layers = layers; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    void setTilesets(const Vector<TMXTilesetInfo*>& tilesets) { _tilesets = tilesets; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    // Per-tile properties, keyed by GID.
    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    void setTileProperties(const ValueMapIntKey& tileProperties) { _tileProperties = tileProperties; }

    const std::string& getTMXFileName() const { return _TMXFileName; }
    void setTMXFileName(const std::string& fileName) { _TMXFileName = fileName; }

    // The working state: the element properties go to, the GID of the
    // <tile> being read, the current layer's encoding, the text gathered
    // and whether text is being gathered.
    int getParentElement() const { return _parentElement; }
    void setParentElement(int element) { _parentElement = element; }
    int getParentGID() const { return _parentGID; }
    void setParentGID(int gid) { _parentGID = gid; }
    int getLayerAttribs() const { return _layerAttribs; }
    void setLayerAttribs(int attribs) { _layerAttribs = attribs; }
    bool isStoringCharacters() const { return _storingCharacters; }
    void setStoringCharacters(bool storing) { _storingCharacters = storing; }
    const std::string& getCurrentString() const { return _currentString; }
    void setCurrentString(const std::string& currentString) { _currentString = currentString; }

    void startElement(const char* name, const char** atts) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, std::size_t length) override;

private:
    class Base64Data;

    void resetState();
    bool parse(bool fromFile, const std::string& source);
    // Fails the map being read, saying why in one line (naming the file).
    void fail(const char* why);
    // The current layer's GIDs from the gathered text, or the end of its
    // base64 data.
    void finishLayerData();

    int _orientation = TMXOrientationOrtho;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    std::string _TMXFileName;
    std::string _resources;
    // The file being read, as the game named it; empty for a map's text.
    std::string _sourceName;

    int _parentElement = TMXPropertyNone;
    int _parentGID = 0;
    int _layerAttribs = TMXLayerAttribNone;
    bool _storingCharacters = false;
    std::string _currentString;
    // While reading: inside <data> of XML tiles, the next tile's index;
    // whether the map failed.
    bool _readingXMLTiles = false;
    std::size_t _xmlTileIndex = 0;
    bool _failed = false;
    // Base64 layer data is not gathered: it is decoded as it arrives.
    std::unique_ptr<Base64Data> _base64;
    // The bytes of the document being read (SIZE_MAX when unknown), which
    // bound the GIDs a layer's data can hold.
    std::size_t _documentSize = SIZE_MAX;
};

// CSV layer data to exactly `expected` GIDs, for the parser and its tests:
// false on malformed, truncated or oversized input.
bool tmxParseCSV(const std::string& text, std::size_t expected, std::vector<uint32_t>& out);

} // namespace cocos2d

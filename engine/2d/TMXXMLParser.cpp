/*
 * Reads TMX XML through a SAX parser into tileset, layer, object group and property records. parse
 * drives a run: it resets the working state, lets the parser call startElement, textHandler and
 * endElement, and resets again. A layer's data takes one of three routes: tile elements written by
 * index, CSV text gathered whole, or base64 decoded piece by piece by Base64Data. The end of the
 * data element checks that the layer was filled exactly. The first fault sets a flag that makes
 * the handlers ignore the rest, and parse then returns false.
 */
#include "2d/TMXXMLParser.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "2d/TMXObjectGroup.h"
#include "base/Console.h"
#include "platform/FileUtils.h"

namespace cocos2d {

// --- records ---------------------------------------------------------------

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    Rect rect;
    rect.size = _tileSize;
    // With its flip flags left on, a flipped tile would give an index far beyond the tileset
    // image.
    gid &= kTMXFlippedMask;
    // A GID below this tileset's range, or a tileset without a tile size, gets a rectangle at the
    // origin. This also keeps the subtraction and the divisions below valid.
    if (gid < _firstGid || _tileSize.width <= 0 || _tileSize.height <= 0) return rect;
    uint32_t index = gid - _firstGid;
    // The last column has no spacing after it, so one spacing is added before dividing. An image
    // 68 wide with margin 1, spacing 2 and tiles of 32 gives (68 - 2 + 2) / 34 = 2 columns;
    // without the addition it would be 1.
    double across = std::floor((_imageSize.width - _margin * 2 + _spacing) / (_tileSize.width + _spacing));
    // At least 1, since an image width of 0 would otherwise make the remainder and division below
    // divide by zero.
    auto perRow = static_cast<uint32_t>(std::clamp(across, 1.0, 4294967295.0));
    // With the 2 columns of the example above and square tiles, index 3 is column 1 of row 1, so x
    // and y are both 1 * 34 + 1 = 35.
    rect.origin.x = static_cast<float>((index % perRow) * (_tileSize.width + _spacing) + _margin);
    rect.origin.y = static_cast<float>((index / perRow) * (_tileSize.height + _spacing) + _margin);
    return rect;
}

// --- decoding ----------------------------------------------------------------

namespace {

// What each character is in base64 text: a letter's value (0 to 63), or one
// of these.
constexpr unsigned char kBase64Padding = 64, kBase64Blank = 65, kBase64Other = 66;
// Built at compile time, so that feed sorts each character with one lookup. Blanks may stand
// anywhere in the text; a character not listed here makes it malformed.
constexpr std::array<unsigned char, 256> kBase64 = [] {
    std::array<unsigned char, 256> table{};
    table.fill(kBase64Other);
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (unsigned char i = 0; i < 64; ++i) table[static_cast<unsigned char>(letters[i])] = i;
    table['='] = kBase64Padding;
    for (char c : {' ', '\n', '\r', '\t'}) table[static_cast<unsigned char>(c)] = kBase64Blank;
    return table;
}();

}  // namespace

// A layer's base64 data, decoded (and inflated) as the parser hands its text
// over, straight into the layer's tile array: the text is never gathered,
// and compressed bytes pass through a small buffer on their way to zlib.
// Faults are kept for the end, where the whole text's base64 is judged
// before its GIDs, as when the text was gathered.
class TMXMapInfo::Base64Data {
public:
    // `out` has room for exactly the `size` bytes expected.
    Base64Data(unsigned char* out, std::size_t size, bool compressed, bool gzip)
        : _out(out), _size(size), _compressed(compressed) {
        if (!compressed) return;
        // 15 is zlib's largest window size; adding 16 makes it expect a gzip header in place of a
        // zlib one.
        _inflating = inflateInit2(&_stream, gzip ? 15 + 16 : 15) == Z_OK;
        // A failed start is not reported here: inflateStaged turns it into an error status, which
        // finish then sees.
        if (!_inflating) return;
        // zlib refuses a null output even for no bytes.
        _stream.next_out = out ? out : &_spare;
        _stream.avail_out = static_cast<uInt>(size);
    }
    ~Base64Data() {
        if (_inflating) inflateEnd(&_stream);
    }
    // A copy would share zlib's internal state, and both destructors would end it.
    Base64Data(const Base64Data&) = delete;
    Base64Data& operator=(const Base64Data&) = delete;

    // The text may be cut at any point between calls, so an unfinished group of four letters waits
    // in _bits and _held.
    void feed(const char* text, std::size_t length) {
        if (_malformed) return;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char v = kBase64[static_cast<unsigned char>(text[i])];
            if (v < 64) {
                if (_padding) return malformed();  // data after the padding
                _bits = (_bits << 6) | v;
                // Four letters of 6 bits make 24 bits, or three bytes, and put keeps the low byte
                // of each shift. "TWFu" has the values 19, 22, 5 and 46, which join to 0x4D616E
                // and give 77, 97 and 110.
                if (++_held == 4) {
                    put(_bits >> 16);
                    put(_bits >> 8);
                    put(_bits);
                    _bits = 0;
                    _held = 0;
                }
            } else if (v == kBase64Padding) {
                ++_padding;
            } else if (v != kBase64Blank) {
                return malformed();
            }
        }
    }

    // The fault of the whole data, or null when it made exactly the GIDs.
    const char* finish() {
        // One letter left over holds 6 bits, too few for a byte. Padding may be left out, but more
        // than two signs are refused.
        if (_malformed || _held == 1 || _padding > 2) return "a layer's base64 data is malformed";
        // Two letters left hold 12 bits: the upper 8 are the byte and the lower 4 are dropped.
        if (_held == 2) put(_bits >> 4);
        // Three letters left hold 18 bits: two bytes, with the lowest 2 bits dropped.
        if (_held == 3) {
            put(_bits >> 10);
            put(_bits >> 2);
        }
        if (!_compressed) return _written == _size ? nullptr : "a layer's data is not width x height GIDs";
        // The bytes still waiting in the stage must reach zlib before its status is judged.
        inflateStaged();
        // Both tests are needed: the stream end shows that nothing was cut off, and total_out
        // shows that the output was neither shorter nor longer than the layer.
        const bool exact = _status == Z_STREAM_END && _stream.total_out == _size;
        return exact ? nullptr : "a layer's compressed data is not width x height GIDs";
    }

private:
    void malformed() { _malformed = true; }

    void put(uint32_t byte) {
        if (!_compressed) {
            // Bytes beyond the room are counted, not written, so that "too
            // long" is told from "malformed".
            if (_written < _size) _out[_written] = static_cast<unsigned char>(byte);
            ++_written;
            return;
        }
        // What follows the end of the compressed stream is left unread.
        if (_status != Z_OK) return;
        _stage[_staged++] = static_cast<unsigned char>(byte);
        // Emptied as soon as it is full, so the next byte has room.
        if (_staged == sizeof _stage) inflateStaged();
    }

    // Runs zlib over the staged bytes until they are used up, the stream ends or a fault is found.
    // The status carries over between calls, so after an end or a fault later calls do nothing.
    void inflateStaged() {
        _stream.next_in = _stage;
        _stream.avail_in = static_cast<uInt>(_staged);
        _staged = 0;
        if (!_inflating) _status = Z_MEM_ERROR;
        while (_status == Z_OK && _stream.avail_in > 0) {
            if (_stream.avail_out == 0) {
                // Full: the stream must end here, giving nothing more. A
                // byte given to the spare counts in total_out.
                if (_full) {
                    _status = Z_DATA_ERROR;
                    break;
                }
                // For a 2 x 2 layer the room is 16 bytes. If those are full and the stream has not
                // ended, zlib goes on with the spare: ending without writing leaves total_out at
                // 16, which finish accepts, while a 17th byte makes it 17 and is refused.
                _full = true;
                _stream.next_out = &_spare;
                _stream.avail_out = 1;
            }
            const int status = inflate(&_stream, Z_NO_FLUSH);
            // This result is not stored, so _status stays Z_OK and the bytes of the next call
            // still go in.
            if (status == Z_BUF_ERROR) break;  // wants more input
            _status = status;
        }
    }

    // Points into the layer's tile array and is not owned, so that array must not be resized or
    // freed while text is being fed.
    unsigned char* _out;
    std::size_t _size;
    bool _compressed;
    // Base64: the bits of a group of four letters so far, the letters
    // held, the padding seen.
    uint32_t _bits = 0;
    int _held = 0;
    int _padding = 0;
    bool _malformed = false;
    // Plain data: the bytes decoded so far.
    std::size_t _written = 0;
    // Compressed data.
    z_stream _stream{};
    bool _inflating = false;
    // zlib's last result. Anything but Z_OK, be it the end or a fault, stops further input.
    int _status = Z_OK;
    // Set once the tile array is full and zlib's output goes to _spare.
    bool _full = false;
    unsigned char _spare = 0;
    // Gathers decoded bytes so that zlib is not called for each one.
    unsigned char _stage[4096];
    std::size_t _staged = 0;
};

// Succeeds only when the text holds exactly `expected` numbers, so empty text is right for 0.
// After a failure `out` may hold the numbers read so far.
bool tmxParseCSV(const std::string& text, std::size_t expected, std::vector<uint32_t>& out) {
    out.clear();
    // A GID takes a digit and a comma at least: no more room than the text
    // can fill.
    out.reserve(std::min(expected, text.size() / 2 + 1));
    const char* p = text.c_str();
    const char* end = p + text.size();
    auto skipBlanks = [&] {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    };
    skipBlanks();
    while (p < end) {
        // strtoull accepts a minus sign and would turn "-1" into a huge number, so a digit is
        // demanded first.
        if (*p < '0' || *p > '9') return false;
        // strtoull sets errno on overflow but does not clear it on success, so an old value would
        // look like a fault.
        errno = 0;
        char* after = nullptr;
        unsigned long long gid = std::strtoull(p, &after, 10);
        // errno catches what 64 bits cannot hold, the comparison what 32 bits cannot: 4294967295
        // passes and 4294967296 fails.
        if (errno || gid > 0xffffffffull) return false;
        // Tested before adding, so that text with too many numbers cannot grow the array past the
        // layer's size.
        if (out.size() == expected) return false;
        out.push_back(static_cast<uint32_t>(gid));
        p = after;
        skipBlanks();
        if (p < end && *p == ',') {
            ++p;
            skipBlanks();
            if (p == end) return false;  // a trailing comma
        } else if (p < end) {
            // Numbers need a comma between them: "1 2" fails here, as does any other character
            // after a number.
            return false;
        }
    }
    return out.size() == expected;
}

// --- the map ------------------------------------------------------------------

namespace {

// The parser gives attributes as name, value, name, value and so on, ended by a null, hence the
// steps of 2. A null list reads as having none.
const char* attribute(const char** atts, const char* name) {
    for (int i = 0; atts && atts[i]; i += 2)
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
    return nullptr;
}

// A missing attribute and an empty one both read as empty text.
std::string textOf(const char** atts, const char* name) {
    const char* v = attribute(atts, name);
    return v ? v : "";
}

double numberOf(const char** atts, const char* name, double fallback = 0) {
    const char* v = attribute(atts, name);
    if (!v) return fallback;
    char* end = nullptr;
    double d = std::strtod(v, &end);
    // Only the start of the text must be a number, so "32px" gives 32. Infinity, NaN and text
    // without a number give the fallback.
    return end != v && std::isfinite(d) ? d : fallback;
}

// A whole non-negative count, or -1.
long long countOf(const char** atts, const char* name) {
    const char* v = attribute(atts, name);
    if (!v) return -1;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v, &end, 10);
    // Stricter than numberOf, the whole text must be the count: "12" gives 12, while "12.5",
    // "12px", "-3", empty text and a number too large for the type give -1.
    return end != v && *end == '\0' && !errno && n >= 0 ? n : -1;
}

// The GIDs a layer's size holds (its size was checked when it was read).
std::size_t tileCountOf(const TMXLayerInfo* layer) {
    // Converted before multiplying, because a float product is exact only up to 2^24: 4097 x 4097
    // would come out rounded.
    return static_cast<std::size_t>(layer->_layerSize.width) * static_cast<std::size_t>(layer->_layerSize.height);
}

// "x,y x,y ..." as a vector of {x, y} maps.
ValueVector pointsOf(const std::string& text) {
    ValueVector points;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        double x = std::strtod(p, &end);
        // A broken pair ends the reading and the points before it are kept: "0,0 8,4 x" gives two.
        if (end == p || *end != ',') break;
        p = end + 1;
        double y = std::strtod(p, &end);
        if (end == p) break;
        points.emplace_back(ValueMap{{"x", Value(x)}, {"y", Value(y)}});
        p = end;
        while (*p == ' ') ++p;
    }
    return points;
}

}  // namespace

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    return createAutoreleased<TMXMapInfo>([&](TMXMapInfo* info) { return info->initWithTMXFile(tmxFile); });
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return createAutoreleased<TMXMapInfo>(
        [&](TMXMapInfo* info) { return info->initWithXML(tmxString, resourcePath); });
}

TMXMapInfo::TMXMapInfo() = default;
// Defaulted here, after Base64Data is defined, because destroying the unique_ptr to it needs the
// complete type.
TMXMapInfo::~TMXMapInfo() = default;

// Clears only the working state of a run. The records read so far stay, which lets parse call this
// at its end without losing the result.
void TMXMapInfo::resetState() {
    _parentElement = TMXPropertyNone;
    _parentGID = 0;
    _layerAttribs = TMXLayerAttribNone;
    _storingCharacters = false;
    _currentString.clear();
    _readingXMLTiles = false;
    _xmlTileIndex = 0;
    _failed = false;
    _base64.reset();
    // SIZE_MAX stands for a length not known and turns off the size check made when a data element
    // opens.
    _documentSize = SIZE_MAX;
}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    _TMXFileName = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    // Either the file name or the resource path is kept, not both: the image element picks the way
    // to build its path by which one is filled.
    _resources.clear();
    // Kept for the length of the parse, so that fail can name the file in its message.
    _sourceName = tmxFile;
    if (_TMXFileName.empty()) {
        logUnloadable("map", tmxFile, kFileNotFound);
        return false;
    }
    bool ok = parseXMLFile(_TMXFileName);
    _sourceName.clear();
    return ok;
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    _TMXFileName.clear();
    _resources = resourcePath;
    _sourceName.clear();
    return parseXMLString(tmxString);
}

bool TMXMapInfo::parseXMLFile(const std::string& xmlFilename) { return parse(true, xmlFilename); }

bool TMXMapInfo::parseXMLString(const std::string& xmlString) { return parse(false, xmlString); }

bool TMXMapInfo::parse(bool fromFile, const std::string& source) {
    resetState();
    SAXParser parser;
    if (!parser.init("UTF-8")) return false;
    parser.setDelegator(this);
    bool parsed = false;
    if (fromFile) {
        Data data = FileUtils::getInstance()->getDataFromFile(FileUtils::getInstance()->fullPathForFilename(source));
        if (data.isNull()) {
            fail(kFileUnreadable);
        } else {
            // Must be set before parsing starts, since startElement reads it while the parser
            // runs.
            _documentSize = static_cast<std::size_t>(data.getSize());
            parsed = parser.parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
        }
    } else {
        _documentSize = source.size();
        parsed = parser.parse(source.data(), source.size());
    }
    // The handlers' own faults said why already.
    if (!parsed) fail("not a TMX map (malformed XML)");
    // A handler's fault does not stop the XML parser, so both results count. They are read before
    // resetState clears _failed.
    bool ok = parsed && !_failed;
    resetState();
    return ok;
}

void TMXMapInfo::fail(const char* why) {
    // Only the first fault of a run is logged.
    if (_failed) return;
    _failed = true;
    if (!_sourceName.empty())
        logUnloadable("map", _sourceName, why);
    else
        log("cocos2d: TMXMapInfo: %s", why);
}

// Opens the record an element stands for and sets _parentElement, which decides where later
// property elements go. Parts are attached to the last record of their kind: an image to the last
// tileset, data to the last layer, an object to the last group.
void TMXMapInfo::startElement(const char* name, const char** atts) {
    if (_failed) return;
    std::string element = name;
    if (element == "map") {
        // An orientation not listed here is logged and leaves _orientation as it was; the map
        // still loads.
        std::string orientation = textOf(atts, "orientation");
        if (orientation == "orthogonal") _orientation = TMXOrientationOrtho;
        else if (orientation == "isometric") _orientation = TMXOrientationIso;
        else if (orientation == "hexagonal") _orientation = TMXOrientationHex;
        else log("cocos2d: TMXMapInfo: unsupported orientation \"%s\"", orientation.c_str());
        _mapSize = Size(static_cast<float>(numberOf(atts, "width")), static_cast<float>(numberOf(atts, "height")));
        _tileSize =
            Size(static_cast<float>(numberOf(atts, "tilewidth")), static_cast<float>(numberOf(atts, "tileheight")));
        _parentElement = TMXPropertyMap;
    } else if (element == "tileset") {
        if (attribute(atts, "source")) {
            log("cocos2d: TMXMapInfo: external tilesets are not read");
            return;
        }
        auto* tileset = new TMXTilesetInfo();
        tileset->_name = textOf(atts, "name");
        // Clamped before the cast, because converting a double outside the target type's range is
        // undefined.
        tileset->_firstGid = static_cast<uint32_t>(std::clamp(numberOf(atts, "firstgid"), 0.0, 4294967295.0));
        tileset->_spacing = static_cast<int>(std::clamp(numberOf(atts, "spacing"), 0.0, 65536.0));
        tileset->_margin = static_cast<int>(std::clamp(numberOf(atts, "margin"), 0.0, 65536.0));
        tileset->_tileSize =
            Size(static_cast<float>(numberOf(atts, "tilewidth")), static_cast<float>(numberOf(atts, "tileheight")));
        _tilesets.pushBack(tileset);
        // The list holds its own reference, so the one from new is given up.
        tileset->release();
    } else if (element == "tile" && _readingXMLTiles) {
        TMXLayerInfo* layer = _layers.empty() ? nullptr : _layers.back();
        // The array got its full size when the data element opened, so a tile past its end is one
        // too many.
        if (!layer || _xmlTileIndex >= layer->_tiles.size()) {
            fail("a layer holds more tiles than its size");
            return;
        }
        double gid = numberOf(atts, "gid");
        // A GID outside 32 bits becomes 0, an empty tile. The index moves on all the same, so
        // later tiles keep their places.
        layer->_tiles[_xmlTileIndex++] = gid >= 0 && gid <= 0xffffffff ? static_cast<uint32_t>(gid) : 0;
    } else if (element == "tile") {
        if (_tilesets.empty()) return;
        // The id counts from 0 within its tileset: id 5 with a first GID of 101 is GID 106. The
        // sum is made in doubles, so it cannot wrap before it is limited to what the int key
        // holds.
        double gid = _tilesets.back()->_firstGid + std::clamp(numberOf(atts, "id"), 0.0, 4294967295.0);
        _parentGID = static_cast<int>(std::min(gid, 2147483647.0));
        // The GID gets an entry even if no property follows, and an earlier entry for it is
        // replaced.
        _tileProperties[_parentGID] = Value(ValueMap());
        _parentElement = TMXPropertyTile;
    } else if (element == "image") {
        if (_tilesets.empty()) return;
        TMXTilesetInfo* tileset = _tilesets.back();
        std::string source = textOf(atts, "source");
        // A map read from a file finds its images relative to that file. For one read from a
        // string, "maps" and "a.png" give "maps/a.png"; with no resource path the source is used
        // as it stands.
        if (!_TMXFileName.empty())
            tileset->_sourceImage = FileUtils::getInstance()->fullPathFromRelativeFile(source, _TMXFileName);
        else if (!_resources.empty())
            tileset->_sourceImage = _resources + (_resources.back() == '/' ? "" : "/") + source;
        else
            tileset->_sourceImage = source;
        tileset->_imageSize =
            Size(static_cast<float>(numberOf(atts, "width")), static_cast<float>(numberOf(atts, "height")));
    } else if (element == "layer") {
        long long width = countOf(atts, "width"), height = countOf(atts, "height");
        if (width < 0 || height < 0) {
            fail("a layer's size is not a count of tiles");
            return;
        }
        // Tested by division because width * height could overflow; the test for 0 comes first to
        // avoid dividing by it.
        if (width != 0 && static_cast<unsigned long long>(height) > kMaxLayerTiles / static_cast<unsigned long long>(width)) {
            fail("a layer's size is refused as too large");
            return;
        }
        auto* layer = new TMXLayerInfo();
        layer->_name = textOf(atts, "name");
        layer->_layerSize = Size(static_cast<float>(width), static_cast<float>(height));
        layer->_visible = numberOf(atts, "visible", 1) != 0;
        double opacity = std::clamp(numberOf(atts, "opacity", 1), 0.0, 1.0);
        // Rounded rather than cut: an opacity of 0.5 gives 127.5 and so 128.
        layer->_opacity = static_cast<unsigned char>(std::lround(255 * opacity));
        layer->_offset =
            Vec2(static_cast<float>(numberOf(atts, "offsetx")), static_cast<float>(numberOf(atts, "offsety")));
        _layers.pushBack(layer);
        layer->release();
        _parentElement = TMXPropertyLayer;
    } else if (element == "data") {
        if (_layers.empty()) return;
        std::string encoding = textOf(atts, "encoding"), compression = textOf(atts, "compression");
        TMXLayerInfo* layer = _layers.back();
        // An earlier decoder points into a tile array, so it goes before the array is changed.
        _base64.reset();
        layer->_tiles.clear();
        // The GIDs are made room for at once: a document too short to hold
        // them (each XML tile is 7 bytes or more, each CSV GID 2, base64
        // gives 3 bytes for 4 and zlib at most 1032 for 1) fails here with
        // the line its data's end would give.
        if (_documentSize != SIZE_MAX) {
            // For example, a document of 14000 bytes has room for at most 2000 tile elements, 7001
            // CSV numbers or 10503 / 4 = 2625 plain base64 GIDs, so a 100 x 100 layer fails in all
            // three. Compressed, the limit is 2710032 and the layer goes on to be decoded.
            const std::size_t base64Bytes = _documentSize / 4 * 3 + 3;
            const std::size_t mostGIDs = encoding.empty()      ? _documentSize / 7
                                         : encoding == "csv"   ? _documentSize / 2 + 1
                                         : compression.empty() ? base64Bytes / 4
                                                               : base64Bytes / 4 * 1032 + 1032;
            // Other encodings and compressions are refused below.
            const char* why = nullptr;
            if (encoding.empty())
                why = "a layer's tiles do not fill its size";
            else if (encoding == "csv")
                why = "a layer's CSV data is not width x height GIDs";
            else if (encoding == "base64" && compression.empty())
                why = "a layer's data is not width x height GIDs";
            else if (encoding == "base64" && (compression == "zlib" || compression == "gzip"))
                why = "a layer's compressed data is not width x height GIDs";
            if (why && tileCountOf(layer) > mostGIDs) return fail(why);
        }
        if (encoding.empty()) {
            // Sized in full now, because the tile branch writes by index and endElement compares
            // that index with this size.
            layer->_tiles.assign(tileCountOf(layer), 0);
            _layerAttribs = TMXLayerAttribNone;
            _readingXMLTiles = true;
            _xmlTileIndex = 0;
            return;
        }
        if (encoding == "base64") {
            _layerAttribs = TMXLayerAttribBase64;
            if (compression == "zlib") _layerAttribs |= TMXLayerAttribZlib;
            else if (compression == "gzip") _layerAttribs |= TMXLayerAttribGzip;
            else if (!compression.empty()) return fail("unsupported layer compression");
            // Decoded as it arrives, into GIDs read in place at the end.
            layer->_tiles.resize(tileCountOf(layer));
            // The decoder keeps this pointer, so the array must keep its size until
            // finishLayerData has ended the decoding.
            _base64 = std::make_unique<Base64Data>(reinterpret_cast<unsigned char*>(layer->_tiles.data()),
                                                   layer->_tiles.size() * 4, !compression.empty(),
                                                   compression == "gzip");
        } else if (encoding == "csv") {
            _layerAttribs = TMXLayerAttribCSV;
        } else {
            return fail("unsupported layer encoding");
        }
        // From here until the element ends, textHandler takes the text. Data made of tile elements
        // returned earlier, so the blanks between its tiles are ignored.
        _storingCharacters = true;
        _currentString.clear();
    } else if (element == "objectgroup") {
        auto* group = new TMXObjectGroup();
        group->setGroupName(textOf(atts, "name"));
        group->setPositionOffset(
            Vec2(static_cast<float>(numberOf(atts, "offsetx")), static_cast<float>(numberOf(atts, "offsety"))));
        _objectGroups.pushBack(group);
        group->release();
        _parentElement = TMXPropertyObjectGroup;
    } else if (element == "object") {
        if (_objectGroups.empty()) return;
        ValueMap object;
        for (int i = 0; atts && atts[i]; i += 2) {
            std::string key = atts[i];
            char* end = nullptr;
            double d = std::strtod(atts[i + 1], &end);
            // Only these keys become numbers, so an object named "12" keeps its name as text. One
            // of these keys with unreadable text is stored as text too.
            bool numeric = key == "x" || key == "y" || key == "width" || key == "height" || key == "gid" ||
                           key == "id" || key == "rotation";
            if (numeric && end != atts[i + 1] && std::isfinite(d))
                object[key] = Value(d);
            else
                object[key] = Value(atts[i + 1]);
        }
        _objectGroups.back()->getObjects().emplace_back(std::move(object));
        _parentElement = TMXPropertyObject;
    } else if (element == "polygon" || element == "polyline") {
        if (_objectGroups.empty() || _objectGroups.back()->getObjects().empty()) return;
        ValueMap& object = _objectGroups.back()->getObjects().back().asValueMap();
        // The key tells a closed shape from an open line, as the points are stored alike.
        object[element == "polygon" ? "points" : "polylinePoints"] = Value(pointsOf(textOf(atts, "points")));
    } else if (element == "property") {
        const char* key = attribute(atts, "name");
        if (!key) return;
        Value value(textOf(atts, "value"));
        switch (_parentElement) {
            case TMXPropertyMap: _properties[key] = value; break;
            case TMXPropertyLayer:
                if (!_layers.empty()) _layers.back()->getProperties()[key] = value;
                break;
            case TMXPropertyObjectGroup:
                if (!_objectGroups.empty()) _objectGroups.back()->getProperties()[key] = value;
                break;
            case TMXPropertyObject:
                // Properties share the map with the object's attributes, so a property named "x"
                // replaces the attribute.
                if (!_objectGroups.empty() && !_objectGroups.back()->getObjects().empty())
                    _objectGroups.back()->getObjects().back().asValueMap()[key] = value;
                break;
            case TMXPropertyTile: {
                Value& tile = _tileProperties[_parentGID];
                if (tile.getType() != Value::Type::MAP) tile = Value(ValueMap());
                tile.asValueMap()[key] = value;
                break;
            }
            // Under any other parent there is no record to take the property, and it is dropped.
            default: break;
        }
    }
}

void TMXMapInfo::endElement(const char* name) {
    if (_failed) return;
    std::string element = name;
    if (element == "data") {
        if (_readingXMLTiles) {
            _readingXMLTiles = false;
            // A tile too many has already failed in startElement, so a difference here means too
            // few.
            if (!_layers.empty() && _xmlTileIndex != _layers.back()->_tiles.size())
                fail("a layer's tiles do not fill its size");
        } else if (_storingCharacters) {
            finishLayerData();
        }
    } else if (element == "map") {
        _parentElement = TMXPropertyNone;
    } else if (element == "layer" || element == "objectgroup" || element == "object") {
        // The end of an object makes its group the parent again, so that later properties reach
        // the group.
        _parentElement = element == "object" ? TMXPropertyObjectGroup : TMXPropertyNone;
    } else if (element == "tile" && _parentElement == TMXPropertyTile) {
        // The parent test keeps out tile elements inside layer data, where the parent is still the
        // layer.
        _parentElement = TMXPropertyNone;
        _parentGID = 0;
    }
}

// One element's text may come in several pieces, so each is added to what came before.
void TMXMapInfo::textHandler(const char* text, std::size_t length) {
    if (!_storingCharacters || _failed) return;
    if (_base64)
        _base64->feed(text, length);
    else
        _currentString.append(text, length);
}

void TMXMapInfo::finishLayerData() {
    // The text and the decoder move into locals first, so whichever way this returns, the members
    // are ready for the next layer and the decoder is freed.
    _storingCharacters = false;
    std::string text;
    text.swap(_currentString);
    std::unique_ptr<Base64Data> base64 = std::move(_base64);
    if (_layers.empty()) return;
    std::vector<uint32_t>& tiles = _layers.back()->_tiles;
    if (base64) {
        if (const char* fault = base64->finish()) return fail(fault);
        // The little-endian GIDs, read in place as this machine orders its
        // words.
        if constexpr (std::endian::native == std::endian::big) {
            // The bytes 1, 0, 0, 0 stand for GID 1, but a big-endian machine would read them as
            // 0x01000000, so each word is rebuilt from its bytes.
            for (uint32_t& tile : tiles) {
                const auto* b = reinterpret_cast<const unsigned char*>(&tile);
                tile = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                       static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
            }
        }
        return;
    }
    // The numbers go straight into the layer's array, which tmxParseCSV empties first.
    if (!tmxParseCSV(text, tileCountOf(_layers.back()), tiles)) fail("a layer's CSV data is not width x height GIDs");
}

} // namespace cocos2d

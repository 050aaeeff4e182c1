/*
 * Turns a string into a single row of equal cells cut from one texture. The text-taking
 * initWithString overloads set up the base class's atlas first, then the start character, and
 * finish with setString, which stores the text, has updateAtlasValues rebuild the quads and sizes
 * the node. That order matters, because the rebuild reads the atlas, the item sizes and the start
 * character.
 */
#include "2d/LabelAtlas.h"

#include "2d/LabelFonts.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

namespace cocos2d {

LabelAtlas* LabelAtlas::create() {
    return createAutoreleased<LabelAtlas>([](LabelAtlas* label) { return label->init(); });
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    return createAutoreleased<LabelAtlas>([&](LabelAtlas* label) {
        return label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& fntFile) {
    return createAutoreleased<LabelAtlas>([&](LabelAtlas* label) { return label->initWithString(string, fntFile); });
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    if (!initWithTileFile(charMapFile, itemWidth, itemHeight, 0)) return false;
    // Has to precede setString: the quads are computed there from this value and are not
    // recomputed here afterwards.
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    CharMapSpec spec;
    // The && stops at a plist that cannot be read, so the label is left untouched.
    return readCharMapPlist(fntFile, spec) &&
           initWithString(string, spec.textureFile, spec.itemWidth, spec.itemHeight, spec.startChar);
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    if (!initWithTexture(texture, itemWidth, itemHeight, 0)) return false;
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

std::string LabelAtlas::getDescription() const {
    return "<LabelAtlas | Tag = " + std::to_string(_tag) + ", Label = '" + _string + "'>";
}

void LabelAtlas::setString(const std::string& label) {
    _string = label;
    updateAtlasValues();
    // Counts bytes, so a two-byte UTF-8 character takes two cells; 5 bytes of 12-pixel items give
    // a width of 60.
    auto length = static_cast<float>(_string.size());
    setContentSize(Size(length * static_cast<float>(_itemWidth), static_cast<float>(_itemHeight)));
}

void LabelAtlas::updateAtlasValues() {
    Texture2D* texture = getTexture();
    if (!_textureAtlas || !texture) return;
    auto count = static_cast<ssize_t>(_string.size());
    _textureAtlas->removeAllQuads();
    // Zeroed before the resize, so that a refused capacity leaves nothing drawn instead of the
    // previous text.
    _quadsToDraw = 0;
    if (count > _textureAtlas->getCapacity() && !_textureAtlas->resizeCapacity(count)) return;
    float wide = static_cast<float>(texture->getPixelsWide()), high = static_cast<float>(texture->getPixelsHigh());
    auto w = static_cast<float>(_itemWidth), h = static_cast<float>(_itemHeight);
    const ssize_t items = static_cast<ssize_t>(_itemsPerRow) * _itemsPerColumn;
    for (ssize_t i = 0; i < count; ++i) {
        // Without the unsigned cast, a byte of 200 would read as -56 where char is signed.
        ssize_t item = static_cast<unsigned char>(_string[static_cast<std::size_t>(i)]) - static_cast<ssize_t>(_mapStartChar);
        V3F_C4B_T2F_Quad quad;
        // With zero items per row or column, items is 0 and no byte passes, which also keeps the
        // divisions below from dividing by zero.
        if (item >= 0 && item < items && wide > 0 && high > 0) {
            // With 2 items per row, item 3 is column 1, row 1; 16-pixel items in a 32-pixel wide
            // texture then give u from 0.5 to 1.
            float u0 = static_cast<float>(item % _itemsPerRow) * w / wide, u1 = u0 + w / wide;
            float v0 = static_cast<float>(item / _itemsPerRow) * h / high, v1 = v0 + h / high;
            float x0 = static_cast<float>(i) * w, x1 = x0 + w;
            // Texture v grows downwards while y grows upwards, so the top corners take v0.
            quad.tl = {Vec3(x0, h, 0), Color4B::WHITE, Tex2F(u0, v0)};
            quad.bl = {Vec3(x0, 0, 0), Color4B::WHITE, Tex2F(u0, v1)};
            quad.tr = {Vec3(x1, h, 0), Color4B::WHITE, Tex2F(u1, v0)};
            quad.br = {Vec3(x1, 0, 0), Color4B::WHITE, Tex2F(u1, v1)};
        }
        // Inserted even when empty, so quad i keeps matching byte i.
        _textureAtlas->insertQuad(quad, i);
    }
    _quadsToDraw = count;
}

} // namespace cocos2d

/*
 * Draws the first quads of a texture atlas in a single renderer call, tinted with the node's
 * displayed colour and opacity. The init methods make the atlas, then derive the blend function
 * and the tiles per row and column from its texture; setTexture derives both again. The quads are
 * not written here: that is left to subclasses through updateAtlasValues.
 */
#include "2d/AtlasNode.h"

#include <algorithm>

#include "2d/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

AtlasNode* AtlasNode::create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    return createAutoreleased<AtlasNode>(
        [&](AtlasNode* node) { return node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender); });
}

AtlasNode::~AtlasNode() { safeRelease(_textureAtlas); }

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(tile);
    return texture && initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    if (!texture || tileWidth < 1 || tileHeight < 1 || !Node::init()) return false;
    auto* atlas = new TextureAtlas();
    bool made = atlas->initWithTexture(texture, itemsToRender);
    if (made) {
        _itemWidth = tileWidth;
        _itemHeight = tileHeight;
        // Must come before the two calls below, which read the texture through the atlas, and
        // before the count is set, which is checked against the atlas's capacity only on a change
        // of atlas.
        setTextureAtlas(atlas);
        _quadsToDraw = itemsToRender;
        updateBlendFunc();
        calculateMaxItems();
    }
    // Drops the reference from `new`. On success the node holds its own; on failure nothing else
    // does, and the atlas goes.
    atlas->release();
    return made;
}

std::string AtlasNode::getDescription() const { return "<AtlasNode | Tag = " + std::to_string(_tag) + ">"; }

void AtlasNode::updateAtlasValues() {}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) return;
    _textureAtlas->setTexture(texture);
    // Replaces a blend function set by hand, and the opacity flag with it.
    updateBlendFunc();
    calculateMaxItems();
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    // The same atlas again leaves the quad count as it is; a smaller one resets it to 0 rather
    // than clipping it, so 20 quads with a capacity of 10 draw nothing until a new count is set.
    if (textureAtlas == _textureAtlas) return;
    retainAssign(_textureAtlas, textureAtlas);
    // Only quads the atlas has can be drawn.
    if (_quadsToDraw > (_textureAtlas ? _textureAtlas->getCapacity() : 0)) _quadsToDraw = 0;
}

void AtlasNode::setQuadsToDraw(ssize_t quadsToDraw) {
    if (quadsToDraw >= 0 && quadsToDraw <= (_textureAtlas ? _textureAtlas->getCapacity() : 0))
        _quadsToDraw = quadsToDraw;
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!drawsInto(renderer) || !_textureAtlas) return;
    // Checked again here because getTextureAtlas hands the atlas out, so its capacity can change
    // without the node knowing.
    std::size_t count = static_cast<std::size_t>(std::min(_quadsToDraw, _textureAtlas->getCapacity()));
    Color4B tint(_displayedColor, _displayedOpacity);
    // Premultiplied colours must be scaled by the opacity: red 200 at opacity 128 becomes 200 *
    // 128 / 255 = 100, while the tint's alpha stays 128.
    if (_opacityModifyRGB) {
        tint.r = static_cast<GLubyte>(tint.r * _displayedOpacity / 255);
        tint.g = static_cast<GLubyte>(tint.g * _displayedOpacity / 255);
        tint.b = static_cast<GLubyte>(tint.b * _displayedOpacity / 255);
    }
    renderer->addQuads(_globalZOrder,
                       drawMaterial(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, getTexture(), _blendFunc),
                       _textureAtlas->getQuads(), count, transform, &tint);
}

void AtlasNode::calculateMaxItems() {
    Texture2D* texture = getTexture();
    if (!texture || _itemWidth < 1 || _itemHeight < 1) {
        _itemsPerRow = _itemsPerColumn = 0;
        return;
    }
    Size size = texture->getContentSize();
    // Cut down to whole tiles: a texture 100 wide with tiles of 32 has 3 in a row, and the last 4
    // are left over.
    _itemsPerRow = static_cast<int>(size.width / _itemWidth);
    _itemsPerColumn = static_cast<int>(size.height / _itemHeight);
}

void AtlasNode::updateBlendFunc() {
    _blendFunc = blendFuncFor(getTexture());
    _opacityModifyRGB = _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED;
}

} // namespace cocos2d

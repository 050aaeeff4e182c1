/*
 * Keeps quads packed at the front of a vector whose size is the capacity, with a count marking
 * where the part in use ends. Inserting shifts the later quads up by one; removing closes the gap
 * and blanks the slots that fall free at the end. Each change to the quads checks its arguments
 * before touching anything and then raises the dirty flag, so that the renderer knows to upload
 * again.
 */
#include "renderer/TextureAtlas.h"

#include <algorithm>

#include "2d/Director.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

TextureAtlas* TextureAtlas::create(const std::string& file, ssize_t capacity) {
    return createAutoreleased<TextureAtlas>([&](TextureAtlas* atlas) { return atlas->initWithFile(file, capacity); });
}

TextureAtlas* TextureAtlas::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return createAutoreleased<TextureAtlas>(
        [&](TextureAtlas* atlas) { return atlas->initWithTexture(texture, capacity); });
}

TextureAtlas::~TextureAtlas() { safeRelease(_texture); }

bool TextureAtlas::initWithFile(const std::string& file, ssize_t capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    return texture && initWithTexture(texture, capacity);
}

bool TextureAtlas::initWithTexture(Texture2D* texture, ssize_t capacity) {
    // Checked before anything is assigned, so a refused capacity leaves the atlas's texture and
    // quads as they were.
    if (capacity < 0 || capacity > kMaxCapacity) return false;
    setTexture(texture);
    _quads.assign(static_cast<std::size_t>(capacity), V3F_C4B_T2F_Quad{});
    _totalQuads = 0;
    _dirty = true;
    return true;
}

std::string TextureAtlas::getDescription() const {
    return "<TextureAtlas | totalQuads = " + std::to_string(_totalQuads) + ">";
}

void TextureAtlas::setTexture(Texture2D* texture) { retainAssign(_texture, texture); }

bool TextureAtlas::updateQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index) {
    if (!inUse(index)) return false;
    _quads[static_cast<std::size_t>(index)] = quad;
    _dirty = true;
    return true;
}

bool TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index) {
    if (index < 0 || index > _totalQuads || _totalQuads >= getCapacity()) return false;
    auto at = _quads.begin() + index;
    // Moves from the back because source and target overlap. With 3 quads in use and index 1, quad
    // 2 goes to slot 3, then quad 1 to slot 2; the capacity check above guarantees that slot 3
    // exists.
    std::move_backward(at, _quads.begin() + _totalQuads, _quads.begin() + _totalQuads + 1);
    *at = quad;
    ++_totalQuads;
    _dirty = true;
    return true;
}

bool TextureAtlas::removeQuadAtIndex(ssize_t index) { return removeQuadsAtIndex(index, 1); }

bool TextureAtlas::removeQuadsAtIndex(ssize_t index, ssize_t amount) {
    // Subtracting instead of adding index and amount cannot overflow for a huge amount. With 5
    // quads in use, index 3 allows an amount of at most 2.
    if (!inUse(index) || amount < 0 || amount > _totalQuads - index) return false;
    auto end = _quads.begin() + _totalQuads;
    std::move(_quads.begin() + index + amount, end, _quads.begin() + index);
    std::fill(end - amount, end, V3F_C4B_T2F_Quad{});
    _totalQuads -= amount;
    _dirty = true;
    return true;
}

ssize_t TextureAtlas::removeQuadsAtIndexes(std::vector<ssize_t> indexes) {
    std::erase_if(indexes, [this](ssize_t index) { return !inUse(index); });
    if (indexes.empty()) return 0;
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Quads before the first removed index stay put. With 6 in use and indexes 1 and 4, quads 2, 3
    // and 5 land in slots 1, 2 and 3; kept ends at 4 and 2 are reported removed.
    ssize_t kept = indexes.front();
    auto next = indexes.begin();
    for (ssize_t read = kept; read < _totalQuads; ++read) {
        if (next != indexes.end() && *next == read) {
            ++next;
            continue;
        }
        _quads[static_cast<std::size_t>(kept++)] = _quads[static_cast<std::size_t>(read)];
    }
    std::fill(_quads.begin() + kept, _quads.begin() + _totalQuads, V3F_C4B_T2F_Quad{});
    ssize_t removed = _totalQuads - kept;
    _totalQuads = kept;
    _dirty = true;
    return removed;
}

void TextureAtlas::removeAllQuads() {
    std::fill(_quads.begin(), _quads.begin() + _totalQuads, V3F_C4B_T2F_Quad{});
    _totalQuads = 0;
    _dirty = true;
}

bool TextureAtlas::resizeCapacity(ssize_t capacity) {
    if (capacity < 0 || capacity > kMaxCapacity) return false;
    // Growing adds blank quads and may move the array, so pointers taken from getQuads earlier
    // must be fetched again.
    _quads.resize(static_cast<std::size_t>(capacity));
    _totalQuads = std::min(_totalQuads, capacity);
    _dirty = true;
    return true;
}

} // namespace cocos2d

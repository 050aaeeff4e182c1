#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace cocos2d {

class Texture2D;

// Quads cut from one texture, kept in one contiguous array that a renderer
// uploads as it is: four vertices per quad (tl, bl, tr, br), each with its
// position, colour and texture coordinates. The array holds `capacity`
// quads, of which the first `totalQuads` are in use.
//
// Every index is checked: an operation whose index or count falls outside
// the quads in use, or that would need more than the capacity, does nothing
// and answers false.
class TextureAtlas : public Ref {
public:
    // The most quads an atlas holds (96 MiB of vertices).
    static constexpr ssize_t kMaxCapacity = 1 << 20;

    // Null when the file cannot be loaded, or the capacity is refused.
    static TextureAtlas* create(const std::string& file, ssize_t capacity);
    // The texture may be null: an atlas of quads without a texture.
    static TextureAtlas* createWithTexture(Texture2D* texture, ssize_t capacity);

    TextureAtlas() = default;
    ~TextureAtlas() override;

    // False for a file the texture cache cannot load, and for a capacity
    // below 0 or above kMaxCapacity.
    bool initWithFile(const std::string& file, ssize_t capacity);
    bool initWithTexture(Texture2D* texture, ssize_t capacity);

    virtual std::string getDescription() const;

    ssize_t getTotalQuads() const { return _totalQuads; }
    ssize_t getCapacity() const { return static_cast<ssize_t>(_quads.size()); }
    // Retained; null clears.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    V3F_C4B_T2F_Quad* getQuads() { return _quads.data(); }
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads.data(); }
    // Set whenever the quads change; the renderer clears it once uploaded.
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

    // Overwrites quad `index`, one in use.
    bool updateQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index);
    // Inserts before `index` (getTotalQuads() appends); the quads from there
    // move up one. False when the atlas is full.
    bool insertQuad(const V3F_C4B_T2F_Quad& quad, ssize_t index);
    bool removeQuadAtIndex(ssize_t index);
    bool removeQuadsAtIndex(ssize_t index, ssize_t amount);
    // The quads at these indexes, in one pass; indexes out of use and
    // repeats are skipped. Returns how many went.
    ssize_t removeQuadsAtIndexes(std::vector<ssize_t> indexes);
    void removeAllQuads();
    // A capacity below the quads in use drops the quads past it. False
    // (nothing changes) below 0 or above kMaxCapacity.
    bool resizeCapacity(ssize_t capacity);

private:
    bool inUse(ssize_t index) const { return index >= 0 && index < _totalQuads; }

    std::vector<V3F_C4B_T2F_Quad> _quads;
    ssize_t _totalQuads = 0;
    Texture2D* _texture = nullptr;
    bool _dirty = false;
};

} // namespace cocos2d

#pragma once

#include "2d/Sprite.h"

namespace cocos2d {

// A sprite drawn turned to face the camera drawing it: towards the camera's
// position (VIEW_POINT_ORIENTED) or parallel to its view plane
// (VIEW_PLANE_ORIENTED). Its place and scale are the sprite's; the turn
// replaces the rotations of the node and its parents. Outside a camera's
// drawing (no visiting camera) it is drawn as its sprite is. Its children
// are placed as a sprite's are.
class BillBoard : public Sprite {
public:
    enum class Mode { VIEW_POINT_ORIENTED, VIEW_PLANE_ORIENTED };

    static BillBoard* create(Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* create(const std::string& filename, const Rect& rect, Mode mode = Mode::VIEW_POINT_ORIENTED);
    static BillBoard* createWithTexture(Texture2D* texture, Mode mode = Mode::VIEW_POINT_ORIENTED);

    BillBoard() = default;
    Mode getMode() const { return _mode; }
    void setMode(Mode mode) { _mode = mode; }

    // `transform` as the visiting camera sees the billboard: its origin,
    // scale and anchor kept, its axes turned to the camera.
    Mat4 facingTransform(const Mat4& transform) const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    Mode _mode = Mode::VIEW_POINT_ORIENTED;
};

}  // namespace cocos2d

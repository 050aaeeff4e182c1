// Bone nodes on real GL: a bone's debug draw and its visible skins, read back
// from the window. Skipped, saying so, without a display.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

#include "2d/DrawNode.h"
#include "cocostudio/CocoStudio.h"
#include "window_fixture.h"

using namespace cocos2d;
using cocostudio::timeline::BoneNode;
using cocostudio::timeline::SkeletonNode;

namespace {

constexpr int kBoneWindow = 96;

class BoneNodeGL : public WindowGL {
protected:
    void SetUp() override { openWindow("bone_node_gl_test", kBoneWindow, kBoneWindow); }

    // A square skin of side 10 centred on (cx, cy) in its bone's space.
    static DrawNode* square(float cx, float cy) {
        DrawNode* skin = DrawNode::create();
        skin->drawSolidRect(Vec2(cx - 5, cy - 5), Vec2(cx + 5, cy + 5), Color4F(0, 1, 0, 1));
        return skin;
    }
};

TEST_F(BoneNodeGL, TheDebugDrawIsARhombusAlongTheBoneWhenEnabled) {
    // At (10, 48): 60 long, 20 wide, widest 15 along.
    SkeletonNode* bone = SkeletonNode::create();
    bone->setPosition(10, 48);
    bone->setDebugDrawLength(60);
    bone->setDebugDrawWidth(20);
    bone->setDebugDrawColor(Color4F(1, 0, 0, 1));
    draw(bone);
    EXPECT_TRUE(blackAt(40, 48)) << "not enabled";

    bone->setDebugDrawEnabled(true);
    draw(bone);
    EXPECT_TRUE(redAt(40, 48)) << "on the axis";
    EXPECT_TRUE(redAt(25, 56)) << "near the widest point";
    EXPECT_TRUE(blackAt(40, 58)) << "beside the narrowing tip";
    EXPECT_TRUE(blackAt(75, 48)) << "past the tip";
    EXPECT_TRUE(blackAt(5, 48)) << "behind the origin";

    // Turned a quarter: the shape follows the bone's transform.
    bone->setRotation(-90);
    draw(bone);
    EXPECT_TRUE(blackAt(40, 48));
    EXPECT_TRUE(redAt(10, 78)) << "now up the y axis";
}

TEST_F(BoneNodeGL, VisibleSkinsDrawAsChildrenAndHiddenOnesDoNot) {
    BoneNode* bone = BoneNode::create();
    bone->setPosition(20, 20);
    DrawNode* left = square(10, 10);
    DrawNode* right = square(50, 10);
    left->setName("left");
    right->setName("right");
    bone->addSkin(left, true);
    bone->addSkin(right, false);
    draw(bone);
    EXPECT_TRUE(greenAt(30, 30)) << "the displayed skin";
    EXPECT_TRUE(blackAt(70, 30)) << "the hidden one";

    bone->displaySkin("right", true);
    draw(bone);
    EXPECT_TRUE(blackAt(30, 30));
    EXPECT_TRUE(greenAt(70, 30));

    // A child bone's skins draw with it, under the skeleton's transform.
    SkeletonNode* skeleton = SkeletonNode::create();
    skeleton->setPosition(0, 40);
    skeleton->addChild(bone);
    draw(skeleton);
    EXPECT_TRUE(greenAt(70, 70));
    EXPECT_TRUE(blackAt(70, 30));
}

}  // namespace

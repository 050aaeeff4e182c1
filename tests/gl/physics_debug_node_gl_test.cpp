// cc.PhysicsDebugNode on the host window's GL context: a space a script
// built is drawn shape by shape, read back from a render texture, and once
// the script lets the space go and it is collected, nothing is drawn.
// Skipped, saying so, without a display.
#include <GL/glew.h>

#include <array>

#include "2d/RenderTexture.h"
#include "chipmunk/physics_nodes.h"
#include "game_fixture.h"
#include "gl_fixture.h"
#include "needs_gl.h"
#include "pixels.h"
#include "platform/Image.h"

using namespace cocos2d;
using cocos2d::extension::PhysicsDebugNode;

namespace {

// The debug node's fill over black: green well above red and blue.
bool shapeAt(Image* image, int x, int y) {
    Rgba p = pixelAt(image, x, y);
    return p[1] > 100 && p[1] > p[0] + 50 && p[1] > p[2] + 50;
}

bool blackAt(Image* image, int x, int y) {
    Rgba p = pixelAt(image, x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

class PhysicsDebugNodeGL : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        if (GL::contextId() == 0) SKIP_WITHOUT_GL("no display: debug node pixel tests skipped");
    }
    void TearDown() override {
        if (!IsSkipped()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        ScriptSceneTest::TearDown();
    }

    // `node` visited into a black 32 x 32 render texture; what it then holds.
    static Image* drawn(Node* node) {
        RenderTexture* rt = RenderTexture::create(32, 32);
        rt->beginWithClear(0, 0, 0, 1);
        node->visit();
        rt->end();
        return rt->newImage();
    }
};

}  // namespace

TEST_F(PhysicsDebugNodeGL, DrawsTheShapesOfItsSpaceUntilTheSpaceIsGone) {
    // A floor along y = 4 and a ball of radius 5 at (16, 20), apart.
    eval("var world = {space: new cp.Space()};"
         "var ground = new cp.Body(Infinity, Infinity);"
         "world.space.addStaticShape(new cp.SegmentShape(ground, {x: 2, y: 4}, {x: 30, y: 4}, 1));"
         "var ball = world.space.addBody(new cp.Body(1, 1));"
         "world.space.addShape(new cp.CircleShape(ball, 5, {x: 16, y: 20}));"
         "ground = ball = undefined;"
         "var node = cc.PhysicsDebugNode._create(world.space.getHandle());");
    keep({"node"});
    auto* node = nativeOf<PhysicsDebugNode>("node");
    ASSERT_NE(node, nullptr);

    Image* image = drawn(node);
    EXPECT_TRUE(shapeAt(image, 16, 20)) << "the ball's centre";
    EXPECT_TRUE(shapeAt(image, 19, 20)) << "inside the ball";
    EXPECT_TRUE(shapeAt(image, 16, 4)) << "the floor";
    EXPECT_TRUE(shapeAt(image, 28, 4)) << "the floor's far end";
    EXPECT_TRUE(blackAt(image, 16, 12)) << "between them";
    EXPECT_TRUE(blackAt(image, 2, 28)) << "a corner";

    eval("world.space.step(1 / 60);");
    EXPECT_TRUE(shapeAt(drawn(node), 16, 20)) << "drawn again after a step";

    EXPECT_EQ(eval("world = null; forceGC(); forceGC(); node.getSpace()"), "0");
    image = drawn(node);
    EXPECT_TRUE(blackAt(image, 16, 20)) << "the ball went with its space";
    EXPECT_TRUE(blackAt(image, 16, 4)) << "and the floor";
    EXPECT_TRUE(node->getPrimitives().empty());
}

// Script subclasses of cc.GLNode drawing with the gl functions inside the
// frame, read back from the host's window (or its offscreen framebuffer):
// their pixels land at their transform and in their global z-order among
// sprites, and the sprites drawn after them are drawn as before.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "2d/Director.h"
#include "game_fixture.h"
#include "needs_gl.h"
#include "pixels.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/GLStateCache.h"

using namespace cocos2d;

namespace {

std::string show(const Rgba& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + "," + std::to_string(c[3]);
}

// A square of `colour` filling 0..20 x 0..20 of its node's space, drawn with
// the gl functions alone: its own program, buffer and attribute array, all
// switched off again as a tidy script leaves them.
constexpr char kSquare[] = R"(
var VERTEX = "#version 100\nattribute vec2 a_corner;\nuniform mat4 u_mvp;\n" +
             "void main() { gl_Position = u_mvp * vec4(a_corner, 0.0, 1.0); }\n";
var FRAGMENT = "#version 100\nprecision mediump float;\nuniform vec4 u_colour;\n" +
               "void main() { gl_FragColor = u_colour; }\n";
function compiled(type, source) {
    var s = gl._createShader(type);
    gl._shaderSource(s, source);
    gl._compileShader(s);
    return s;
}
var program = gl._createProgram();
gl._attachShader(program, compiled(0x8B31, VERTEX));
gl._attachShader(program, compiled(0x8B30, FRAGMENT));
gl._linkProgram(program);
var corners = gl._createBuffer();
gl._bindBuffer(0x8892, corners);
gl.bufferData(0x8892, new Float32Array([0, 0, 20, 0, 0, 20, 20, 20]), 0x88E4);
gl._bindBuffer(0x8892, 0);
// Column-major a times b.
function times(a, b) {
    var m = new Float32Array(16);
    for (var c = 0; c < 4; c++)
        for (var r = 0; r < 4; r++)
            for (var k = 0; k < 4; k++) m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}
var Square = cc.GLNode.extend({
    ctor: function (colour) {
        this._super();
        this.colour = colour;
    },
    draw: function () {
        var corner = gl._getAttribLocation(program, "a_corner");
        gl._useProgram(program);
        gl.uniformMatrix4fv(gl._getUniformLocation(program, "u_mvp"), 0,
                            times(cc.director.getMatrix(1), cc.director.getMatrix(0)));
        gl.uniform4f(gl._getUniformLocation(program, "u_colour"), this.colour[0], this.colour[1], this.colour[2], 1);
        gl._bindBuffer(0x8892, corners);
        gl.enableVertexAttribArray(corner);
        gl.vertexAttribPointer(corner, 2, 0x1406, 0, 0, 0);
        gl.drawArrays(5, 0, 4);
        gl.disableVertexAttribArray(corner);
        gl._bindBuffer(0x8892, 0);
        gl._useProgram(0);
    }
});
)";

class GLNodeGL : public ScriptSceneTest {
protected:
    void SetUp() override {
        ScriptSceneTest::SetUp();
        if (GL::contextId() == 0) SKIP_WITHOUT_GL("no display: GL node pixel tests skipped");
        solid("red.png", 40, kRed);
        solid("blue.png", 10, kBlue);
        EXPECT_EQ(eval(kSquare), "undefined");
    }
    // The names this test's files were found under die with its folder.
    void TearDown() override {
        ScriptSceneTest::TearDown();
        FileUtils::getInstance()->purgeCachedEntries();
    }
    void solid(const char* name, int size, const Rgba& colour) {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < size * size; ++i)
            for (int c : colour) pixels.push_back(static_cast<unsigned char>(c));
        Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), size, size, 8));
        ASSERT_TRUE(image.saveToFile(game.path(name).string(), false));
    }
    // The frame after the scene has run one.
    void drawnFrame(Image& image) {
        frame();
        const std::filesystem::path file = game.path("frame.png");
        Director::getInstance()->saveNextFrame(file.string());
        frame();
        ASSERT_TRUE(image.initWithImageFile(file.string()));
        ASSERT_GE(image.getWidth(), 240);
        ASSERT_GE(image.getHeight(), 120);
    }
};

TEST_F(GLNodeGL, ASquareLandsAtItsTransformAndInItsZOrderAmongSprites) {
    // Local order: red sprite, green square, blue sprite, a square without
    // "draw", then a yellow square drawn over the later sprite by its global z.
    EXPECT_EQ(eval("var scene = new cc.Scene();"
         "var red = cc.Sprite.create('red.png'); red.setPosition(100, 100);"
         "var green = new Square([0, 1, 0]); green.setPosition(90, 90);"
         "var blue = cc.Sprite.create('blue.png'); blue.setPosition(105, 105);"
         "var yellow = new Square([1, 1, 0]); yellow.setPosition(200, 90); yellow.setGlobalZOrder(5);"
         "var under = cc.Sprite.create('red.png'); under.setPosition(210, 100);"
         "var plain = cc.GLNode.create(); plain.setPosition(80, 80);"
         "scene.addChild(red); scene.addChild(green); scene.addChild(blue); scene.addChild(plain);"
         "scene.addChild(yellow); scene.addChild(under, 10);"), "undefined");
    runScene("scene");
    Image image;
    drawnFrame(image);
    const struct {
        int x, y;
        Rgba expected;
        const char* why;
    } probes[] = {
        {95, 95, kGreen, "the square over the sprite before it"},
        {108, 108, kBlue, "the sprite after the square over it"},
        {85, 85, kRed, "the first sprite outside the square"},
        {115, 115, kRed, "the first sprite past the square's corner"},
        {70, 70, kBlack, "nothing drawn there"},
        {205, 95, kYellow, "a square of a higher global z over a later sprite"},
        {225, 115, kRed, "that sprite outside the square"},
    };
    for (const auto& p : probes) EXPECT_EQ(show(pixelAt(&image, p.x, p.y)), show(p.expected)) << p.why;
    EXPECT_EQ(eval("gl.getError()"), "0");
}

// What a square leaves behind (its program, its attribute array switched
// off, the buffers it bound) does not reach the sprites drawn after it, frame
// after frame.
TEST_F(GLNodeGL, SpritesAfterASquareDrawAsWithout) {
    EXPECT_EQ(eval("var scene = new cc.Scene();"
         "var first = cc.Sprite.create('blue.png'); first.setPosition(20, 60);"
         "var square = new Square([0, 1, 0]); square.setPosition(40, 50);"
         "var after = cc.Sprite.create('blue.png'); after.setPosition(80, 60);"
         "scene.addChild(first); scene.addChild(square); scene.addChild(after);"), "undefined");
    runScene("scene");
    for (int i = 0; i < 3; ++i) {
        Image image;
        drawnFrame(image);
        EXPECT_EQ(show(pixelAt(&image, 20, 60)), show(kBlue)) << "frame " << i;
        EXPECT_EQ(show(pixelAt(&image, 50, 60)), show(kGreen)) << "frame " << i;
        EXPECT_EQ(show(pixelAt(&image, 80, 60)), show(kBlue)) << "frame " << i;
    }
}

}  // namespace

// A file the engine cannot load is named in one log line, with why, whichever
// way the game asked for it: no call gives null silently, for a later
// "TypeError: hero is null" to be the first word of it.
#include <cstdlib>
#include <string>

#include "audio/AudioEngine.h"
#include "game_fixture.h"

namespace {

class UnloadableFileTest : public LaunchedHostTest {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);  // no sound from tests
        LaunchedHostTest::SetUp();
        // Files that are there but hold no image, font, map or sound.
        game.write("notes.png", "these are no pixels");
        game.write("photo.jpg", std::string("\xFF\xD8\xFF", 3) + "a JPEG cut short");
        game.write("blank.fnt", "info face=\"Blank\" size=12\n");
        game.write("broken.tmx", "<map version=\"1.0\"");
        game.write("noise.wav", "RIFF, but no wave follows");
    }
    void TearDown() override {
        cocos2d::experimental::AudioEngine::end();
        LaunchedHostTest::TearDown();
    }
};

TEST_F(UnloadableFileTest, EachIsNamedInOneLineWithWhy) {
    const std::string notFound = "\": not found";
    const struct {
        const char* call;
        std::string line;  // the one line logged
        int frames;        // run before looking: an asynchronous load answers later
    } cases[] = {
        {"cc.Sprite.create('hero.png')", "cannot load the image \"hero.png" + notFound},
        {"new cc.Sprite().initWithFile('hero.png')", "cannot load the image \"hero.png" + notFound},
        {"cc.director.getTextureCache().addImage('hero.png')", "cannot load the image \"hero.png" + notFound},
        {"cc.director.getTextureCache().addImageAsync('hero.png', function () {})",
         "cannot load the image \"hero.png" + notFound, 3},
        {"cc.Sprite.create('notes.png')", "cannot load the image \"notes.png\": not decodable as PNG or JPEG"},
        {"cc.Sprite.create('photo.jpg')", "cannot load the image \"photo.jpg\": not decodable as PNG or JPEG"},
        {"cc.Label.createWithBMFont('title.fnt', 'Hi')", "cannot load the bitmap font \"title.fnt" + notFound},
        {"cc.LabelBMFont.create('Hi', 'title.fnt')", "cannot load the bitmap font \"title.fnt" + notFound},
        {"cc.Label.createWithBMFont('blank.fnt', 'Hi')",
         "cannot load the bitmap font \"blank.fnt\": not a bitmap font (it names no pages)"},
        {"cc.TMXTiledMap.create('level.tmx')", "cannot load the map \"level.tmx" + notFound},
        {"cc.TMXTiledMap.create('broken.tmx')", "cannot load the map \"broken.tmx\": not a TMX map (malformed XML)"},
        {"cc.AudioEngine.getInstance().playEffect('boom.wav')", "cannot load the sound \"boom.wav" + notFound},
        {"cc.AudioEngine.getInstance().playMusic('theme.ogg')", "cannot load the sound \"theme.ogg" + notFound},
        {"jsb.AudioEngine.play2d('boom.wav')", "cannot load the sound \"boom.wav" + notFound},
        {"jsb.AudioEngine.play2d('noise.wav')", "noise.wav\": not decodable: "},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        eval(c.call);
        for (int i = 0; i < c.frames; ++i) frame();
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(occurrences(logged, "\n"), 1) << c.call << "\n" << logged;
        EXPECT_EQ(occurrences(logged, c.line), 1) << c.call << "\n" << logged;
        EXPECT_EQ(logged.rfind("cocos2d: cannot load the ", 0), 0u) << c.call << "\n" << logged;
    }
    // An empty name asks for nothing, and nothing is said.
    testing::internal::CaptureStdout();
    eval("cc.director.getTextureCache().addImage(''); cc.TMXTiledMap.create('')");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace

#pragma once

// A window test with a temporary folder for its files and a scene of its own
// (`scene`, retained), let go at teardown: the scene leaves the stage and is
// released, then the window closes and the folder goes.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "2d/Scene.h"
#include "3d/Camera.h"
#include "window_fixture.h"

class SceneWindowGL : public WindowGL {
protected:
    // Makes the folder, named after `tag`, then opens the window; call last
    // in SetUp: it may skip the test.
    void openSceneWindow(const char* tag, int wide, int high) {
        makeFolder(tag);
        openWindow(tag, wide, high);
    }
    void makeFolder(const char* tag) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string("quillomar-") + tag + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override {
        releaseScene();
        WindowGL::TearDown();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    // Ends the scene, for a test that makes several.
    void releaseScene() {
        if (!scene) return;
        scene->onExit();
        scene->release();
        scene = nullptr;
    }

    // A running scene with a perspective camera of flag USER1 on the z axis,
    // ten units out, looking at the origin.
    void makeScene() {
        using namespace cocos2d;
        scene = Scene::create();
        scene->retain();
        Camera* camera = Camera::createPerspective(60, 1, 1, 100);
        camera->setCameraFlag(CameraFlag::USER1);
        camera->setPosition3D(Vec3(0, 0, 10));
        camera->lookAt(Vec3::ZERO);
        scene->addChild(camera);
        scene->onEnter();
    }

    // Draws the scene through the director's renderer on a cleared window.
    void renderScene() {
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        scene->render(renderer);
        renderer->render();
    }

    // A white cube of side 2 about the origin, faces wound counter-clockwise
    // seen from outside, as an OBJ model.
    static constexpr char kCubeObj[] = R"(o cube
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
f 1 2 3 4
f 6 5 8 7
f 2 6 7 3
f 5 1 4 8
f 4 3 7 8
f 5 6 2 1
)";

    std::filesystem::path folder;
    cocos2d::Scene* scene = nullptr;
};

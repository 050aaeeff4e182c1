// The 3d module's scene parts in the engine stand-in: a bundle's triangles
// and loaders, an attachment node following its bone, sky boxes and cube
// textures without GL, 3D sprites loaded asynchronously through the sprite
// cache, and the life of bundles that scripts own.
#include <gtest/gtest.h>
#include <malloc.h>
#include <png.h>

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's count of the bytes its heap holds for the program.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "2d/Director.h"
#include "3d/AttachNode.h"
#include "3d/Bundle3D.h"
#include "3d/Skeleton3D.h"
#include "3d/Skybox.h"
#include "3d/Sprite3D.h"
#include "base/Scheduler.h"
#include "bridge/type_registry.h"
#include "build_paths.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "image_files.h"
#include "renderer/TextureCube.h"

using namespace cocos2d;

namespace {

const std::string kModels = build_paths::sprite3dFixtureDir;

// Joins with a slash and checks nothing, so tests can also name files that are not there.
std::string model(const char* name) { return kModels + "/" + name; }

// --- bundles --------------------------------------------------------------------

TEST(Bundle3DTest, TrianglesListTheFileFacesInOrder) {
    const std::vector<Vec3> cube = Bundle3D::getTrianglesList(model("cube.obj"));
    // The list repeats shared corners: 6 faces x 2 triangles x 3 corners = 36 entries, although a
    // cube has only 8 distinct corners.
    ASSERT_EQ(cube.size(), 36u) << "six square faces, two triangles each";
    // [vertex, its position]: the first face's fan (1 2 3, 1 3 4), then the
    // second face's first corner, and the last face's last triangle (5 2 1).
    const std::vector<std::pair<std::size_t, Vec3>> rows = {
        {0, Vec3(-1, -1, 1)}, {1, Vec3(1, -1, 1)}, {2, Vec3(1, 1, 1)},  {3, Vec3(-1, -1, 1)},
        {4, Vec3(1, 1, 1)},   {5, Vec3(-1, 1, 1)}, {6, Vec3(1, -1, -1)}, {33, Vec3(-1, -1, -1)},
        {34, Vec3(1, -1, 1)}, {35, Vec3(-1, -1, 1)}};
    for (const auto& [index, position] : rows) EXPECT_EQ(cube[index], position) << "vertex " << index;
    // A model without faces, an absent file and a picture all end the same way: an empty list, not
    // an error.
    for (const char* none : {"no_faces.obj", "missing.obj", "square.png"})
        EXPECT_TRUE(Bundle3D::getTrianglesList(model(none)).empty()) << none;
}

TEST(Bundle3DTest, LoadersGiveWhatLoadKeptUntilCleared) {
    // The caller owns what createBundle returns, so the unique_ptr deletes it when the test ends.
    std::unique_ptr<Bundle3D> bundle(Bundle3D::createBundle());
    MeshDatas meshes;
    MaterialDatas materials;
    NodeDatas nodes;
    EXPECT_FALSE(bundle->loadMeshDatas(meshes)) << "nothing loaded yet";
    ASSERT_TRUE(bundle->load(model("cube.obj")));
    // The second pass reuses containers the first one filled. The counts must stay at 1, so each
    // loader has to replace what it finds there rather than append to it.
    for (int twice = 0; twice < 2; ++twice) {
        ASSERT_TRUE(bundle->loadMeshDatas(meshes));
        ASSERT_TRUE(bundle->loadMaterials(materials));
        ASSERT_TRUE(bundle->loadNodes(nodes));
        ASSERT_EQ(meshes.meshDatas.size(), 1u);
        // Four corners for each of the six faces. The two triangles of a face share two of them
        // through the indices, which is why this is 24 and not the 36 of the triangle list.
        EXPECT_EQ(meshes.meshDatas[0]->vertexCount(), 24u);
        EXPECT_EQ(nodes.nodes.size(), 1u);
        EXPECT_TRUE(nodes.skeleton.empty());
    }
    // An obj model brings neither skin nor animation. Both calls get a null output, so they must
    // refuse before writing through it.
    EXPECT_FALSE(bundle->loadSkinData("cube", nullptr));
    EXPECT_FALSE(bundle->loadAnimationData("cube", nullptr));
    // A file that does not load leaves nothing from the one before.
    EXPECT_FALSE(bundle->load(model("no_faces.obj")));
    EXPECT_FALSE(bundle->loadNodes(nodes));
    // A failed load does not spoil the bundle: it can load again, and clear() then empties it just
    // as the failure did.
    ASSERT_TRUE(bundle->load(model("cube.obj")));
    bundle->clear();
    EXPECT_FALSE(bundle->loadMeshDatas(meshes));
}

// --- attachment nodes --------------------------------------------------------------

// Records the transform each visit draws it with.
class Probe : public Node {
public:
    // Draws nothing and never touches the renderer, which is what lets the test visit the tree
    // with a null one.
    void draw(Renderer*, const Mat4& transform, uint32_t) override { drawn = transform; }
    Mat4 drawn;
};

class AttachNodeTest : public EngineTest {};

TEST_F(AttachNodeTest, FollowsItsBoneTheNodesOwnTransformAfterTheBones) {
    // Without a bone there is nothing to follow, so no node is made.
    EXPECT_EQ(AttachNode::create(nullptr), nullptr);
    Bone3D* bone = Bone3D::create("hand");
    Mat4 rest;
    Mat4::createTranslation(5, 0, 0, &rest);
    bone->setOriPose(rest);
    bone->updateWorldMat();

    Node* sprite = Node::create();
    // A plain node takes the sprite's place as parent. Its offset (10, 20) is part of each
    // expected world position below.
    sprite->setPosition(10, 20);
    AttachNode* attached = AttachNode::create(bone);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->getAttachBone(), bone);
    // The node's own offset. Only a turned bone shows on which side of the bone's transform it is
    // applied, hence the last row of the table.
    attached->setPosition(1, 0);
    // Made with plain new, so init and autorelease are called by hand. From addChild on, the
    // parent's reference keeps it alive.
    auto* probe = new Probe();
    probe->init();
    probe->autorelease();
    attached->addChild(probe);
    sprite->addChild(attached);

    auto origin = [](const Mat4& m) { return m.getTranslation(); };
    // [the bone's pose (translation, quarter turns about z), where the
    // attached node's origin lands in the world]
    struct Row {
        Vec3 translation;
        int quarterTurns;
        Vec3 world;
    };
    // Parent, then bone, then own offset. Row one: x = 10 + 5 + 1 = 16, y = 20. Row two: x = 10 +
    // 0 + 1 = 11, y = 20 + 3 = 23. Row three: the quarter turn makes (1, 0) into (0, 1), so x = 10
    // + 5 = 15 and y = 20 + 1 = 21. Applied the other way round, the offset would give (16, 20)
    // there.
    const Row rows[] = {
        {Vec3(5, 0, 0), 0, Vec3(16, 20, 0)},
        {Vec3(0, 3, 0), 0, Vec3(11, 23, 0)},
        // Turned a quarter: the node's own (1, 0) runs along y.
        {Vec3(5, 0, 0), 1, Vec3(15, 21, 0)},
    };
    for (const Row& row : rows) {
        Quaternion turn(Vec3(0, 0, 1), row.quarterTurns * static_cast<float>(M_PI) / 2);
        bone->setAnimationValue(row.translation, turn, Vec3(1, 1, 1));
        bone->updateWorldMat();
        // Compared with a tolerance, because a quarter turn computed from a float pi does not give
        // exact zeros and ones.
        EXPECT_TRUE(origin(attached->getNodeToWorldTransform()).distance(row.world) < 1e-4f);
        // Drawn where it is, though nothing but the bone moved since the
        // last visit.
        sprite->visit(nullptr, Mat4::IDENTITY, 0);
        EXPECT_TRUE(origin(probe->drawn).distance(row.world) < 1e-4f)
            << origin(probe->drawn).x << ", " << origin(probe->drawn).y;
    }
}

// Bones by name and by place: of two bones of one name the first (also for
// the attachment node of that name), each bone once, and nothing after
// removeAllBones, when bones may be added anew.
TEST_F(AttachNodeTest, SkeletonBonesByNameAndPlace) {
    Skeleton3D* skeleton = Skeleton3D::create();
    Bone3D* root = Bone3D::create("root");
    Bone3D* hand = Bone3D::create("hand");
    Bone3D* twin = Bone3D::create("hand");
    // With a parent, hand no longer counts as a root, while its namesake, which gets none, does.
    root->addChildBone(hand);
    // The last entry repeats hand after its twin, so a second copy would show up as a fourth bone.
    for (Bone3D* bone : {root, hand, twin, hand}) skeleton->addBone(bone);
    // [bone, its place, the bone its name finds]
    const std::vector<std::tuple<Bone3D*, int, Bone3D*>> rows = {{root, 0, root}, {hand, 1, hand}, {twin, 2, hand}};
    ASSERT_EQ(skeleton->getBoneCount(), 3) << "a bone added twice is there once";
    for (const auto& [bone, place, byName] : rows) {
        EXPECT_EQ(skeleton->getBoneIndex(bone), place) << place;
        EXPECT_EQ(skeleton->getBoneByIndex(place), bone) << place;
        // The twin's row is the telling one: its name leads to hand, the bone at the lower place,
        // although its own index is 2.
        EXPECT_EQ(skeleton->getBoneByName(bone->getName()), byName) << place;
    }
    EXPECT_EQ(skeleton->getRootCount(), 2) << "root and the twin";
    EXPECT_EQ(skeleton->getBoneByName("foot"), nullptr);
    // A null bone gets the same answer as a bone the skeleton does not hold.
    EXPECT_EQ(skeleton->getBoneIndex(nullptr), -1);

    Sprite3D* sprite = Sprite3D::create();
    sprite->setSkeleton(skeleton);
    AttachNode* attached = sprite->getAttachNode("hand");
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->getAttachBone(), hand);

    skeleton->removeAllBones();
    EXPECT_EQ(skeleton->getBoneByName("root"), nullptr);
    EXPECT_EQ(skeleton->getBoneIndex(root), -1);
    skeleton->addBone(twin);
    EXPECT_EQ(skeleton->getBoneIndex(twin), 0);
    // With the earlier hand gone, the name now leads to the twin. A name entry left over from
    // before the removal would still find the old bone.
    EXPECT_EQ(skeleton->getBoneByName("hand"), twin);
}

// --- cube textures and sky boxes without GL -------------------------------------------

class CubeTextureTest : public EngineTest {
protected:
    void SetUp() override {
        // RGB takes three bytes a pixel, so the buffers are 12 bytes for 2.png and 27 for 3.png.
        for (int side : {2, 3})
            image_files::write(folder.path(std::to_string(side) + ".png").string(),
                               image_files::png(side, side, PNG_COLOR_TYPE_RGB, image_files::Bytes(side * side * 3, 7)));
        // As high as 2.png but twice as wide, so a comparison of heights alone would let it
        // through.
        image_files::write(folder.path("wide.png").string(),
                           image_files::png(4, 2, PNG_COLOR_TYPE_RGB, image_files::Bytes(4 * 2 * 3, 7)));
    }
    // Five faces are fixed and valid and only the sixth varies, so a null result can be blamed on
    // that one.
    static TextureCube* cube(const std::string& last) { return TextureCube::create("2.png", "2.png", "2.png", "2.png", "2.png", last); }
    GameFolder folder;
};

TEST_F(CubeTextureTest, FacesAreSquaresOfOneSize) {
    // The last face gets a file of its own, so that it can be rewritten below without changing the
    // other five.
    image_files::write(folder.path("last.png").string(),
                       image_files::png(2, 2, PNG_COLOR_TYPE_RGB, image_files::Bytes(12, 9)));
    TextureCube* made = cube("last.png");
    ASSERT_NE(made, nullptr);
    // Faces are numbered from 0 in argument order, so 5 is the last one.
    EXPECT_EQ(made->getFaceSize(5).width, 2);
    EXPECT_EQ(made->getFacePath(5), "last.png");
    EXPECT_EQ(made->getName(), 0u) << "no GL context: no cube map";
    EXPECT_TRUE(made->reloadTexture());
    // In turn: square but of another size, not square, absent, and no name at all.
    for (const char* face : {"3.png", "wide.png", "missing.png", ""}) EXPECT_EQ(cube(face), nullptr) << face;
    // Reading the files again: a face that changed size refuses the reload.
    image_files::write(folder.path("last.png").string(),
                       image_files::png(3, 3, PNG_COLOR_TYPE_RGB, image_files::Bytes(27, 7)));
    EXPECT_FALSE(made->reloadTexture());
    // The refused reload leaves the recorded size at 2 although the file now measures 3.
    EXPECT_EQ(made->getFaceSize(5).width, 2);
}

// The bytes the heap has handed out and not taken back.
long long liveHeapBytes() {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer brings its own allocator, whose blocks the C library's statistics would not
    // show.
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    // uordblks counts the blocks in use inside the heap and hblkhd those mapped on their own.
    // Large pixel buffers usually fall in the second group, so both are needed.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

// Notes the most bytes the heap holds as a file is read.
class HeapAtEachRead : public FileUtils {
public:
    Data getDataFromFile(const std::string& filename) const override {
        // Sampled before the read, so the figure shows what earlier faces still hold and not the
        // file about to be read.
        most = std::max(most, liveHeapBytes());
        return FileUtils::getDataFromFile(filename);
    }
    // Mutable because the overridden method is const.
    mutable long long most = 0;
};

TEST_F(CubeTextureTest, OneDecodedFaceIsHeldAtATime) {
    constexpr int kSide = 1024;  // 4 MiB a face as RGBA
    // One byte a pixel here; the decoded RGBA face takes four times as much.
    image_files::Bytes grey(kSide * kSide);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<unsigned char>(i * 7 % 251);
    image_files::write(folder.path("big.png").string(), image_files::png(kSide, kSide, PNG_COLOR_TYPE_GRAY, grey));
    auto* files = new HeapAtEachRead;
    FileUtils::setDelegate(files);
    // Taken after the delegate is in place, so the delegate's own memory does not count as held by
    // the texture.
    const long long before = liveHeapBytes();
    TextureCube* made = TextureCube::create("big.png", "big.png", "big.png", "big.png", "big.png", "big.png");
    // The peak is read out before the delegate is taken away, as the object must not be used after
    // that.
    const long long held = files->most - before;
    // Put back before the first assertion, which would otherwise leave the test with the counting
    // delegate still installed.
    FileUtils::setDelegate(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getFaceSize(0).width, kSide);
    // The limit is 1024 x 1024 bytes, 1 MiB. A single decoded face kept until the next read would
    // add 4 MiB and break it.
    EXPECT_LT(held, kSide * kSide) << "bytes held as a face is read, more than before the first";
}

TEST_F(CubeTextureTest, ASkyBoxHoldsItsCubeTexture) {
    Skybox* box = Skybox::create("2.png", "2.png", "2.png", "2.png", "2.png", "2.png");
    ASSERT_NE(box, nullptr);
    TextureCube* texture = box->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getFacePath(5), "2.png");
    box->reload();
    // init runs again on a box that already has a texture, this time with a last face of the wrong
    // size.
    EXPECT_FALSE(box->init("2.png", "2.png", "2.png", "2.png", "2.png", "3.png"));
    EXPECT_EQ(box->getTexture(), texture) << "a failed init keeps the texture";
    EXPECT_EQ(Skybox::create("2.png", "2.png", "2.png", "2.png", "2.png", "missing.png"), nullptr);
    // A box made without faces is valid and simply has no texture, so reload must cope with that.
    Skybox* empty = Skybox::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    empty->reload();
}

// --- asynchronous loads -----------------------------------------------------------------

class Sprite3DAsyncTest : public EngineTest {
protected:
    void TearDown() override {
        // Gives back the references recordInto took, before the cache and the engine go. An answer
        // without a sprite still holds null here.
        for (Answer* a : {&first, &second, &textured, &missing}) safeRelease(a->sprite);
        Sprite3DCache::destroyInstance();
        EngineTest::TearDown();
    }
    // What one load's callback delivered. The sprite is retained, and TearDown releases it.
    struct Answer {
        bool called = false;
        Sprite3D* sprite = nullptr;
        void* param = nullptr;
        std::thread::id thread;
    };
    // The callback keeps only the pointer, so the Answer must outlive the load. The fixture's
    // members do.
    static std::function<void(Sprite3D*, void*)> recordInto(Answer* answer) {
        return [answer](Sprite3D* sprite, void* param) {
            EXPECT_FALSE(answer->called) << "called twice";
            // The tests look at the sprite frames after the callback has returned, so it needs a
            // reference of its own.
            if (sprite) sprite->retain();
            *answer = {true, sprite, param, std::this_thread::get_id()};
        };
    }
    // Draws frames by hand, since answers arrive only within a frame. The condition is tested
    // before the first frame, and after ten seconds the result is false instead of a hang.
    static bool framesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Director::getInstance()->drawScene();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    Answer first, second, textured, missing;
};

TEST_F(Sprite3DAsyncTest, LoadsAnswerInALaterFrameTheSecondFromTheCache) {
    int tag = 0;
    Sprite3D::createAsync(model("cube.obj"), recordInto(&first), &tag);
    // A failed load must answer too, with a null sprite; otherwise the wait below would run to its
    // deadline.
    Sprite3D::createAsync(model("missing.obj"), recordInto(&missing), nullptr);
    EXPECT_FALSE(first.called || missing.called) << "never from inside the call";
    ASSERT_TRUE(framesUntil([&] { return first.called && missing.called; }));
    ASSERT_NE(first.sprite, nullptr);
    EXPECT_EQ(first.param, &tag);
    // The callback runs on the thread that draws the frames, so it may touch the scene directly.
    EXPECT_EQ(first.thread, std::this_thread::get_id());
    EXPECT_EQ(first.sprite->getMeshCount(), 1);
    EXPECT_EQ(missing.sprite, nullptr);
    Sprite3DCache::Sprite3DData* cached = Sprite3DCache::getInstance()->getSpriteData(model("cube.obj"));
    ASSERT_NE(cached, nullptr) << "the model read is kept";
    ASSERT_EQ(cached->indexDatas.size(), 1);

    // Cached now: answered in a later frame all the same, from the same
    // index data.
    Sprite3D::createAsync(model("cube.obj"), recordInto(&second), nullptr);
    Sprite3D::createAsync(model("cube.obj"), model("square.png"), recordInto(&textured), nullptr);
    EXPECT_FALSE(second.called || textured.called);
    ASSERT_TRUE(framesUntil([&] { return second.called && textured.called; }));
    ASSERT_TRUE(second.sprite && textured.sprite);
    // A cache hit still makes a new sprite; what the sprites share is the index data compared
    // below.
    EXPECT_NE(second.sprite, first.sprite);
    for (Sprite3D* sprite : {first.sprite, second.sprite, textured.sprite})
        EXPECT_EQ(sprite->getMesh()->getMeshIndexData(), cached->indexDatas.at(0));
    // The texture given to the other sprite stays with that sprite's mesh and does not leak
    // through the shared data.
    EXPECT_EQ(second.sprite->getMesh()->getTexture(), nullptr);
    EXPECT_NE(textured.sprite->getMesh()->getTexture(), nullptr);
}

// --- bundles that scripts own -------------------------------------------------------------

// Counts the bundles the type record's deleter (the collection of their JS
// objects) deletes; Bundle3D::liveCount counts every deletion.
class BundleLifeTest : public HostTest {
protected:
    // The record holds a plain function pointer, so the replacement can capture nothing and works
    // through static members. Call it once per record: a second call would save the counting
    // function as the real one, which would then call itself without end.
    void hookDeleter() {
        record = JSTypeRegistry::find(typeid(Bundle3D));
        ASSERT_NE(record, nullptr);
        realDelete = record->deleteNative;
        record->deleteNative = [](void* native) {
            ++deletions;
            realDelete(native);
        };
        deletions = 0;
    }
    void TearDown() override {
        // A restart may have replaced the record, leaving this pointer stale. It is written
        // through only if the live registry still returns the same one.
        if (record && host() && host()->hasRuntime() && JSTypeRegistry::find(typeid(Bundle3D)) == record)
            record->deleteNative = realDelete;
        HostTest::TearDown();
    }
    void collect() {
        for (int i = 0; i < 3; ++i) eval("__jsc__.garbageCollect()");
    }
    JSTypeRecord* record = nullptr;
    static inline int deletions = 0;
    static inline void (*realDelete)(void*) = nullptr;
};

TEST_F(BundleLifeTest, DestroyBundleDeletesOnceAndUnpairs) {
    launch();
    JSAutoRealm realm(cx(), host()->mainGlobal());
    hookDeleter();
    // Other bundles may be alive already, so the checks compare with this count rather than with
    // zero.
    const std::size_t before = Bundle3D::liveCount();
    EXPECT_EQ(eval("var b = jsb.Bundle3D.createBundle(); b.load('nothing.obj')"), "false");
    EXPECT_EQ(Bundle3D::liveCount(), before + 1);
    EXPECT_EQ(eval("jsb.Bundle3D.destroyBundle(b)"), "undefined");
    // The native bundle goes at once, without waiting for a collection.
    EXPECT_EQ(Bundle3D::liveCount(), before);
    collect();
    // The script object is still reachable and outlives its native bundle, so using it must throw
    // instead of reaching freed memory.
    EXPECT_EQ(eval("b.clear()"), "<exception: Error: js_cocos2dx_3d_Bundle3D_clear : Invalid Native Object>");
    // Drops the last script reference, so that the next collection can take the object.
    EXPECT_EQ(eval("b = null"), "null");
    collect();
    EXPECT_EQ(deletions, 0) << "its collection deletes nothing again";
    EXPECT_EQ(Bundle3D::liveCount(), before);
}

TEST_F(BundleLifeTest, AnUnreachableBundleIsDeletedOnceByACollectionOrAtShutdown) {
    // A global variable keeps this bundle reachable until its runtime ends.
    game.write("main.js", "var kept = jsb.Bundle3D.createBundle();");
    launch();
    frame();
    {
        // The realm is entered for this block only, so it is left before the frame that ends its
        // runtime.
        JSAutoRealm realm(cx(), host()->mainGlobal());
        hookDeleter();
        const std::size_t before = Bundle3D::liveCount();
        // Covers both ways a script can make a bundle. The function returns neither, so both are
        // unreachable afterwards.
        eval("(function () { jsb.Bundle3D.createBundle(); new jsb.Bundle3D(); })()");
        EXPECT_EQ(Bundle3D::liveCount(), before + 2);
        collect();
        EXPECT_EQ(deletions, 2);
        EXPECT_EQ(Bundle3D::liveCount(), before);
        EXPECT_EQ(eval("kept.load('cube.obj')"), "false") << "the reachable one lives on";
        // Starts again from zero, so that the last check counts only what the shutdown deletes.
        deletions = 0;
        eval("__restartVM()");
    }
    frame();  // the restart ends the runtime that held `kept`
    ASSERT_TRUE(host()->hasRuntime());
    EXPECT_EQ(deletions, 1);
}

}  // namespace

// The engine stand-in's sprite batch node: the atlas indexes and quads that
// batch operations leave, the index queries, and null or out-of-range input.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "2d/Sprite.h"
#include "2d/SpriteBatchNode.h"
#include "base/AutoreleasePool.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

using namespace cocos2d;

namespace {

Texture2D* makeTexture(int wide, int high) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(wide) * high * 4, 200);
    auto* texture = new Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888, wide,
                          high, Size(static_cast<float>(wide), static_cast<float>(high)));
    return texture;
}

// A batch node of a 64 x 64 texture and sprites known by name, each showing
// its own one-pixel column of the texture so that its quad is its own.
class BatchScene {
public:
    explicit BatchScene(ssize_t capacity = SpriteBatchNode::DEFAULT_CAPACITY) : batch(make(capacity)) {}
    ~BatchScene() {
        if (batch) batch->release();
        texture->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    BatchScene(const BatchScene&) = delete;
    BatchScene& operator=(const BatchScene&) = delete;

    SpriteBatchNode* make(ssize_t capacity) {
        SpriteBatchNode* made = SpriteBatchNode::createWithTexture(texture, capacity);
        made->retain();
        return made;
    }

    Sprite* sprite(const std::string& name) {
        Sprite*& s = sprites[name];
        if (!s) {
            s = Sprite::createWithTexture(texture, Rect(static_cast<float>(sprites.size()), 0, 1, 8));
            s->setName(name);
        }
        return s;
    }
    // Adds `name` at `z` under `parent` (the batch node when empty).
    void add(const std::string& name, int z, const std::string& parent = "") {
        Node* to = parent.empty() ? static_cast<Node*>(batch) : sprite(parent);
        to->addChild(sprite(name), z);
    }

    // Each descendant as name@index, in descendant order, after a visit;
    // fails when an index, a quad or the quad count disagrees.
    std::string atlas() {
        batch->visit();
        std::ostringstream out;
        const Vector<Sprite*>& descendants = batch->getDescendants();
        TextureAtlas* textureAtlas = batch->getTextureAtlas();
        for (ssize_t i = 0; i < descendants.size(); ++i) {
            Sprite* s = descendants.at(i);
            out << (i ? " " : "") << s->getName() << "@" << s->getAtlasIndex();
            EXPECT_EQ(s->getBatchNode(), batch) << s->getName();
            if (s->getAtlasIndex() >= 0 && s->getAtlasIndex() < textureAtlas->getTotalQuads()) {
                EXPECT_EQ(textureAtlas->getQuads()[s->getAtlasIndex()], s->getQuad()) << "quad of " << s->getName();
            }
        }
        EXPECT_EQ(textureAtlas->getTotalQuads(), descendants.size());
        return out.str();
    }

    Texture2D* texture = makeTexture(64, 64);
    SpriteBatchNode* batch;
    std::map<std::string, Sprite*> sprites;
};

class BatchTest : public ::testing::Test {
protected:
    BatchScene t;
};

// Runs batch operations written as words, each naming sprites by name:
//   a:0      add a at z-order 0 to the batch node; n:-1@p adds it to sprite p
//   a^5      reorder a to z-order 5 through its parent; a=5 sets its z-order
//   -a       remove a from its parent;  #1  the batch node's child at index 1
//   %a       remove all of a's children
//   ~a       removeSpriteFromAtlas;  &a  appendChild;  *  remove all children
//   !a:1     addSpriteWithoutQuad at 1;  >a:1  insertQuadFromSprite at 1
//   .        visit (sort the atlas)
void run(BatchScene& t, const std::string& ops) {
    std::istringstream words(ops);
    for (std::string word; words >> word;) {
        char op = word[0];
        std::string rest = word.substr(1);
        std::size_t colon = word.find(':'), at = word.find('@');
        auto number = [&](std::size_t from) { return std::stoi(word.substr(from + 1)); };
        if (op == '.') {
            t.atlas();
        } else if (op == '*') {
            t.batch->removeAllChildrenWithCleanup(true);
        } else if (op == '%') {
            t.sprite(rest)->removeAllChildrenWithCleanup(true);
        } else if (op == '#') {
            t.batch->removeChildAtIndex(std::stoi(rest), true);
        } else if (op == '-') {
            t.sprite(rest)->getParent()->removeChild(t.sprite(rest));
        } else if (op == '~') {
            t.batch->removeSpriteFromAtlas(t.sprite(rest));
        } else if (op == '&') {
            t.batch->appendChild(t.sprite(rest));
        } else if (op == '!') {
            t.batch->addSpriteWithoutQuad(t.sprite(word.substr(1, colon - 1)), number(colon), 0);
        } else if (op == '>') {
            t.batch->insertQuadFromSprite(t.sprite(word.substr(1, colon - 1)), number(colon));
        } else if (std::size_t caret = word.find('^'); caret != std::string::npos) {
            Sprite* s = t.sprite(word.substr(0, caret));
            s->getParent()->reorderChild(s, number(caret));
        } else if (std::size_t equals = word.find('='); equals != std::string::npos) {
            t.sprite(word.substr(0, equals))->setLocalZOrder(number(equals));
        } else {
            int z = std::stoi(word.substr(colon + 1, at == std::string::npos ? std::string::npos : at - colon - 1));
            t.add(word.substr(0, colon), z, at == std::string::npos ? "" : word.substr(at + 1));
        }
    }
}

}  // namespace

TEST(SpriteBatchNodeTest, OperationsLeaveTheAtlasInDrawingOrder) {
    struct Case {
        const char* name;
        const char* ops;
        const char* atlas;
    };
    const Case cases[] = {
        {"children by z-order", "a:0 b:-1 c:1", "b@0 a@1 c@2"},
        {"equal z-orders by arrival", "a:0 b:0 c:0", "a@0 b@1 c@2"},
        {"sprite children around their parent", "p:0 n:-1@p q:1@p r:0", "n@0 p@1 q@2 r@3"},
        {"a child added to a placed sprite", "a:0 b:1 . c:-1@b", "a@0 c@1 b@2"},
        {"a deeper child", "a:0 b:1@a . c:-1@b d:2", "a@0 c@1 b@2 d@3"},
        {"reorder moves the quad", "a:0 b:1 c:2 . a^5", "b@0 c@1 a@2"},
        {"reorder under a sprite", "p:0 n:-1@p q:1@p . q^-2", "q@0 n@1 p@2"},
        {"a z-order set on a child", "a:0 b:1 . b=-1", "b@0 a@1"},
        {"reordering a parent moves its sprites", "p:0 n:-1@p r:1 . p^2", "r@0 n@1 p@2"},
        {"removal closes the gap", "a:0 b:1 c:2 . -b", "a@0 c@1"},
        {"a removed sprite takes its sprites along", "p:0 n:-1@p q:1@p r:1 . -p", "r@0"},
        {"the sprites after a removed subtree move down", "a:0 p:1 n:-1@p q:2@p m:1@q r:3 . -p", "a@0 r@1"},
        {"a sprite's children leave together", "a:0 p:1 n:-1@p q:2@p m:1@q r:3 . %p", "a@0 p@1 r@2"},
        {"a sprite removed from its parent sprite", "p:0 n:-1@p q:1@p . -n", "p@0 q@1"},
        {"removal before a sort", "a:1 b:0 -a", "b@0"},
        {"removeChildAtIndex takes the child at that index", "a:0 b:1 c:2 . #1", "a@0 c@1"},
        {"removeChildAtIndex out of range", "a:0 b:1 . #-1 #2 #1000", "a@0 b@1"},
        {"removeSpriteFromAtlas keeps the child, not its quad", "a:0 b:1 . ~a", "b@0"},
        {"removing every child empties the atlas", "a:0 b:1@a &x *", ""},
        {"an appended sprite keeps its place", "a:1 &x b:0", "b@0 x@1 a@2"},
        {"appending a sprite twice", "&x &x", "x@0"},
        {"a quad placed by its caller", "a:0 b:1 . !c:1 >c:1", "a@0 c@1 b@2"},
        {"places out of range", "a:0 . !c:-1 !c:2 >d:2 >d:-1", "a@0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.ops);
        BatchScene scene;
        run(scene, c.ops);
        EXPECT_EQ(scene.atlas(), c.atlas);
    }
}

// Null sprites and sprites that do not belong change nothing.
TEST_F(BatchTest, RefusedSprites) {
    t.add("a", 0);
    t.batch->appendChild(nullptr);
    t.batch->removeSpriteFromAtlas(nullptr);
    t.batch->insertQuadFromSprite(nullptr, 0);
    EXPECT_EQ(t.batch->addSpriteWithoutQuad(nullptr, 0, 0), t.batch);
    t.batch->addChild(nullptr, 0);

    // Another texture, or no sprite at all.
    Texture2D* other = makeTexture(4, 4);
    Sprite* foreign = Sprite::createWithTexture(other);
    other->release();
    t.batch->addChild(foreign, 0);
    t.sprite("a")->addChild(foreign, 0);
    t.batch->addChild(Node::create(), 0);
    t.sprite("a")->addChild(Node::create(), 0);
    EXPECT_EQ(t.sprite("a")->getChildrenCount(), 0);
    EXPECT_EQ(foreign->getParent(), nullptr);

    // A sprite of another batch node.
    SpriteBatchNode* second = SpriteBatchNode::createWithTexture(t.texture);
    second->addChild(t.sprite("x"));
    t.batch->addChild(t.sprite("x"));
    t.batch->appendChild(t.sprite("x"));
    t.batch->insertQuadFromSprite(t.sprite("x"), 0);
    EXPECT_EQ(t.sprite("x")->getBatchNode(), second);
    EXPECT_EQ(t.batch->getChildrenCount(), 1);
    EXPECT_EQ(t.atlas(), "a@0");
}

TEST_F(BatchTest, TheAtlasGrowsAsSpritesCome) {
    t.batch->release();
    t.batch = t.make(2);
    for (int i = 0; i < 40; ++i) t.add("s" + std::to_string(i), 40 - i);
    PoolManager::getInstance()->getCurrentPool()->clear();
    std::string expected;
    for (int i = 39; i >= 0; --i) expected += "s" + std::to_string(i) + "@" + std::to_string(39 - i) + (i ? " " : "");
    EXPECT_EQ(t.atlas(), expected);
    EXPECT_GE(t.batch->getTextureAtlas()->getCapacity(), 40);

    EXPECT_EQ(SpriteBatchNode::createWithTexture(t.texture, -1), nullptr);
    EXPECT_EQ(SpriteBatchNode::createWithTexture(t.texture, TextureAtlas::kMaxCapacity + 1), nullptr);
    EXPECT_EQ(SpriteBatchNode::create("no such file.png"), nullptr);
    SpriteBatchNode* byDefault = SpriteBatchNode::createWithTexture(t.texture);
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->getTextureAtlas()->getCapacity(), SpriteBatchNode::DEFAULT_CAPACITY);
    // Once it holds sprites it is not initialised again.
    EXPECT_FALSE(t.batch->initWithTexture(t.texture));
}

// The tree a1 a a2 b1 b c in drawing order: a (-1) holds a1 (-2) and a2 (3),
// b (0) holds b1 (-1), and c (2) is alone.
TEST_F(BatchTest, IndexQueries) {
    t.add("a", -1);
    t.add("a1", -2, "a");
    t.add("a2", 3, "a");
    t.add("b", 0);
    t.add("b1", -1, "b");
    t.add("c", 2);
    ASSERT_EQ(t.atlas(), "a1@0 a@1 a2@2 b1@3 b@4 c@5");
    SpriteBatchNode* batch = t.batch;

    struct Extent {
        const char* sprite;
        ssize_t lowest, highest;
    };
    for (const Extent& e : {Extent{"a", 0, 2}, Extent{"a1", 0, 0}, Extent{"b", 3, 4}, Extent{"c", 5, 5}}) {
        SCOPED_TRACE(e.sprite);
        EXPECT_EQ(batch->lowestAtlasIndexInChild(t.sprite(e.sprite)), e.lowest);
        EXPECT_EQ(batch->highestAtlasIndexInChild(t.sprite(e.sprite)), e.highest);
    }

    // Where a new sprite's quad goes, given its parent and z-order; its
    // parent is set without making it a child.
    struct Place {
        const char* parent;
        int z;
        ssize_t index;
    };
    const Place places[] = {
        {"", -5, 0},  {"", -1, 3},  {"", 0, 5},   {"", 1, 5},  {"", 3, 6},  // among the batch node's children
        {"a", -3, 0}, {"a", -1, 1}, {"a", 0, 2},  {"a", 5, 3},              // around a and its two children
        {"b", -2, 3}, {"b", 0, 5},  {"c", -1, 5}, {"c", 1, 6},              // before and after a parent
    };
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.parent) + " " + std::to_string(p.z));
        Sprite* probe = Sprite::createWithTexture(t.texture);
        probe->setParent(*p.parent ? static_cast<Node*>(t.sprite(p.parent)) : batch);
        EXPECT_EQ(batch->atlasIndexForChild(probe, p.z), p.index);
        probe->setParent(nullptr);
    }
    // A child asked about its own z-order answers where it stands.
    EXPECT_EQ(batch->atlasIndexForChild(t.sprite("a2"), 3), 2);
    EXPECT_EQ(batch->atlasIndexForChild(t.sprite("c"), 2), 5);

    Sprite* loose = Sprite::createWithTexture(t.texture);
    Node::create()->addChild(loose);
    for (Sprite* s : {static_cast<Sprite*>(nullptr), Sprite::createWithTexture(t.texture), loose})
        EXPECT_EQ(batch->atlasIndexForChild(s, 0), Sprite::INDEX_NOT_INITIALIZED);
    EXPECT_EQ(batch->lowestAtlasIndexInChild(nullptr), Sprite::INDEX_NOT_INITIALIZED);
    EXPECT_EQ(batch->highestAtlasIndexInChild(nullptr), Sprite::INDEX_NOT_INITIALIZED);

    // Renumbering a subtree moves no quad; out of range it changes nothing.
    EXPECT_EQ(batch->rebuildIndexInOrder(t.sprite("b"), 0), 2);
    EXPECT_EQ(t.sprite("b1")->getAtlasIndex(), 0);
    EXPECT_EQ(t.sprite("b")->getAtlasIndex(), 1);
    EXPECT_EQ(batch->rebuildIndexInOrder(t.sprite("b"), 3), 5);
    for (ssize_t bad : {-1, 7, 1000}) EXPECT_EQ(batch->rebuildIndexInOrder(t.sprite("a"), bad), bad);
    EXPECT_EQ(batch->rebuildIndexInOrder(nullptr, 2), 2);
    EXPECT_EQ(batch->rebuildIndexInOrder(loose, 2), 2);
    EXPECT_EQ(t.atlas(), "a1@0 a@1 a2@2 b1@3 b@4 c@5");
}

TEST_F(BatchTest, QuadsFollowTheSpritesInTheBatchNodesSpace) {
    t.add("a", 0);
    t.add("b", 0, "a");
    Sprite* a = t.sprite("a");
    Sprite* b = t.sprite("b");
    a->setPosition(Vec2(100, 50));
    b->setPosition(Vec2(10, 0));
    t.batch->setPosition(Vec2(1000, 1000));  // the batch node's own place is not in the quads
    t.atlas();
    // a: 1 x 8 around its anchor (the centre) at (100, 50); b's box starts at
    // a's origin plus b's position, less b's own half size.
    EXPECT_EQ(a->getQuad().bl.vertices, Vec3(99.5f, 46, 0));
    EXPECT_EQ(a->getQuad().tr.vertices, Vec3(100.5f, 54, 0));
    EXPECT_EQ(b->getQuad().bl.vertices, Vec3(99.5f + 10 - 0.5f, 46 - 4, 0));
    EXPECT_FALSE(a->isDirty());

    // Moving the parent marks both; hiding empties the quads but keeps the
    // places.
    a->setPosition(Vec2(0, 0));
    EXPECT_TRUE(a->isDirty());
    EXPECT_TRUE(b->isDirty());
    a->setVisible(false);
    EXPECT_EQ(t.atlas(), "a@0 b@1");
    EXPECT_EQ(a->getQuad().tr.vertices, Vec3());
    EXPECT_EQ(b->getQuad().tr.vertices, Vec3());
    a->setVisible(true);
    t.atlas();
    EXPECT_EQ(b->getQuad().bl.vertices, Vec3(-0.5f + 10 - 0.5f, -4 - 4, 0));

    // Colour and opacity reach the atlas at once.
    a->setOpacity(0);
    EXPECT_FALSE(a->isOpacityModifyRGB());
    EXPECT_EQ(t.batch->getTextureAtlas()->getQuads()[0].tl.colors, Color4B(255, 255, 255, 0));
}

// A chain of sprites as deep as scripts can make one is added, placed,
// queried, moved and taken out again within a bounded native stack.
TEST_F(BatchTest, ADeepChainOfSprites) {
    const int depth = 100000;
    std::vector<Sprite*> chain;
    Node* parent = t.batch;
    for (int i = 0; i < depth; ++i) {
        Sprite* s = Sprite::createWithTexture(t.texture, Rect(0, 0, 1, 1));
        // Every third sprite is drawn before its parent.
        parent->addChild(s, i % 3 == 1 ? -1 : 1);
        chain.push_back(s);
        parent = s;
    }
    t.add("last", 1);
    t.batch->visit();
    ASSERT_EQ(t.batch->getDescendants().size(), depth + 1);
    EXPECT_EQ(t.batch->lowestAtlasIndexInChild(chain[0]), 0);
    EXPECT_EQ(t.batch->highestAtlasIndexInChild(chain[0]), depth - 1);
    EXPECT_EQ(t.batch->rebuildIndexInOrder(chain[0], 0), depth);
    chain[0]->setPosition(Vec2(3, 3));
    t.batch->visit();
    EXPECT_FALSE(chain.back()->isDirty());
    EXPECT_EQ(chain.back()->getQuad().bl.vertices.x, 3 - 0.5f * depth);

    chain[0]->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(t.sprite("last")->getAtlasIndex(), 1);
    t.batch->removeChild(chain[0]);
    EXPECT_EQ(t.atlas(), "last@0");
}

TEST_F(BatchTest, SpritesAndBatchNodesOutliveEachOther) {
    // A sprite outliving its batch node no longer points at it.
    t.add("a", 0);
    t.add("b", 0, "a");
    Sprite* a = t.sprite("a");
    a->retain();
    t.batch->release();
    t.batch = nullptr;
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(a->getBatchNode(), nullptr);
    EXPECT_EQ(a->getTextureAtlas(), nullptr);
    EXPECT_EQ(a->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    a->setPosition(Vec2(3, 3));
    a->release();

    // A sprite pointed at a batch node by hand, then freed, leaves it sound.
    t.batch = t.make(4);
    auto* loose = new Sprite();
    loose->initWithTexture(t.texture);
    loose->setBatchNode(t.batch);
    EXPECT_EQ(loose->getTextureAtlas(), t.batch->getTextureAtlas());
    loose->release();
    t.add("c", 0);
    EXPECT_EQ(t.atlas(), "c@0");

    // A sprite pointed at another batch node by hand takes no index there,
    // so it overwrites no quad of that node's own sprites.
    SpriteBatchNode* other = t.make(4);
    Sprite* own = Sprite::createWithTexture(t.texture, Rect(9, 0, 1, 8));
    other->addChild(own);
    other->visit();
    Sprite* c = t.sprite("c");
    c->setBatchNode(other);
    EXPECT_EQ(c->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    c->setPosition(Vec2(7, 7));
    t.batch->visit();
    EXPECT_EQ(other->getTextureAtlas()->getQuads()[0], own->getQuad());
    other->release();
}

// A null atlas, texture or batch node is "none": later operations keep the
// children and indexes and touch no quads.
TEST_F(BatchTest, NullAtlasTextureAndBatchNode) {
    SpriteBatchNode* batch = t.batch;
    t.add("a", 0);
    t.add("b", 1);
    batch->setTextureAtlas(nullptr);
    EXPECT_EQ(t.sprite("a")->getTextureAtlas(), nullptr);
    EXPECT_EQ(batch->getTexture(), nullptr);
    batch->setTexture(t.texture);
    batch->increaseAtlasCapacity();
    t.sprite("a")->setPosition(Vec2(5, 5));
    t.sprite("a")->setOpacity(10);
    batch->reorderChild(t.sprite("a"), 4);
    batch->visit();
    EXPECT_EQ(t.sprite("b")->getAtlasIndex(), 0);
    EXPECT_EQ(t.sprite("a")->getAtlasIndex(), 1);
    batch->removeChild(t.sprite("b"));
    EXPECT_EQ(t.sprite("a")->getAtlasIndex(), 0);
    batch->insertQuadFromSprite(t.sprite("z"), 0);
    EXPECT_EQ(t.sprite("z")->getBatchNode(), nullptr);
    batch->removeAllChildren();
    EXPECT_TRUE(batch->getDescendants().empty());

    // A sprite whose own atlas is cleared writes nowhere.
    SpriteBatchNode* other = t.make(4);
    other->addChild(t.sprite("c"));
    t.sprite("c")->setTextureAtlas(nullptr);
    V3F_C4B_T2F_Quad before = other->getTextureAtlas()->getQuads()[0];
    t.sprite("c")->setPosition(Vec2(1, 1));
    t.sprite("c")->setOpacity(3);
    other->visit();
    EXPECT_EQ(other->getTextureAtlas()->getQuads()[0], before);
    other->release();

    // A batch node of no texture takes sprites of none.
    SpriteBatchNode* bare = SpriteBatchNode::createWithTexture(nullptr);
    ASSERT_NE(bare, nullptr);
    bare->addChild(Sprite::create());
    EXPECT_EQ(bare->getDescendants().size(), 1);
    EXPECT_EQ(bare->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(BatchTest, AtlasIndexesSetFromOutsideAreRangeChecked) {
    t.add("a", 0);
    t.add("b", 1);
    t.atlas();
    Sprite* b = t.sprite("b");
    for (ssize_t bad : {-2, 2, 1000}) {
        b->setAtlasIndex(bad);
        EXPECT_EQ(b->getAtlasIndex(), 1) << bad;
    }
    b->setAtlasIndex(0);
    EXPECT_EQ(b->getAtlasIndex(), 0);
    b->setAtlasIndex(Sprite::INDEX_NOT_INITIALIZED);
    EXPECT_EQ(b->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    // A sprite outside any atlas takes no index.
    Sprite* loose = Sprite::createWithTexture(t.texture);
    loose->setAtlasIndex(0);
    EXPECT_EQ(loose->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
}

TEST(TextureAtlasTest, IndexesAndCountsOutsideTheQuadsChangeNothing) {
    auto* atlas = new TextureAtlas();
    ASSERT_TRUE(atlas->initWithTexture(nullptr, 3));
    auto quad = [](float x) {
        V3F_C4B_T2F_Quad q;
        q.bl.vertices.x = x;
        return q;
    };
    auto xs = [&] {
        std::string out;
        for (ssize_t i = 0; i < atlas->getTotalQuads(); ++i)
            out += std::to_string(static_cast<int>(atlas->getQuads()[i].bl.vertices.x));
        return out;
    };
    EXPECT_TRUE(atlas->insertQuad(quad(1), 0));
    EXPECT_TRUE(atlas->insertQuad(quad(3), 1));
    EXPECT_TRUE(atlas->insertQuad(quad(2), 1));
    EXPECT_EQ(xs(), "123");
    EXPECT_FALSE(atlas->insertQuad(quad(4), 3)) << "full";
    EXPECT_FALSE(atlas->updateQuad(quad(9), 3));
    EXPECT_FALSE(atlas->updateQuad(quad(9), -1));
    EXPECT_FALSE(atlas->removeQuadAtIndex(3));
    EXPECT_FALSE(atlas->removeQuadsAtIndex(1, 3));
    EXPECT_FALSE(atlas->removeQuadsAtIndex(1, -1));
    EXPECT_FALSE(atlas->resizeCapacity(-1));
    EXPECT_FALSE(atlas->resizeCapacity(TextureAtlas::kMaxCapacity + 1));
    EXPECT_EQ(xs(), "123");
    EXPECT_EQ(atlas->removeQuadsAtIndexes({5, -1, 3}), 0);
    EXPECT_EQ(xs(), "123");
    EXPECT_EQ(atlas->removeQuadsAtIndexes({2, 0, 2, 7}), 2) << "a repeat and an index out of use are skipped";
    EXPECT_EQ(xs(), "2");
    EXPECT_EQ(atlas->getQuads()[1], V3F_C4B_T2F_Quad{}) << "a freed place is cleared";
    EXPECT_TRUE(atlas->insertQuad(quad(1), 0));
    EXPECT_TRUE(atlas->insertQuad(quad(3), 2));
    EXPECT_TRUE(atlas->removeQuadsAtIndex(0, 2));
    EXPECT_EQ(xs(), "3");
    EXPECT_TRUE(atlas->resizeCapacity(0));
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    EXPECT_FALSE(atlas->insertQuad(quad(1), 0));
    EXPECT_FALSE(atlas->initWithTexture(nullptr, -1));
    atlas->release();
}

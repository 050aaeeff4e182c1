// Property files read by name: of two properties of one name the first is
// the one read and set, iteration keeps the file's order, and a property
// added is found; getNamespace finds what a depth-first walk of the tree in
// file order finds first, for every namespace, id and name, with and without
// names and recursion.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/Properties.h"

using namespace cocos2d;

namespace {

class PropertiesLookupTest : public EngineTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillomar-properties-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    std::unique_ptr<Properties> read(const std::string& text) {
        std::ofstream(folder / "file.properties") << text;
        return Properties::read((folder / "file.properties").string());
    }
    static std::vector<Properties*> children(Properties* p) {
        std::vector<Properties*> found;
        p->rewind();
        while (Properties* child = p->getNextNamespace()) found.push_back(child);
        p->rewind();
        return found;
    }
    // The namespace a depth-first walk in file order meets first.
    static Properties* walkFor(Properties* p, const std::string& key, bool names, bool recurse) {
        for (Properties* child : children(p)) {
            if (child->getId() == key || (names && child->getNamespace() == key)) return child;
            if (recurse)
                if (Properties* found = walkFor(child, key, names, true)) return found;
        }
        return nullptr;
    }

    std::filesystem::path folder;
};

TEST_F(PropertiesLookupTest, TwinPropertiesReadAndSetTheFirstInFileOrder) {
    std::unique_ptr<Properties> root = read("a = 1\nb = 2\na = 3\n");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getString("a"), "1");
    EXPECT_TRUE(root->setString("a", "4"));
    EXPECT_TRUE(root->setString("c", "5")) << "added at the end";
    EXPECT_TRUE(root->exists("c"));
    EXPECT_STREQ(root->getString("c"), "5");
    EXPECT_FALSE(root->exists("d"));
    std::string order;
    root->rewind();
    while (const char* name = root->getNextProperty()) order += std::string(name) + "=" + root->getString() + " ";
    EXPECT_EQ(order, "a=4 b=2 a=3 c=5 ");
}

TEST_F(PropertiesLookupTest, NamespacesAreFoundAsADepthFirstWalkFindsThem) {
    // Ids and names repeat across levels and siblings; "" is the id of a
    // namespace without one.
    std::unique_ptr<Properties> root = read(
        "a x {\n"
        "  b y {\n"
        "    a y {\n"
        "    }\n"
        "    c {\n"
        "    }\n"
        "  }\n"
        "  c x {\n"
        "  }\n"
        "}\n"
        "b x {\n"
        "  a z {\n"
        "    x b {\n"
        "    }\n"
        "  }\n"
        "}\n"
        "y a {\n"
        "}\n"
        "c {\n"
        "  b {\n"
        "  }\n"
        "}\n");
    ASSERT_NE(root, nullptr);
    std::vector<Properties*> all{root.get()};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (Properties* child : children(all[i])) all.push_back(child);
    ASSERT_EQ(all.size(), 12u);
    int found = 0;
    for (Properties* p : all)
        for (const char* key : {"a", "b", "c", "x", "y", "z", "", "none"})
            for (bool names : {false, true})
                for (bool recurse : {false, true}) {
                    Properties* expected = walkFor(p, key, names, recurse);
                    found += expected != nullptr;
                    EXPECT_EQ(p->getNamespace(key, names, recurse), expected)
                        << "in \"" << p->getNamespace() << " " << p->getId() << "\", key \"" << key
                        << "\", names " << names << ", recurse " << recurse;
                }
    EXPECT_GT(found, 50) << "most questions have an answer";
    EXPECT_EQ(root->getNamespace(nullptr), nullptr);
}

}  // namespace

// Plist documents read into engine values and written back.
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "game_fixture.h"
#include "platform/FileUtils.h"
#include "platform/Plist.h"
#include "platform/SAXParser.h"

using cocos2d::FileUtils;
using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueMapIntKey;
using cocos2d::ValueVector;
namespace plist = cocos2d::plist;

namespace {

// The document is parsed from memory, without a file. A refused document comes back as a null
// Value, which RefusedDocuments checks.
Value read(const std::string& xml) { return plist::read(xml.data(), xml.size()); }

// The body goes in unescaped, so a case can hold broken or misplaced markup as well as a proper
// value.
std::string inPlist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// An integer element that fits an int is expected as an int, down to INT_MIN. 4294967296 does not
// fit and becomes a double, as does 2.5. Text that is not wholly a number gives 0 without refusing
// the document, so "1,5" is 0.0 and not 1. Dates and data stay strings: the date is trimmed, and
// the data loses its white space but is not decoded from base64.
TEST(PlistRead, Values) {
    const struct {
        std::string body;
        Value value;
    } cases[] = {
        {"<dict><key>a</key><string>x</string><key>b</key><integer>1</integer></dict>",
         Value(ValueMap{{"a", Value("x")}, {"b", Value(1)}})},
        {"<array><true/><false/><real>1.5</real><string/></array>",
         Value(ValueVector{Value(true), Value(false), Value(1.5), Value("")})},
        {"<dict/>", Value(ValueMap())},
        {"<array></array>", Value(ValueVector())},
        {"<dict><key>k</key><array><dict><key>n</key><dict/></dict></array></dict>",
         Value(ValueMap{{"k", Value(ValueVector{Value(ValueMap{{"n", Value(ValueMap())}})})}})},
        // Numbers: white space around them, a sign, 64-bit and real spellings.
        {"<integer>\n 42 \n</integer>", Value(42)},
        {"<integer>+5</integer>", Value(5)},
        {"<integer>-2147483648</integer>", Value(INT_MIN)},
        {"<integer>4294967296</integer>", Value(4294967296.0)},
        {"<integer>99999999999999999999</integer>", Value(1e20)},
        {"<integer>2.5</integer>", Value(2.5)},
        {"<integer>abc</integer>", Value(0)},
        {"<integer/>", Value(0)},
        {"<real>-1.5e3</real>", Value(-1500.0)},
        {"<real>1,5</real>", Value(0.0)},
        // Text: entities decoded, line breaks kept, pieces joined.
        {"<string>a &lt;b&gt; &amp; \"c\"\nd&#13;</string>", Value("a <b> & \"c\"\nd\r")},
        {"<string><![CDATA[<x>]]>y</string>", Value("<x>y")},
        {"<date> 2020-01-01T00:00:00Z </date>", Value("2020-01-01T00:00:00Z")},
        {"<data>\n  AAEC\n  AwQ=\n</data>", Value("AAECAwQ=")},
        // A later entry of a key replaces the earlier one.
        {"<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>", Value(ValueMap{{"a", Value(2)}})},
    };
    for (const auto& c : cases) {
        Value v = read(inPlist(c.body));
        EXPECT_EQ(v, c.value) << c.body << " gave " << v.getDescription();
    }
    // Without the plist element, the root element is the value.
    EXPECT_EQ(read("<array><integer>1</integer></array>"), Value(ValueVector{Value(1)}));
}

// One misplaced element voids the whole document: the result is null, not a container holding the
// entries read so far.
TEST(PlistRead, RefusedDocuments) {
    const std::string cases[] = {
        inPlist("<dict><integer>1</integer></dict>"),                  // a value without its key
        inPlist("<dict><key>a</key></dict>"),                          // a key without its value
        inPlist("<dict><key>a</key><key>b</key><true/></dict>"),       // two keys in a row
        inPlist("<array><key>a</key></array>"),                        // a key outside a dict
        inPlist("<array><unknown/></array>"),                          // no plist element of that name
        inPlist("<string>a<b/></string>"),                             // markup in a value
        inPlist("<true/><false/>"),                                    // two values
        inPlist("<array><plist/></array>"),                            // a plist inside
        inPlist("<dict><key>a</key><string>x</string>"),               // not well-formed
        "",
    };
    for (const std::string& xml : cases) EXPECT_TRUE(read(xml).isNull()) << xml;
    // A plist element with nothing in it is well-formed, yet it has no value to give, so it reads
    // as null too.
    EXPECT_TRUE(read(inPlist("")).isNull());
}

// One value of every kind the reader gives, strings holding markup and what
// XML would otherwise change (carriage returns, leading blanks).
ValueMap everyKind() {
    // The doubles test the digits that are written: 1.0 / 3 needs 17 significant digits to come
    // back bit for bit, and -5e-324 is the negative double nearest to zero, so a shorter or
    // fixed-point spelling would lose them. The markup string holds "]]>", which XML does not
    // allow as plain text.
    return ValueMap{
        {"int", Value(-7)},
        {"big", Value(1e300)},
        {"tiny", Value(-5e-324)},
        {"third", Value(1.0 / 3)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"markup", Value("<a href=\"x\">&amp;</a> ]]> <!-- -->")},
        {"lines", Value("  one\r\ntwo\rthree\n\tfour  ")},
        {"unicode", Value("caf\xC3\xA9 \xF0\x9F\x98\x80")},
        {"", Value("empty key")},
        {"<key> & \"quoted\"", Value(ValueVector{Value(1), Value("two"), Value(ValueMap{{"deep", Value(ValueVector{})}})})},
        {"empty", Value(ValueMap())},
    };
}

// Writes take the full path from path(), while reads pass the bare name, so each round trip also
// needs FileUtils to find the name in the game folder.
class PlistFiles : public ::testing::Test {
protected:
    FileUtils* files() const { return FileUtils::getInstance(); }
    std::string path(const std::string& name) const { return game.path(name).string(); }
    GameFolder game;
};

TEST_F(PlistFiles, WriteThenReadGivesTheSameValues) {
    const ValueMap map = everyKind();
    ASSERT_TRUE(files()->writeValueMapToFile(map, path("map.plist")));
    EXPECT_EQ(files()->getValueMapFromFile("map.plist"), map);
    ASSERT_TRUE(files()->writeToFile(map, path("same.plist")));
    // Texts are compared here, not values: both writing calls must produce the same bytes for the
    // same map.
    EXPECT_EQ(files()->getStringFromFile("same.plist"), files()->getStringFromFile("map.plist"));

    const ValueVector vector{Value(map), Value(ValueVector{Value(0.5), Value("x")}), Value(3)};
    ASSERT_TRUE(files()->writeValueVectorToFile(vector, path("vector.plist")));
    EXPECT_EQ(files()->getValueVectorFromFile("vector.plist"), vector);

    // Each root is only what it is.
    EXPECT_TRUE(files()->getValueVectorFromFile("map.plist").empty());
    // Asking for the wrong kind of root gives an empty container, so a caller cannot tell it from
    // a file whose root is empty.
    EXPECT_TRUE(files()->getValueMapFromFile("vector.plist").empty());
}

TEST_F(PlistFiles, WrittenMarkupIsEscaped) {
    // Unescaped, this value would close its own string element and open a second one, turning one
    // entry into malformed structure.
    ASSERT_TRUE(files()->writeValueMapToFile(ValueMap{{"<k>", Value("</string><string>x")}}, path("m.plist")));
    const std::string text = files()->getStringFromFile("m.plist");
    EXPECT_NE(text.find("<key>&lt;k&gt;</key>"), std::string::npos) << text;
    EXPECT_NE(text.find("<string>&lt;/string&gt;&lt;string&gt;x</string>"), std::string::npos) << text;
    // With a start position of 0, rfind can match at index 0 and nowhere else, which makes this a
    // test of how the text begins.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
}

// The other kinds of values are written as the nearest plist value.
TEST_F(PlistFiles, OtherValueKindsAreWrittenAsTheirNearestPlistValue) {
    // 4000000000 is above INT_MAX, so it is expected back as a double. The float has to be written
    // with a float's own digits: widened to double first, 0.1f would be spelled 0.10000000149 and
    // would not equal 0.1.
    const ValueMap written{
        {"byte", Value(static_cast<unsigned char>(200))},
        {"unsigned", Value(4000000000u)},
        {"float", Value(0.1f)},
        {"nothing", Value()},
        {"intKeys", Value(ValueMapIntKey{{3, Value("c")}, {-1, Value(true)}})},
        {"nan", Value(std::numeric_limits<double>::quiet_NaN())},
        {"inf", Value(-std::numeric_limits<double>::infinity())},
    };
    ASSERT_TRUE(files()->writeValueMapToFile(written, path("m.plist")));
    ValueMap read = files()->getValueMapFromFile("m.plist");
    EXPECT_EQ(read["byte"], Value(200));
    EXPECT_EQ(read["unsigned"], Value(4000000000.0));
    EXPECT_EQ(read["float"], Value(0.1));
    // A null value has no plist form, so its entry is left out. The check uses count because
    // operator[] would insert the missing key.
    EXPECT_EQ(read.count("nothing"), 0u);
    // Plist keys are text, so integer keys come back as their decimal spelling in an ordinary map.
    EXPECT_EQ(read["intKeys"], Value(ValueMap{{"3", Value("c")}, {"-1", Value(true)}}));
    // NaN compares unequal to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(read["nan"].asDouble()));
    EXPECT_EQ(read["inf"], Value(-std::numeric_limits<double>::infinity()));
}

TEST_F(PlistFiles, ValuesXmlCannotCarryWriteNothing) {
    ValueMap tooDeep;
    {
        Value deep;
        // Each round wraps the last value in one more array. After kMaxDepth rounds the arrays
        // alone use up the depth the parser accepts, before the plist and dict elements around
        // them are counted.
        for (std::size_t i = 0; i < cocos2d::SAXParser::kMaxDepth; ++i) deep = Value(ValueVector{std::move(deep)});
        tooDeep["deep"] = std::move(deep);
    }
    // XML 1.0 has no way to write the control characters 7 and 1, not even as character
    // references. The byte C3 starts a two-byte UTF-8 sequence that is cut off here.
    const ValueMap cases[] = {
        {{"s", Value("bell \x07")}},
        {{"s", Value("cut \xC3")}},
        {{"bad \x01 key", Value(1)}},
        tooDeep,
    };
    // The file has known content before the refused writes. Finding it unchanged at the end shows
    // that a failed write neither truncates nor replaces an existing file.
    ASSERT_TRUE(files()->writeStringToFile("before", path("m.plist")));
    for (const ValueMap& map : cases) {
        EXPECT_FALSE(files()->writeValueMapToFile(map, path("m.plist")));
        // The same map inside a vector must be refused as well, so the check has to reach nested
        // values and not just the root's own entries.
        EXPECT_FALSE(files()->writeValueVectorToFile({Value(map)}, path("m.plist")));
    }
    EXPECT_EQ(files()->getStringFromFile("m.plist"), "before");

    // The deepest that is written is read back.
    Value deepest{ValueVector()};  // plist, then kMaxDepth - 1 arrays
    // Counting starts from one empty array, so with a limit of 5 there would be 3 rounds, 4
    // arrays, and the plist element as the fifth level.
    for (std::size_t i = 0; i < cocos2d::SAXParser::kMaxDepth - 2; ++i) deepest = Value(ValueVector{std::move(deepest)});
    std::string text;
    ASSERT_TRUE(plist::write(deepest, &text));
    EXPECT_EQ(plist::read(text.data(), text.size()), deepest);
}

}  // namespace

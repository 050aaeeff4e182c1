// The engine's XML parser and the plist delegator that turns its events into
// JSON text.
#include <js/GCAPI.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "cocos2d/plist_natives.h"
#include "platform/SAXParser.h"

using cocos2d::SAXParser;

namespace {

// Writes the events it gets as one line: <name a=v>, </name>, and [text] for
// character data (adjacent runs merged, as their split is the parser's own
// business).
class Recorder : public cocos2d::SAXDelegator {
public:
    // Pending text is closed first, so it lands before the tag that ended it. The attributes
    // arrive as alternating names and values up to a null pointer, hence the step of two; the
    // array itself may also be null.
    void startElement(const char* name, const char** atts) override {
        closeText();
        events += '<';
        events += name;
        for (const char** a = atts; a && *a; a += 2) events += std::string(" ") + a[0] + "=" + a[1];
        events += '>';
    }
    void endElement(const char* name) override {
        closeText();
        events += std::string("</") + name + ">";
    }
    // The text comes with a length, so it is appended by length and not read up to a NUL. It stays
    // pending until a tag or finish() closes it, which is what joins adjacent runs.
    void textHandler(const char* text, std::size_t length) override { pending.append(text, length); }
    // Closes text that no tag has followed. The events are not cleared, so a recorder used for
    // another document carries on after the first one's events.
    std::string finish() {
        closeText();
        return events;
    }

private:
    // With nothing pending it writes nothing, so an empty element gives "<a></a>" without a pair
    // of brackets.
    void closeText() {
        if (!pending.empty()) events += "[" + pending + "]";
        pending.clear();
    }
    std::string events, pending;
};

// The events are filled in whether or not parsing succeeded, so a test can look at what was sent
// before an error.
struct ParseResult {
    bool ok;
    std::string events;
};

// Uses a new parser and recorder for each document, so no case depends on the one before. The
// parser works through a pointer to the recorder, which therefore has to live until parsing is
// over.
ParseResult parseXml(const std::string& xml) {
    Recorder recorder;
    SAXParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&recorder);
    bool ok = parser.parse(xml.data(), xml.size());
    return {ok, recorder.finish()};
}

// Builds the given number of elements, each inside the last: nested("a", 2) is "<a><a></a></a>".
std::string nested(const std::string& element, std::size_t depth) {
    std::string xml;
    for (std::size_t i = 0; i < depth; ++i) xml += "<" + element + ">";
    for (std::size_t i = 0; i < depth; ++i) xml += "</" + element + ">";
    return xml;
}

TEST(SAXParser, WellFormedDocuments) {
    // Three rows need a closer look. In the attribute row the line break and the tab each become
    // one space, while the break written as a character reference survives. In the CDATA row the
    // first two of four brackets are text and the others end the section. In the DOCTYPE row a
    // "]>" inside quotes or a comment must not end the declarations.
    const struct {
        std::string xml, events;
    } cases[] = {
        {"<a/>", "<a></a>"},
        {"<a></a>", "<a></a>"},
        {"<a><b>1</b> <c/></a>", "<a><b>[1]</b>[ ]<c></c></a>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><x>1</x></plist>\n",
         "<plist version=1.0><x>[1]</x></plist>"},
        {"<a  b = 'x&amp;y'  c=\"1\r\n2\t3\" d='&#10;'/>", "<a b=x&y c=1 2 3 d=\n></a>"},
        {"<a>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#x20AC;&#128512;</a>", "<a>[<>&\"'AB\xE2\x82\xAC\xF0\x9F\x98\x80]</a>"},
        {"<a>x<![CDATA[<y>&amp;]]]]>z</a>", "<a>[x<y>&amp;]]z]</a>"},
        {"<!-- before --><a>x<!-- - -->y<!---->z</a><!-- after -->", "<a>[xyz]</a>"},
        {"<a><?pi some data?>t</a><?after?>", "<a>[t]</a>"},
        {"<a>1\r\n2\r3\n4</a>", "<a>[1\n2\n3\n4]</a>"},
        {"<!DOCTYPE a [ <!ELEMENT a (#PCDATA)> <!-- ] > ' --> <!ATTLIST a b CDATA \"]>\"> ]><a/>", "<a></a>"},
        {"\xEF\xBB\xBF<a/>", "<a></a>"},
        {"  \n<a>\xC3\xA9</a>\n  ", "<a>[\xC3\xA9]</a>"},
        {"<\xC3\xA9t\xC3\xA9 x:y-z.1='v'/>", "<\xC3\xA9t\xC3\xA9 x:y-z.1=v></\xC3\xA9t\xC3\xA9>"},
        {"<a></a >", "<a></a>"},
    };
    for (const auto& c : cases) {
        ParseResult r = parseXml(c.xml);
        EXPECT_TRUE(r.ok) << c.xml;
        EXPECT_EQ(r.events, c.events) << c.xml;
    }
}

TEST(SAXParser, MalformedDocumentsFail) {
    // The last entry gives its length, 3 + 1 + 4 = 8, because building the string from the bare
    // literal would stop at the NUL and leave only "<a>".
    const std::string cases[] = {
        "",
        "  \n",
        "text",
        "<a>",
        "<a",
        "</a>",
        "<a></b>",
        "<a><b></a></b>",
        "<a/><b/>",
        "<a/>x",
        "x<a/>",
        "&amp;<a/>",
        "<1a/>",
        "<a>&unknown;</a>",
        "<a>&amp</a>",
        "<a>&#;</a>",
        "<a>&#x;</a>",
        "<a>&#X41;</a>",
        "<a>&#12a;</a>",
        "<a>&#0;</a>",
        "<a>&#1;</a>",
        "<a>&#xD800;</a>",
        "<a>&#x110000;</a>",
        "<a>&#99999999999999999999;</a>",
        "<a>]]></a>",
        "<a b=1/>",
        "<a b/>",
        "<a b='1' b='2'/>",
        "<a b='1'c='2'/>",
        "<a b='<'/>",
        "<a b='1/>",
        "<a / >",
        "<!-- a -- b --><a/>",
        "<!--><a/>",
        "<a><!-- unterminated</a>",
        "<![CDATA[x]]><a/>",
        "<a><![CDATA[x</a>",
        "<a><?pi</a>",
        "<!DOCTYPE a><!DOCTYPE a><a/>",
        "<a/><!DOCTYPE a>",
        "<!DOCTYPE a [ <a/>",
        "<a><!ELEMENT a></a>",
        "<a>\xC3</a>",
        "<a>\xC0\xAF</a>",
        "<a>\xE0\x80\xAF</a>",
        "<a>\xED\xA0\x80</a>",
        "<a>\xF4\x90\x80\x80</a>",
        "<a>\xEF\xBF\xBF</a>",
        "<a>\x01</a>",
        std::string("<a>\0</a>", 8),
    };
    for (const std::string& xml : cases) EXPECT_FALSE(parseXml(xml).ok) << xml;
}

TEST(SAXParser, EventsBeforeAnErrorStaySent) {
    ParseResult r = parseXml("<a><b>1</b></c>");
    EXPECT_FALSE(r.ok);
    // The bad end tag itself sends nothing, while the events before it are not taken back. A
    // delegator must therefore be ready for a document that breaks off, and its caller has to look
    // at the result.
    EXPECT_EQ(r.events, "<a><b>[1]</b>");
}

TEST(SAXParser, NestingIsCapped) {
    // The two lines fix the limit from both sides: kMaxDepth elements open at once are accepted,
    // one more is refused.
    EXPECT_TRUE(parseXml(nested("a", SAXParser::kMaxDepth)).ok);
    EXPECT_FALSE(parseXml(nested("a", SAXParser::kMaxDepth + 1)).ok);
    // Far deeper than any stack could recurse: refused, not crashed.
    std::string hostile;
    for (int i = 0; i < 1000000; ++i) hostile += "<a>";
    EXPECT_FALSE(parseXml(hostile).ok);
}

TEST(SAXParser, InitAcceptsOnlyUtf8AndParseNeedsADelegator) {
    SAXParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    EXPECT_TRUE(parser.init("utf8"));
    EXPECT_FALSE(parser.init("ISO-8859-1"));
    EXPECT_FALSE(parser.init(nullptr));
    const char xml[] = "<a/>";
    // sizeof counts the literal's closing NUL, so one is taken off to pass the four characters.
    // The document is well formed, which leaves the delegator that was never set as the reason for
    // the refusal.
    EXPECT_FALSE(parser.parse(xml, sizeof xml - 1));
}

// Whatever a document declares, nothing outside its bytes is read; entities
// of its own DTD expand, within limits.
TEST(SAXParser, ReadsNothingOutsideTheDocument) {
    GameFolder game;
    game.write("secret.txt", "TOPSECRET");
    game.write("secret.dtd", "<!ENTITY x \"TOPSECRET\">");
    const std::string secret = "file://" + game.path("secret.txt").string();
    const std::string dtd = "file://" + game.path("secret.dtd").string();
    // An external entity is skipped and not treated as an error, so these documents parse but the
    // reference leaves no text. In the second row the inner brackets belong to the document and
    // the outer ones to the recorder. The last row's entity is internal, so it expands, markup
    // included.
    const struct {
        std::string xml;
        bool ok;
        std::string events;
    } cases[] = {
        {"<!DOCTYPE a [<!ENTITY x SYSTEM \"" + secret + "\">]><a>&x;</a>", true, "<a></a>"},
        {"<!DOCTYPE a [<!ENTITY x SYSTEM \"secret.txt\">]><a>[&x;]</a>", true, "<a>[[]]</a>"},
        {"<!DOCTYPE a SYSTEM \"" + dtd + "\"><a>&x;</a>", true, "<a></a>"},
        {"<!DOCTYPE a SYSTEM \"secret.dtd\"><a>&x;</a>", true, "<a></a>"},
        {"<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]><a>&x;</a>", true, "<a></a>"},
        {"<!DOCTYPE a [<!ENTITY e \"in <b>doc</b>\">]><a>&e;</a>", true, "<a>[in ]<b>[doc]</b></a>"},
    };
    for (const auto& c : cases) {
        ParseResult r = parseXml(c.xml);
        EXPECT_EQ(r.ok, c.ok) << c.xml;
        EXPECT_EQ(r.events, c.events) << c.xml;
    }

    // Ten levels of ten references: 10^10 characters from a few hundred bytes.
    std::string laughs = "<!DOCTYPE a [<!ENTITY e0 \"lollollollol\">";
    // Each entity refers ten times to the one before it, so e9 stands for 10^9 copies of e0.
    // Parsing has to stop at a limit on expansion, long before that much text is produced.
    for (int level = 1; level < 10; ++level) {
        laughs += "<!ENTITY e" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) laughs += "&e" + std::to_string(level - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><a>&e9;</a>";
    EXPECT_FALSE(parseXml(laughs).ok);
}

TEST(SAXParser, ParsesFiles) {
    GameFolder game;
    game.write("doc.xml", "<a>t</a>");
    game.write("bad.xml", "<a>t</b>");
    Recorder recorder;
    SAXParser parser;
    // Setting the delegator is the only preparation made here; init is not called before parsing.
    // The same parser then handles four inputs in a row, so it has to start afresh after a success
    // as well as after a failure.
    parser.setDelegator(&recorder);
    EXPECT_TRUE(parser.parse(game.path("doc.xml").string()));
    EXPECT_EQ(recorder.finish(), "<a>[t]</a>");
    EXPECT_FALSE(parser.parse(game.path("bad.xml").string()));
    EXPECT_FALSE(parser.parse(game.path("missing.xml").string()));
    // An empty path has to fail like a missing file.
    EXPECT_FALSE(parser.parse(std::string()));
}

// The line breaks around the body are there on purpose: the delegator sees them as text outside
// any value and must not let them into the JSON.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

TEST(PlistDelegator, WritesJson) {
    // Numbers are copied as written and not converted, so "-1.5e3" and "-0" keep their form; only
    // the white space around them is dropped, as with 42. Strings and keys get JSON escapes after
    // the XML ones are resolved.
    const struct {
        std::string body, json;
    } cases[] = {
        {"<dict>\n  <key>a</key>\n  <string>x</string>\n  <key>b</key>\n  <integer>1</integer>\n</dict>",
         "{\"a\":\"x\",\"b\":1}"},
        {"<array><true/><false/><real>1.5</real></array>", "[true,false,1.5]"},
        {"<dict/>", "{}"},
        {"<array></array>", "[]"},
        {"<dict><key>list</key><array><dict><key>k</key><array/></dict><integer>-3</integer></array>"
         "<key>d</key><dict/></dict>",
         "{\"list\":[{\"k\":[]},-3],\"d\":{}}"},
        {"<string>line one\nline two</string>", "\"line one\\nline two\""},
        {"<string>say \"hi\" \\ &#9;&#13;</string>", "\"say \\\"hi\\\" \\\\ \\t\\r\""},
        {"<string>&lt;b&gt; &amp; &quot;q&quot; &apos;</string>", "\"<b> & \\\"q\\\" '\""},
        {"<dict><key>a\"b</key><string/></dict>", "{\"a\\\"b\":\"\"}"},
        {"<dict><key/><string></string></dict>", "{\"\":\"\"}"},
        {"<string><![CDATA[<x> & \"y\"]]></string>", "\"<x> & \\\"y\\\"\""},
        {"<string>caf\xC3\xA9 \xF0\x9F\x98\x80</string>", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
        {"<array><integer>\n 42 \n</integer><real>-1.5e3</real><real>0</real><integer>-0</integer></array>",
         "[42,-1.5e3,0,-0]"},
        {"<true/>", "true"},
    };
    // All rows go through the one shared delegator, so parseText must leave no text or nesting
    // behind for the next call.
    __JSPlistDelegator* delegator = __JSPlistDelegator::getInstance();
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so the check passes only if parseText really
        // writes the flag.
        bool complete = false;
        EXPECT_EQ(delegator->parseText(plist(c.body), &complete), c.json) << c.body;
        EXPECT_TRUE(complete) << c.body;
    }
}

// Values with no JSON form, and unreadable documents: the text built so far,
// marked incomplete.
TEST(PlistDelegator, MarksWhatItCannotConvert) {
    // A dropped array element takes its comma along, so "[1]" is still valid JSON, but a dropped
    // dictionary value leaves its key behind, as in "{"when":}". Callers must look at the flag
    // before they use the text. The real holding a comma and a key shows that only a complete
    // number is let through, never extra JSON.
    const struct {
        std::string xml, json;
    } cases[] = {
        {plist("<dict><key>when</key><date>2020-01-01T00:00:00Z</date></dict>"), "{\"when\":}"},
        {plist("<array><date>2020-01-01T00:00:00Z</date></array>"), "[]"},
        {plist("<array><data>AAEC</data><integer>1</integer></array>"), "[1]"},
        {plist("<array><unknown/></array>"), "[]"},
        {plist("<integer>0x10</integer>"), ""},
        {plist("<integer/>"), ""},
        {plist("<real>1.</real>"), ""},
        {plist("<array><real>1,\"x\":2</real></array>"), "[]"},
        {plist("<integer>1 2</integer>"), ""},
        {"<plist><dict><key>a</key>", "{\"a\":"},
        {"<plist><string>a</string><oops</plist>", "\"a\""},
        {"", ""},
    };
    __JSPlistDelegator* delegator = __JSPlistDelegator::getInstance();
    for (const auto& c : cases) {
        // Starts as true here, so that the false has to come from parseText.
        bool complete = true;
        EXPECT_EQ(delegator->parseText(c.xml, &complete), c.json) << c.xml;
        EXPECT_FALSE(complete) << c.xml;
    }
}

TEST(PlistDelegator, ParsesTheFileFoundForAName) {
    GameFolder game;
    game.write("data/config.plist", plist("<dict><key>n</key><integer>7</integer></dict>"));
    __JSPlistDelegator* delegator = __JSPlistDelegator::getInstance();
    bool complete = false;
    EXPECT_EQ(delegator->parse("data/config.plist", &complete), "{\"n\":7}");
    EXPECT_TRUE(complete);
    // The flag still holds true from the first call, so a missing file has to clear it and not
    // leave it alone.
    EXPECT_EQ(delegator->parse("data/missing.plist", &complete), "");
    EXPECT_FALSE(complete);
}

TEST(PlistDelegator, IsOneInstanceWithOneParser) {
    __JSPlistDelegator* delegator = __JSPlistDelegator::getInstance();
    EXPECT_EQ(delegator, __JSPlistDelegator::getInstance());
    EXPECT_EQ(delegator->getParser(), __JSPlistDelegator::getInstance()->getParser());
}

// The script object of the parser survives moving collections and runtime
// restarts keep giving a working one.
class PlistParserScriptTest : public LaunchedHostTest {};

TEST_F(PlistParserScriptTest, GetInstanceKeepsItsObjectAcrossCollections) {
    eval("var first = cc.PlistParser.getInstance();");
    // A plain collection comes first, then a shrinking one, which compacts the heap and can move
    // objects to new addresses. PrepareForFullGC has to precede it, as it selects the zones to be
    // collected.
    JS_GC(cx());
    JS::PrepareForFullGC(cx());
    JS::NonIncrementalGC(cx(), JS::GCOptions::Shrink, JS::GCReason::API);
    // Identity is what counts: a second wrapper for the same native parser would pass instanceof
    // but lose any properties a script had put on the first.
    EXPECT_EQ(eval("first === cc.PlistParser.getInstance() && first instanceof cc.PlistParser"), "true");
    JSProxyRecord* record = findProxyByNative(__JSPlistDelegator::getInstance()->getParser());
    ASSERT_NE(record, nullptr);
    JS::RootedValue first(cx());
    ASSERT_TRUE(evalValue("first", &first));
    // The record's pointer must have been updated when the object moved. Comparing it with the
    // object that the script variable refers to now would expose an old address.
    EXPECT_EQ(record->obj.get(), &first.toObject());
}

TEST_F(PlistParserScriptTest, ParseGivesJsValues) {
    // The result is turned back into text to compare it in one step. It shows that parse returns
    // real values: 2.5 is a number in an array, and the quote has survived the escaping into JSON
    // and out again.
    EXPECT_EQ(eval("JSON.stringify(cc.PlistParser.getInstance().parse("
                   "'<plist><dict><key>a</key><array><real>2.5</real><string>q\"</string></array></dict></plist>'))"),
              "{\"a\":[2.5,\"q\\\"\"]}");
    // The JSON for this document would be incomplete, and the script gets undefined for it. No
    // exception may stay pending, as it would surface in a later, unrelated call.
    EXPECT_EQ(eval("cc.PlistParser.getInstance().parse('<plist><date>2020</date></plist>')"), "undefined");
    EXPECT_FALSE(JS_IsExceptionPending(cx()));
}

}  // namespace

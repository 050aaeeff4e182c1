// cc.PlistParser: the shared parser object and plist text read as JS values.
// expect-stderr: js_PlistParser_parse : parse error

var parser = cc.PlistParser.getInstance();

function plist(body) {
    return '<?xml version="1.0" encoding="UTF-8"?>\n' +
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n' +
           '<plist version="1.0">\n' + body + '\n</plist>\n';
}

test("getInstance gives one object of the class, across collections", function () {
    assert(parser instanceof cc.PlistParser);
    assertEq(cc.PlistParser.getInstance(), parser);
    assertEq(cc.PlistParser.getInstance(1, 2), parser, "arguments are ignored");
    __jsc__.garbageCollect();
    assertEq(cc.PlistParser.getInstance(), parser);
});

test("getInstance and parse: lengths and attributes", function () {
    [[cc.PlistParser, "getInstance", 0], [cc.PlistParser.prototype, "parse", 1]].forEach(function (row) {
        var d = Object.getOwnPropertyDescriptor(row[0], row[1]);
        assert(d, row[1] + " exists");
        assertEq(d.value.length, row[2], row[1] + " length");
        assertEq(d.writable, false, row[1] + " writable");
        assertEq(d.configurable, false, row[1] + " configurable");
        assertEq(d.enumerable, false, row[1] + " enumerable");
    });
});

test("plists become JS values", function () {
    var rows = [
        ["<dict><key>a</key><string>x</string><key>b</key><integer>1</integer></dict>", '{"a":"x","b":1}'],
        ["<array><true/><false/><real>1.5</real></array>", "[true,false,1.5]"],
        ["<dict/>", "{}"],
        ["<array></array>", "[]"],
        ["<dict>\n  <key>frames</key>\n  <dict>\n    <key>one.png</key>\n    <dict><key>size</key><array>" +
         "<integer>-2</integer><real>2.5e1</real></array></dict>\n  </dict>\n</dict>",
         '{"frames":{"one.png":{"size":[-2,25]}}}'],
        ["<string>line one\nline two</string>", '"line one\\nline two"'],
        ["<string>say \"hi\" \\ done</string>", '"say \\"hi\\" \\\\ done"'],
        ["<dict><key>&lt;&amp;&gt;</key><string>&#x41;&#66;&quot;&apos;</string></dict>", '{"<&>":"AB\\"\'"}'],
        ["<string><![CDATA[<b>bold</b>]]></string>", '"<b>bold</b>"'],
        ["<string/>", '""'],
        ["<string>caf\u00e9 \u20ac</string>", '"caf\u00e9 \u20ac"'],
    ];
    rows.forEach(function (row) {
        assertEq(JSON.stringify(parser.parse(plist(row[0]))), row[1], row[0]);
    });
    assertEq(JSON.stringify(parser.parse("<plist><integer>7</integer></plist>")), "7", "no declaration needed");
});

test("two parses in a row give independent results", function () {
    var first = parser.parse(plist("<array><integer>1</integer></array>"));
    var second = parser.parse(plist("<array><integer>2</integer></array>"));
    assertEq(JSON.stringify(first), "[1]");
    assertEq(JSON.stringify(second), "[2]");
    assert(first !== second);
});

test("unreadable documents give undefined and nothing to catch", function () {
    var rows = [
        plist("<dict><key>when</key><date>2020-01-01T00:00:00Z</date></dict>"),
        plist("<array><date>2020-01-01T00:00:00Z</date></array>"),
        plist("<data>AAEC</data>"),
        plist("<integer>0x10</integer>"),
        plist("<array><real>1,2</real></array>"),
        plist("<array><integer>1</integer>"),
        "<plist><string>a</string><oops</plist>",
        "<plist><string>&nbsp;</string></plist>",
        "",
        "not xml at all",
        42,
    ];
    rows.forEach(function (text) {
        assertEq(parser.parse(text), undefined, String(text));
    });
});

// The argument is the document itself: a name is never looked up as a file.
test("file names are read as document text, existing or not", function () {
    assertEq(parser.parse("data.plist"), undefined);
    assertEq(parser.parse("missing.plist"), undefined);
});

test("nesting: deep documents parse, absurd ones are refused", function () {
    function nest(depth) {
        var open = "", close = "";
        for (var i = 0; i < depth; ++i) { open += "<array>"; close += "</array>"; }
        return "<plist>" + open + close + "</plist>";
    }
    var value = parser.parse(nest(400));
    var depth = 0;
    while (Array.isArray(value)) { value = value[0]; ++depth; }
    assertEq(depth, 400);
    assertEq(parser.parse(nest(100000)), undefined);
});

test("parse uses the shared delegator whatever its this", function () {
    assertEq(cc.PlistParser.prototype.parse.call(null, "<plist><true/></plist>"), true);
    assertEq(parser.parse.call({}, "<plist><false/></plist>"), false);
});

test("init chooses the document encoding: UTF-8 only", function () {
    [["UTF-8", true], ["utf-8", true], ["ISO-8859-1", false], [8, false]].forEach(function (row) {
        assertEq(parser.init(row[0]), row[1], String(row[0]));
    });
    assertEq(cc.PlistParser.prototype.init.length, 1);
    assertThrows(function () { parser.init(); },
                 "js_cocos2dx_SAXParser_init : wrong number of arguments: 0, was expecting 1");
    assertThrows(function () { parser.init(null); }, "js_cocos2dx_SAXParser_init : Error processing arguments");
    assertThrows(function () { cc.PlistParser.prototype.init.call({}, "UTF-8"); },
                 "js_cocos2dx_SAXParser_init : Invalid Native Object");
    assertEq(parser.parse("<plist><true/></plist>"), true, "parsing makes a parser of its own");
});

test("argument errors", function () {
    assertThrows(function () { parser.parse(); }, "js_PlistParser_parse : wrong number of arguments: 0, was expecting 1");
    assertThrows(function () { parser.parse("<plist/>", 1); },
                 "js_PlistParser_parse : wrong number of arguments: 2, was expecting 1");
    [null, undefined, {}, true, ["<plist/>"]].forEach(function (v) {
        assertThrows(function () { parser.parse(v); }, "Error processing arguments", String(v));
    });
});

done();

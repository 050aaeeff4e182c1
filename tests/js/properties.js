// cc.Properties over a property file: every getter on typed values and
// variables, iteration in file order, namespace look-up, the rows with
// default parameters and their counts, and the output arguments, which the
// engine never writes.

var NAME = "js_cocos2dx_Properties_";
var NONE = 0, STRING = 1, NUMBER = 2, VECTOR2 = 3, VECTOR3 = 4, VECTOR4 = 5, MATRIX = 6;

var root = cc.Properties.createNonRefCounted("game.properties");
var hero = root.getNamespace("hero");

// Each row: [description, call, expected]
function assertAllEqual(rows) {
    rows.forEach(function (r) { assertEq(r[1](), r[2], r[0]); });
}
// Each row: [call, message]
function assertAllThrow(rows) {
    rows.forEach(function (r) { assertThrows(r[0], r[1], r[0].toString()); });
}
function names(next) {
    var out = [], n;
    while ((n = next()) !== null) out.push(n);
    return out;
}

test("a file reads into a tree of namespaces", function () {
    assert(root instanceof cc.Properties, "a properties object");
    assertEq(root.getNamespace(), "");
    assertEq(root.getId(), "");
    assert(hero instanceof cc.Properties, "found by id");
    assertEq(hero.getNamespace(), "player");
    assertEq(hero.getId(), "hero");
    assertEq(root.getNamespace("hero"), hero, "one object per namespace");
    assertEq(cc.Properties.createNonRefCounted("nope.properties"), null, "a missing file");
    assertEq(cc.Properties.createNonRefCounted("broken.properties"), null, "a namespace left open");
    assertEq(cc.Properties.createNonRefCounted(42).getInt("answer"), 42, "a number is the path's text");
    assertThrows(function () { new cc.Properties(); },
                 "Constructor for the requested class is not available, please refer to the API reference.");
});

test("iteration follows the file's order and starts again on rewind", function () {
    root.rewind();
    assertEq(names(function () { return root.getNextProperty(); }).join(), "title");
    var spaces = names(function () {
        var ns = root.getNextNamespace();
        return ns && ns.getNamespace() + " " + ns.getId();
    });
    assertEq(spaces.join(), "player hero,level first");
    assertEq(root.getNextProperty(), null, "stays at the end");
    root.rewind();
    assertEq(root.getNextProperty(), "title", "again after rewind");
    hero.rewind();
    assertEq(names(function () { return hero.getNextProperty(); }).join(),
             "name,speed,lives,alive,ghost,big,start,tint,box,turn,colour,glow,world,missing,motto");
    hero.rewind();
    hero.getNextProperty();
    assertEq(hero.getString(), "Quill", "no name: the property iteration is on");
    assertEq(hero.getType(), STRING);
    hero.rewind();
    assertEq(hero.getString(), null, "before the first property: none");
});

test("namespaces by id, by name, with and without recursion", function () {
    function found(ns) { return ns === null ? "null" : ns.getNamespace() + ":" + ns.getId(); }
    assertAllEqual([
        ["nested by id", function () { return found(root.getNamespace("boss")); }, "enemy:boss"],
        ["not below the top without recursion", function () { return found(root.getNamespace("boss", false, false)); }, "null"],
        ["names only when asked", function () { return found(root.getNamespace("enemy")); }, "null"],
        ["by name", function () { return found(root.getNamespace("enemy", true)); }, "enemy:boss"],
        ["by name at the top", function () { return found(root.getNamespace("level", 1, 0)); }, "level:first"],
        ["inside a namespace", function () { return found(hero.getNamespace("sword")); }, "weapon:sword"],
        ["a missing id", function () { return found(root.getNamespace("nobody")); }, "null"],
        ["a number is its text", function () { return found(root.getNamespace(7)); }, "null"],
    ]);
});

test("typed getters, defaults and variables", function () {
    assertAllEqual([
        ["string", function () { return hero.getString("name"); }, "Quill"],
        ["string with blanks and commas", function () { return hero.getString("motto"); }, "slow and steady, mostly"],
        ["missing string", function () { return hero.getString("nope"); }, null],
        ["missing string, default", function () { return hero.getString("nope", "dflt"); }, "dflt"],
        ["a variable of the enclosing namespace", function () { return hero.getString("speed"); }, "12.5"],
        ["a variable nobody sets", function () { return hero.getString("missing"); }, null],
        ["float through a variable", function () { return hero.getFloat("speed"); }, 12.5],
        ["int", function () { return hero.getInt("lives"); }, 3],
        ["int of a text", function () { return hero.getInt("name"); }, 0],
        ["long beyond int32", function () { return hero.getLong("big"); }, 3000000000],
        ["bool", function () { return hero.getBool("alive"); }, true],
        ["bool false over a true default", function () { return hero.getBool("ghost", true); }, false],
        ["missing bool: false", function () { return hero.getBool("nope"); }, false],
        ["missing bool, default 0", function () { return hero.getBool("nope", 0); }, false],
        ["missing bool, default a non-empty string", function () { return hero.getBool("nope", "no"); }, true],
        ["a text is no bool: the default", function () { return hero.getBool("name", 1); }, true],
        ["exists", function () { return hero.exists("lives"); }, true],
        ["a namespace is no property", function () { return hero.exists("weapon"); }, false],
        ["variable from the enclosing namespace", function () { return hero.getVariable("speed"); }, "12.5"],
        ["missing variable", function () { return hero.getVariable("nope"); }, null],
        ["missing variable, default", function () { return hero.getVariable("nope", "d"); }, "d"],
        ["type of a number", function () { return hero.getType("lives"); }, NUMBER],
        ["type of two numbers", function () { return hero.getType("start"); }, VECTOR2],
        ["type of three", function () { return hero.getType("tint"); }, VECTOR3],
        ["type of four", function () { return hero.getType("box"); }, VECTOR4],
        ["type of sixteen", function () { return hero.getType("world"); }, MATRIX],
        ["type of a text", function () { return hero.getType("colour"); }, STRING],
        ["type of nothing", function () { return hero.getType("nope"); }, NONE],
        ["nested namespace's own values", function () { return root.getNamespace("boss").getInt("hp"); }, 99],
    ]);
});

test("parsed values report whether the text parses", function () {
    assertAllEqual([
        ["vec2", function () { return hero.getVec2("start", []); }, true],
        ["vec3", function () { return hero.getVec3("tint", null); }, true],
        ["vec4", function () { return hero.getVec4("box", null); }, true],
        ["mat4", function () { return hero.getMat4("world", null); }, true],
        ["axis and angle", function () { return hero.getQuaternionFromAxisAngle("turn", null); }, true],
        ["colour #rrggbb", function () { return hero.getColor("colour", null); }, true],
        ["colour #rrggbbaa", function () { return hero.getColor("glow", null); }, true],
        ["vec3 of two numbers", function () { return hero.getVec3("start", null); }, false],
        ["mat4 of three", function () { return hero.getMat4("tint", null); }, false],
        ["vec2 of a text", function () { return hero.getVec2("name", []); }, false],
        ["a missing colour", function () { return hero.getColor("nope", null); }, false],
        ["parse vec2", function () { return cc.Properties.parseVec2("1, 2", []); }, true],
        ["parse vec3", function () { return cc.Properties.parseVec3("1,2,3", null); }, true],
        ["parse vec4 of three", function () { return cc.Properties.parseVec4("1,2,3", null); }, false],
        ["parse axis and angle", function () { return cc.Properties.parseAxisAngle("1, 0, 0, 45", null); }, true],
        ["parse a zero axis", function () { return cc.Properties.parseAxisAngle("0, 0, 0, 45", null); }, false],
        ["parse colour", function () { return cc.Properties.parseColor("#00ff00", null); }, true],
        ["parse a colour of five digits", function () { return cc.Properties.parseColor("#00ff0", null); }, false],
        ["parse a number as text", function () { return cc.Properties.parseVec2(5, []); }, false],
    ]);
});

test("setString and setVariable", function () {
    var ns = root.getNamespace("first");
    assertEq(ns.setString("width", "40"), true);
    assertEq(ns.getInt("width"), 40);
    assertEq(ns.setString("height", 12), true, "a new property, from a number's text");
    ns.rewind();
    assertEq(names(function () { return ns.getNextProperty(); }).join(), "width,height", "added at the end");
    assertEq(ns.getString("height"), "12");
    assertEq(ns.setVariable("speed", "3"), undefined);
    assertEq(ns.getVariable("speed"), "3", "its own variable over the enclosing one");
    assertEq(hero.getVariable("speed"), "12.5", "others still read the enclosing one");
});

test("counts and arguments that fail", function () {
    assertAllEqual([
        ["getString with no arguments", function () { root.rewind(); return root.getString(); }, null],
        ["getNamespace with no arguments: the name", function () { return hero.getNamespace(); }, "player"],
        ["getLong with no arguments", function () { root.rewind(); return root.getLong(); }, 0],
    ]);
    assertAllThrow([
        [function () { hero.getString("a", "b", "c"); }, NAME + "getString : wrong number of arguments: 3, was expecting 0"],
        [function () { hero.getVariable(); }, NAME + "getVariable : wrong number of arguments: 0, was expecting 1"],
        [function () { hero.getVariable("a", "b", "c"); }, NAME + "getVariable : wrong number of arguments: 3, was expecting 1"],
        [function () { hero.getBool("a", true, 3); }, NAME + "getBool : wrong number of arguments: 3, was expecting 0"],
        [function () { hero.getInt("a", 1); }, NAME + "getInt : wrong number of arguments: 2, was expecting 0"],
        [function () { hero.exists(); }, NAME + "exists : wrong number of arguments: 0, was expecting 1"],
        [function () { hero.getMat4("world"); }, NAME + "getMat4 : wrong number of arguments: 1, was expecting 2"],
        [function () { hero.getNamespace("a", true, true, true); }, NAME + "getNamespace : wrong number of arguments"],
        [function () { hero.getNamespace({}); }, NAME + "getNamespace : wrong number of arguments"],
        [function () { hero.getPath("name", ""); }, NAME + "getPath : Error processing arguments"],
        [function () { hero.getPath("name", null); }, NAME + "getPath : Error processing arguments"],
        [function () { hero.getPath("name"); }, NAME + "getPath : wrong number of arguments: 1, was expecting 2"],
        [function () { hero.getString({}); }, NAME + "getString : Error processing arguments"],
        [function () { cc.Properties.createNonRefCounted({}); }, NAME + "createNonRefCounted : Error processing arguments"],
        [function () { cc.Properties.createNonRefCounted(); }, NAME + "createNonRefCounted : wrong number of arguments"],
        [function () { cc.Properties.parseVec3("1,2,3"); }, NAME + "parseVec3 : wrong number of arguments"],
        [function () { hero.getColor("colour", 5); }, NAME + "getColor : wrong number of arguments"],
        [function () { cc.Properties.parseColor("#000000", 5); }, NAME + "parseColor : wrong number of arguments"],
    ]);
});

test("output arguments: null, a paired object, an unpaired one, a number", function () {
    // A node whose state would show any write into it.
    var node = new cc.Node();
    node.setPosition(3, 4);
    node.setScale(2);
    node.setTag(17);
    node.setName("kept");
    function nodeState() {
        return [node.getPositionX(), node.getPositionY(), node.getScale(), node.getTag(), node.getName()].join();
    }
    var before = nodeState();
    // [name, call taking the output, message for a number]
    var rows = [
        ["getMat4", function (out) { return hero.getMat4("world", out); }, NAME + "getMat4 : Error processing arguments"],
        ["getVec3", function (out) { return hero.getVec3("tint", out); }, NAME + "getVec3 : Error processing arguments"],
        ["getVec4", function (out) { return hero.getVec4("box", out); }, NAME + "getVec4 : Error processing arguments"],
        ["getQuaternionFromAxisAngle", function (out) { return hero.getQuaternionFromAxisAngle("turn", out); },
         NAME + "getQuaternionFromAxisAngle : Error processing arguments"],
        ["getColor", function (out) { return hero.getColor("glow", out); }, NAME + "getColor : wrong number of arguments"],
        ["parseVec3", function (out) { return cc.Properties.parseVec3("1,2,3", out); }, NAME + "parseVec3 : Error processing arguments"],
        ["parseVec4", function (out) { return cc.Properties.parseVec4("1,2,3,4", out); }, NAME + "parseVec4 : Error processing arguments"],
        ["parseAxisAngle", function (out) { return cc.Properties.parseAxisAngle("0,1,0,30", out); },
         NAME + "parseAxisAngle : Error processing arguments"],
        ["parseColor", function (out) { return cc.Properties.parseColor("#102030", out); }, NAME + "parseColor : wrong number of arguments"],
    ];
    rows.forEach(function (r) {
        assertEq(r[1](null), true, r[0] + " with null");
        assertEq(r[1](node), true, r[0] + " with a paired object");
        assertEq(nodeState(), before, r[0] + " leaves the paired object alone");
        assertThrows(function () { r[1]({}); }, "Invalid Native Object", r[0] + " with an unpaired object");
        assertThrows(function () { r[1](5); }, r[2], r[0] + " with a number");
    });
    // The two-dimensional forms read their output as an array of points.
    var points = [
        ["getVec2", function (out) { return hero.getVec2("start", out); }],
        ["parseVec2", function (out) { return cc.Properties.parseVec2("1, 2", out); }],
    ];
    points.forEach(function (r) {
        var message = NAME + r[0] + " : Error processing arguments";
        var array = [{x: 8, y: 9}];
        assertEq(r[1](array), true, r[0] + " with points");
        assertEq(JSON.stringify(array), '[{"x":8,"y":9}]', r[0] + " leaves the array alone");
        assertEq(r[1]([]), true, r[0] + " with no points");
        assertThrows(function () { r[1](null); }, message, r[0] + " with null");
        assertThrows(function () { r[1](node); }, message, r[0] + " with a paired object");
        assertThrows(function () { r[1](5); }, message, r[0] + " with a number");
        assertThrows(function () { r[1]([{x: "a"}]); }, message, r[0] + " with a point that is not one");
    });
    assertEq(nodeState(), before);
});

done();

// cc.DrawNode: its table, the overloads by count, the point runs' count guard
// and the failures of its rows.

function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (n) {
        return typeof holder[n] === "function" && n !== "constructor" && n !== "extend";
    });
}

var RED = {r: 255, g: 0, b: 0, a: 255};
var P = function (x, y) { return {x: x, y: y}; };
var THREE = [P(0, 0), P(10, 0), P(10, 10)];
var MATRIX = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
var d = new cc.DrawNode();

test("the class: parent, extend, methods in table order and declared lengths", function () {
    assert(d instanceof cc.Node);
    assertEq(cc.DrawNode.extend, cc.Class.extend);
    assertEq(ownFunctions(cc.DrawNode.prototype).join(), [
        "drawLine", "drawPoints", "drawRect", "drawSolidCircle", "setLineWidth", "onDrawGLPoint", "drawPolygon",
        "drawDot", "drawCatmullRom", "drawSegment", "getBlendFunc", "onDraw", "drawCircle", "drawQuadBezier",
        "onDrawGLLine", "drawSolidPoly", "drawTriangle", "setBlendFunc", "clear", "drawCardinalSpline",
        "drawSolidRect", "drawPoint", "drawCubicBezier", "ctor"].join());
    assertEq(ownFunctions(cc.DrawNode).join(), "create");
    // [name, length]
    [["drawLine", 3], ["drawPoints", 3], ["drawRect", 3], ["drawSolidCircle", 5], ["drawCircle", 6],
     ["drawPolygon", 5], ["drawCubicBezier", 6], ["drawCardinalSpline", 4], ["onDraw", 2], ["clear", 0]]
        .forEach(function (r) { assertEq(cc.DrawNode.prototype[r[0]].length, r[1], r[0]); });
    assert(cc.DrawNode.create() instanceof cc.DrawNode);
    var Sub = cc.DrawNode.extend({ctor: function () { this._super(); this.made = true; }});
    var sub = new Sub();
    assert(sub.made && sub instanceof cc.DrawNode, "scripts subclass it");
    sub.drawDot(P(1, 1), 2, RED);
});

test("every row takes its forms", function () {
    var calls = [
        function () { d.drawLine(P(0, 0), P(5, 5), RED); },
        function () { d.drawPoints(THREE, 3, RED); },
        function () { d.drawPoints(THREE, 2, 4, RED); },
        function () { d.drawRect(P(0, 0), P(5, 5), RED); },
        function () { d.drawRect(P(0, 0), P(5, 0), P(5, 5), P(0, 5), RED); },
        function () { d.drawSolidCircle(P(5, 5), 3, 0, 12, RED); },
        function () { d.drawSolidCircle(P(5, 5), 3, 0, 12, 2, 1, RED); },
        function () { d.drawCircle(P(5, 5), 3, 0, 12, true, RED); },
        function () { d.drawCircle(P(5, 5), 3, 0, 12, false, 1, 2, RED); },
        function () { d.drawPolygon(THREE, 3, RED, 1, RED); },
        function () { d.drawDot(P(1, 1), 2, RED); },
        function () { d.drawCatmullRom(null, 8, RED); },
        function () { d.drawCardinalSpline(null, 0.5, 8, RED); },
        function () { d.drawSegment(P(0, 0), P(9, 9), 2, RED); },
        function () { d.drawQuadBezier(P(0, 0), P(5, 9), P(9, 0), 8, RED); },
        function () { d.drawCubicBezier(P(0, 0), P(3, 9), P(6, -9), P(9, 0), 8, RED); },
        function () { d.drawSolidPoly(THREE, 3, RED); },
        function () { d.drawTriangle(P(0, 0), P(5, 0), P(0, 5), RED); },
        function () { d.drawSolidRect(P(0, 0), P(5, 5), RED); },
        function () { d.drawPoint(P(2, 2), 3, RED); },
        function () { d.setLineWidth(2.7); },
        function () { d.setBlendFunc({src: 1, dst: 0x0303}); },
        function () { d.onDraw(MATRIX, 0); },
        function () { d.onDrawGLLine(MATRIX, 0); },
        function () { d.onDrawGLPoint(MATRIX, 0); },
        function () { d.clear(); },
    ];
    calls.forEach(function (call, i) { assertEq(call(), undefined, "call " + i + ": " + call); });
});

test("getBlendFunc gives a new object on every call", function () {
    d.setBlendFunc({src: 0x0302, dst: 0x0303});
    var a = d.getBlendFunc(), b = d.getBlendFunc();
    assert(a !== b, "two objects");
    assertEq(a.src + "," + a.dst, "770,771");
    a.src = 1;
    assertEq(d.getBlendFunc().src, 770, "changing one changes nothing");
});

test("point runs: the count lies between 0 and the points given", function () {
    // [call, message or undefined]
    var rows = [
        [function () { d.drawPoints(THREE, 0, RED); }],
        [function () { d.drawPoints(THREE, 3, RED); }],
        [function () { d.drawPoints(THREE, 4, RED); }, "js_cocos2dx_DrawNode_drawPoints : wrong number of arguments"],
        [function () { d.drawPoints(THREE, 4, 2, RED); }, "js_cocos2dx_DrawNode_drawPoints : wrong number of arguments"],
        [function () { d.drawPoints(THREE, -1, RED); }, "js_cocos2dx_DrawNode_drawPoints : wrong number of arguments"],
        [function () { d.drawPoints([], 0, RED); }],
        [function () { d.drawSolidPoly(THREE, 0, RED); }],
        [function () { d.drawSolidPoly(THREE, 3, RED); }],
        [function () { d.drawSolidPoly(THREE, 4, RED); }, "js_cocos2dx_DrawNode_drawSolidPoly : Error processing arguments"],
        [function () { d.drawPolygon(THREE, 0, RED, 1, RED); }],
        [function () { d.drawPolygon(THREE, 3, RED, 1, RED); }],
        [function () { d.drawPolygon(THREE, 4, RED, 1, RED); }, "js_cocos2dx_DrawNode_drawPolygon : Error processing arguments"],
        [function () { d.drawPolygon(THREE, -1, RED, 1, RED); }, "js_cocos2dx_DrawNode_drawPolygon : Error processing arguments"],
    ];
    rows.forEach(function (r) {
        if (r[1] === undefined) assertEq(r[0](), undefined, String(r[0]));
        else assertThrows(r[0], r[1], String(r[0]));
    });
});

test("counts and conversions that fail", function () {
    var unpaired = Object.create(cc.DrawNode.prototype);
    var rows = [
        [function () { d.drawPoints(THREE, 3, 1, 2, RED); }, "js_cocos2dx_DrawNode_drawPoints : wrong number of arguments"],
        [function () { d.drawPoints(THREE, 3); }, "js_cocos2dx_DrawNode_drawPoints : wrong number of arguments"],
        [function () { d.drawCircle(P(5, 5), 3, 0, 12, true, 1, RED); },
         "js_cocos2dx_DrawNode_drawCircle : wrong number of arguments"],
        [function () { d.drawSolidCircle(P(5, 5), 3, 0, 12, 1, RED); },
         "js_cocos2dx_DrawNode_drawSolidCircle : wrong number of arguments"],
        [function () { d.drawRect(P(0, 0), P(5, 5), P(5, 5), RED); }, "js_cocos2dx_DrawNode_drawRect : wrong number of arguments"],
        [function () { d.drawTriangle(P(0, 0), P(5, 0), P(0, 5)); },
         "js_cocos2dx_DrawNode_drawTriangle : wrong number of arguments: 3, was expecting 4"],
        [function () { d.drawSolidPoly({}, 0, RED); }, "js_cocos2dx_DrawNode_drawSolidPoly : Error processing arguments"],
        [function () { d.drawSolidPoly([P(0, 0), {x: 1}], 1, RED); },
         "js_cocos2dx_DrawNode_drawSolidPoly : Error processing arguments"],
        [function () { d.drawPoints({}, 0, RED); }, "js_cocos2dx_DrawNode_drawPoints : wrong number of arguments"],
        [function () { d.drawPoints([P(0, 0), {y: 1}], 1, RED); }, "js_cocos2dx_DrawNode_drawPoints : wrong number of arguments"],
        [function () { d.drawDot(P(0, 0), NaN, RED); }, "js_cocos2dx_DrawNode_drawDot : Error processing arguments"],
        [function () { d.drawDot(P(0, 0), "x", RED); }, "js_cocos2dx_DrawNode_drawDot : Error processing arguments"],
        [function () { d.drawCatmullRom({}, 8, RED); }, "Invalid Native Object"],
        [function () { d.drawCardinalSpline(new cc.Node(), 0.5, 8, RED); },
         "js_cocos2dx_DrawNode_drawCardinalSpline : Error processing arguments"],
        [function () { d.drawCatmullRom(3, 8, RED); }, "js_cocos2dx_DrawNode_drawCatmullRom : Error processing arguments"],
        [function () { d.onDraw(["a"], 0); }, "not supported type in matrix"],
        [function () { d.clear.call(unpaired); }, "js_cocos2dx_DrawNode_clear : Invalid Native Object"],
        [function () { d.setBlendFunc(5); }, "js_cocos2dx_DrawNode_setBlendFunc : Error processing arguments"],
    ];
    rows.forEach(function (r) { assertThrows(r[0], r[1], String(r[0])); });
});

test("huge segment counts and sizes are refused by the node, not the call", function () {
    assertEq(d.drawCircle(P(0, 0), 1, 0, -1, false, RED), undefined, "4294967295 segments");
    assertEq(d.drawQuadBezier(P(0, 0), P(1, 1), P(2, 0), 1e9, RED), undefined);
    assertEq(d.drawDot(P(0, 0), -5, RED), undefined);
    assertEq(d.drawSolidCircle(P(0, 0), Infinity, 0, 8, RED), undefined);
});

done();

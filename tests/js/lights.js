// cc.BaseLight and its four kinds: the tables, the creators' counts and NaN,
// the number and boolean rules of the setters, each kind's own light type,
// directions (also in world space), ranges and cone angles.

function v3(x, y, z) { return {x: x, y: y, z: z}; }
function near(actual, expected, message) {
    Object.keys(expected).forEach(function (k) {
        assert(Math.abs(actual[k] - expected[k]) < 1e-5, (message || "") + " ." + k + ": " + actual[k] + " vs " + expected[k]);
    });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}
var RED = {r: 255, g: 0, b: 0};

test("the tables and the hierarchy", function () {
    assertEq(ownFunctions(cc.BaseLight.prototype).join(),
             "setEnabled,getIntensity,isEnabled,getLightType,setLightFlag,setIntensity,getLightFlag");
    assertEq(ownFunctions(cc.AmbientLight.prototype).join(), "");
    assertEq(ownFunctions(cc.DirectionLight.prototype).join(), "getDirection,getDirectionInWorld,setDirection");
    assertEq(ownFunctions(cc.PointLight.prototype).join(), "getRange,setRange");
    assertEq(ownFunctions(cc.SpotLight.prototype).join(), "getRange,setDirection,getCosInnerAngle,getOuterAngle," +
             "getInnerAngle,getDirection,getCosOuterAngle,setOuterAngle,setInnerAngle,getDirectionInWorld,setRange");
    assertEq(ownFunctions(cc.BaseLight).join(), "");
    [cc.AmbientLight, cc.DirectionLight, cc.PointLight, cc.SpotLight].forEach(function (c) {
        assertEq(ownFunctions(c).join(), "create");
        assert(Object.getPrototypeOf(c.prototype) === cc.BaseLight.prototype);
        assert(new c() instanceof cc.BaseLight, "own constructor");
    });
    assert(Object.getPrototypeOf(cc.BaseLight.prototype) === cc.Node.prototype);
    assertEq(cc.SpotLight.create.length, 6);
    assertEq(cc.PointLight.create.length, 3);
});

test("creators: counts, NaN, and each kind's light type and colour", function () {
    // [light, class, type]
    var rows = [
        [cc.DirectionLight.create(v3(0, 0, -1), RED), cc.DirectionLight, 0],
        [cc.PointLight.create(v3(1, 2, 3), RED, 50), cc.PointLight, 1],
        [cc.SpotLight.create(v3(0, 0, -1), v3(1, 2, 3), RED, 0.5, 1, 80), cc.SpotLight, 2],
        [cc.AmbientLight.create(RED), cc.AmbientLight, 3],
        [new cc.SpotLight(), cc.SpotLight, 2],
    ];
    rows.forEach(function (r, i) {
        assertEq(Object.getPrototypeOf(r[0]), r[1].prototype, "row " + i);
        assertEq(r[0].getLightType(), r[2], "row " + i);
    });
    rows.slice(0, 4).forEach(function (r, i) { assertEq(r[0].getColor().r, 255, "colour " + i); });
    assertEq(rows[1][0].getRange(), 50);
    near(rows[1][0].getPosition3D(), v3(1, 2, 3));
    // [call, message]
    [[function () { cc.SpotLight.create(v3(0, 0, -1), v3(0, 0, 0), RED, 1, 2); },
      "js_cocos2dx_SpotLight_create : wrong number of arguments"],
     [function () { cc.SpotLight.create(v3(0, 0, -1), v3(0, 0, 0), RED, 1, NaN, 3); },
      "js_cocos2dx_SpotLight_create : Error processing arguments"],
     [function () { cc.SpotLight.create(v3(0, 0, -1), v3(0, 0, 0), RED, 1, 2, undefined); },
      "js_cocos2dx_SpotLight_create : Error processing arguments"],
     [function () { cc.PointLight.create(v3(0, 0, 0), RED); }, "js_cocos2dx_PointLight_create : wrong number of arguments"],
     [function () { cc.PointLight.create(v3(0, 0, 0), RED, "far"); }, "js_cocos2dx_PointLight_create : Error processing arguments"],
     [function () { cc.PointLight.create({x: 0, y: 0}, RED, 1); }, "js_cocos2dx_PointLight_create : Error processing arguments"],
     [function () { cc.DirectionLight.create(v3(0, 0, -1)); }, "js_cocos2dx_DirectionLight_create : wrong number of arguments"],
     [function () { cc.DirectionLight.create(v3(0, 0, -1), 5); }, "js_cocos2dx_DirectionLight_create : Error processing arguments"],
     [function () { cc.AmbientLight.create(); }, "js_cocos2dx_AmbientLight_create : wrong number of arguments"],
     [function () { cc.AmbientLight.create(RED, RED); }, "js_cocos2dx_AmbientLight_create : wrong number of arguments"],
    ].forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
});

test("intensity by the number rule, enabled by the boolean one, the light flag", function () {
    var light = cc.AmbientLight.create(RED);
    assertEq(light.getIntensity(), 1);
    assertEq(light.isEnabled(), true);
    // [value, intensity]
    [["2.5", 2.5], [3, 3], [null, 0], [true, 1], [" 4 ", 4]].forEach(function (r) {
        light.setIntensity(r[0]);
        assertEq(light.getIntensity(), r[1], describeValue(r[0]));
    });
    ["abc", undefined, {}].forEach(function (v) {
        assertThrows(function () { light.setIntensity(v); }, "js_cocos2dx_BaseLight_setIntensity : Error processing arguments");
    });
    // [value, enabled]
    [[0, false], [1, true], ["", false], ["0", true], [null, false], [{}, true], [undefined, false], [NaN, false]]
        .forEach(function (r) {
            light.setEnabled(r[0]);
            assertEq(light.isEnabled(), r[1], describeValue(r[0]));
        });
    assertEq(light.getLightFlag(), 1);
    light.setLightFlag(1 << 15);
    assertEq(light.getLightFlag(), 1 << 15);
    assertThrows(function () { light.setLightFlag("x"); }, "js_cocos2dx_BaseLight_setLightFlag : Error processing arguments");
});

test("directions, also in world space", function () {
    // [kind, direction given]
    [[cc.DirectionLight.create(v3(0, 0, -1), RED)], [cc.SpotLight.create(v3(0, 0, -1), v3(0, 0, 0), RED, 0.1, 0.2, 5)]]
        .forEach(function (r, i) {
            var light = r[0];
            near(light.getDirection(), v3(0, 0, -1), "kind " + i);
            [v3(1, 0, 0), v3(0, -1, 0), v3(0, 3, 0), v3(1, 1, 0)].forEach(function (d, n) {
                light.setDirection(d);
                var len = Math.sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                near(light.getDirection(), v3(d.x / len, d.y / len, d.z / len), "kind " + i + " direction " + n);
            });
            light.setDirection(v3(1, 0, 0));
            var parent = new cc.Node();
            parent.addChild(light);
            parent.setRotation(90);  // clockwise about z: +x turns to -y
            near(light.getDirection(), v3(1, 0, 0), "kind " + i + " in the parent");
            near(light.getDirectionInWorld(), v3(0, -1, 0), "kind " + i + " in the world");
            assertThrows(function () { light.setDirection({x: 1}); },
                         (i ? "js_cocos2dx_SpotLight" : "js_cocos2dx_DirectionLight") + "_setDirection : Error processing arguments");
        });
});

test("ranges and cone angles with their cosines", function () {
    var spot = cc.SpotLight.create(v3(0, 0, -1), v3(0, 0, 0), RED, Math.PI / 3, Math.PI / 2, 80);
    assertEq(spot.getRange(), 80);
    near({a: spot.getInnerAngle(), c: spot.getCosInnerAngle()}, {a: Math.PI / 3, c: 0.5});
    near({a: spot.getOuterAngle(), c: spot.getCosOuterAngle()}, {a: Math.PI / 2, c: 0});
    spot.setInnerAngle(0);
    assertEq(spot.getCosInnerAngle(), 1);
    spot.setOuterAngle(Math.PI);
    near({c: spot.getCosOuterAngle()}, {c: -1});
    spot.setRange("12");
    assertEq(spot.getRange(), 12);
    var point = cc.PointLight.create(v3(0, 0, 0), RED, 1);
    point.setRange(7.5);
    assertEq(point.getRange(), 7.5);
    assertThrows(function () { point.setRange(NaN); }, "js_cocos2dx_PointLight_setRange : Error processing arguments");
    assertThrows(function () { spot.setInnerAngle(); }, "js_cocos2dx_SpotLight_setInnerAngle : wrong number of arguments: 0, was expecting 1");
});

done();

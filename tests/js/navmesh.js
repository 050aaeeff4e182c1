// gc-each-frame-too
// generated: navmesh
// The navmesh module: its three classes on jsb with their tables and
// messages, agent parameters read from plain objects, getters before an
// agent joins a mesh, and "move" with its callback on a running scene.
// A callback that throws, or is no function, is reported at each call:
// expect-stderr: thrown by a move callback
// expect-stderr: is not a function
// The hand-written move logs its own source file, the generated natives the module's:
// expect-stdout: File ..\manual\navmesh\jsb_cocos2dx_navmesh_manual: Line:
// expect-stdout: jsb_cocos2dx_navmesh_NavMeshAgent_move : Error processing arguments
//
// expect-stdout: File ..\auto\jsb_cocos2dx_navmesh_auto: Line:
// expect-stdout: js_cocos2dx_navmesh_NavMeshAgent_create : Error processing arguments
//
// A settings radius that is 0 as a float, and a node at 1e39, are one line each:
// expect-stdout: NavMesh: cannot load "plane.navmesh" with "radius_1e-320.json": "maxAgentRadius" is not a number above 0 as a 32-bit float
//
// expect-stdout: NavMeshAgent: the agent's node stands at (inf,

var MESH = "plane.navmesh", SETTINGS = "plane.json";

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}
function params(extra) {
    var p = { radius: 0.5, height: 2, maxAcceleration: 8, maxSpeed: 3.5, collisionQueryRange: 6,
              pathOptimizationRange: 15, separationWeight: 2, updateFlags: 31, obstacleAvoidanceType: 3,
              queryFilterType: 0 };
    for (var k in extra) p[k] = extra[k];
    return p;
}

test("jsb holds the three classes in order, the components under cc.Component", function () {
    var names = ["NavMeshObstacle", "NavMeshAgent", "NavMesh"];
    var published = Object.getOwnPropertyNames(jsb).filter(function (n) { return names.indexOf(n) >= 0; });
    assertEq(published.join(), names.join());
    assert(Object.getPrototypeOf(jsb.NavMeshObstacle.prototype) === cc.Component.prototype);
    assert(Object.getPrototypeOf(jsb.NavMeshAgent.prototype) === cc.Component.prototype);
    assert(Object.getPrototypeOf(jsb.NavMesh.prototype) === Object.prototype);
    names.forEach(function (name) {
        assert(!jsb[name].hasOwnProperty("extend"), name + ".extend");
        assert(!jsb[name].prototype.hasOwnProperty("ctor"), name + ".ctor");
        var made = new jsb[name]();
        assert(made instanceof jsb[name], name);
        assertEq(made.__nativeObj, true, name);
    });
});

test("the method and static tables of the three classes", function () {
    var rows = [
        [jsb.NavMeshAgent.prototype, [
            "setMaxSpeed", "syncToNode", "completeOffMeshLink", "getSeparationWeight", "setAutoTraverseOffMeshLink",
            "getCurrentVelocity", "syncToAgent", "isOnOffMeshLink", "setSeparationWeight", "pause",
            "setAutoOrientation", "getHeight", "getMaxSpeed", "getCurrentOffMeshLinkData", "getRadius", "setSyncFlag",
            "getSyncFlag", "resume", "stop", "setMaxAcceleration", "setOrientationRefAxes", "getMaxAcceleration",
            "setHeight", "getObstacleAvoidanceType", "getVelocity", "setRadius", "setObstacleAvoidanceType", "move"]],
        [jsb.NavMeshObstacle.prototype, [
            "getSyncFlag", "initWith", "syncToObstacle", "syncToNode", "getHeight", "setSyncFlag", "getRadius"]],
        [jsb.NavMesh.prototype, [
            "removeNavMeshObstacle", "removeNavMeshAgent", "update", "isDebugDrawEnabled", "addNavMeshAgent",
            "addNavMeshObstacle", "setDebugDrawEnable", "debugDraw"]],
        [jsb.NavMeshAgent, ["getNavMeshAgentComponentName", "create"]],
        [jsb.NavMeshObstacle, ["create", "getNavMeshObstacleComponentName"]],
        [jsb.NavMesh, ["create"]],
    ];
    rows.forEach(function (r, i) {
        var own = ownFunctions(r[0]).filter(function (n) { return n !== "extend"; });
        assertEq(own.sort().join(), r[1].slice().sort().join(), "row " + i);
    });
    var move = Object.getOwnPropertyDescriptor(jsb.NavMeshAgent.prototype, "move");
    assertEq(move.value.length, 2);
    assert(move.enumerable && !move.configurable, "move is enumerable and permanent");
    assertEq(jsb.NavMeshAgent.getNavMeshAgentComponentName(), "NavMeshAgent");
    assertEq(jsb.NavMeshObstacle.getNavMeshObstacleComponentName(), "NavMeshObstacle");
});

// [parameter object, what the getters give: radius, height, maxSpeed,
// maxAcceleration, separationWeight, obstacleAvoidanceType]
test("agent parameters: every key read, none defaulted, bytes cut to their low 8 bits", function () {
    var rows = [
        [{ radius: 2 }, [2, NaN, NaN, NaN, NaN, 0]],
        [params({}), [0.5, 2, 3.5, 8, 2, 3]],
        [params({ obstacleAvoidanceType: 257 }), [0.5, 2, 3.5, 8, 2, 1]],
        [params({ obstacleAvoidanceType: -1 }), [0.5, 2, 3.5, 8, 2, 255]],
        [params({ obstacleAvoidanceType: 2.9 }), [0.5, 2, 3.5, 8, 2, 2]],
        [params({ obstacleAvoidanceType: -2.9 }), [0.5, 2, 3.5, 8, 2, 254]],
        [params({ obstacleAvoidanceType: 1e10 }), [0.5, 2, 3.5, 8, 2, 0]],
        [params({ obstacleAvoidanceType: "7", radius: "1.5" }), [1.5, 2, 3.5, 8, 2, 7]],
        [params({ obstacleAvoidanceType: {}, maxSpeed: undefined }), [0.5, 2, NaN, 8, 2, 0]],
        [params({ radius: 1e300 }), [Infinity, 2, 3.5, 8, 2, 3]],
        [Object.create({ radius: 4 }), [4, NaN, NaN, NaN, NaN, 0]],
    ];
    rows.forEach(function (r, i) {
        var a = jsb.NavMeshAgent.create(r[0]);
        assert(a instanceof jsb.NavMeshAgent, "row " + i);
        var got = [a.getRadius(), a.getHeight(), a.getMaxSpeed(), a.getMaxAcceleration(), a.getSeparationWeight(),
                   a.getObstacleAvoidanceType()];
        got.forEach(function (v, k) { assertEq(v, r[1][k], "row " + i + ", value " + k); });
    });
    var bad = "js_cocos2dx_navmesh_NavMeshAgent_create : Error processing arguments";
    assertAllThrow([
        [function () { jsb.NavMeshAgent.create(3); }, bad],
        [function () { jsb.NavMeshAgent.create("radius"); }, bad],
        [function () { jsb.NavMeshAgent.create(null); }, bad],
        [function () { jsb.NavMeshAgent.create({ radius: { valueOf: function () { throw new Error("no"); } } }); }, "no"],
        [function () { jsb.NavMeshAgent.create({ get height() { throw new Error("no height"); } }); }, "no height"],
    ]);
});

test("getters before the agent joins a mesh", function () {
    var a = new jsb.NavMeshAgent();
    var rows = [
        ["getRadius", 0.6000000238418579], ["getHeight", 2], ["getMaxSpeed", 3.5], ["getMaxAcceleration", 8],
        ["getSeparationWeight", 2], ["getObstacleAvoidanceType", 3], ["getSyncFlag", 3], ["isOnOffMeshLink", false],
    ];
    rows.forEach(function (r) { assertEq(a[r[0]](), r[1], r[0]); });
    ["getVelocity", "getCurrentVelocity"].forEach(function (name) {
        assertEq(JSON.stringify(a[name]()), '{"x":0,"y":0,"z":0}', name);
    });
    a.setMaxSpeed(5); a.setRadius(1); a.setHeight(3); a.setMaxAcceleration(9); a.setSeparationWeight(0.5);
    a.setSyncFlag(1);
    assertEq([a.getMaxSpeed(), a.getRadius(), a.getHeight(), a.getMaxAcceleration(), a.getSeparationWeight(),
              a.getSyncFlag()].join(), "5,1,3,9,0.5,1");
    a.pause(); a.resume(); a.stop(); a.syncToNode(); a.syncToAgent(); a.completeOffMeshLink();
    a.move({ x: 1, y: 0, z: 1 });
    a.setAutoTraverseOffMeshLink(false); a.setAutoOrientation(false); a.setOrientationRefAxes({ x: 0, y: 0, z: 1 });

    var o = jsb.NavMeshObstacle.create(1, 2);
    assertEq([o.getRadius(), o.getHeight(), o.getSyncFlag()].join(), "1,2,1");
    assertEq(o.initWith(0, 1), false, "a radius of 0");
    assertEq(o.initWith(3, 4), true);
    assertEq([o.getRadius(), o.getHeight()].join(), "3,4");
    assertEq(jsb.NavMeshObstacle.create(-1, 2), null);
    assertEq(new jsb.NavMeshObstacle().getRadius(), 0);

    var m = new jsb.NavMesh();
    assertEq(m.isDebugDrawEnabled(), false);
    m.setDebugDrawEnable(1);
    assertEq(m.isDebugDrawEnabled(), true);
    m.addNavMeshAgent(a); m.addNavMeshObstacle(o); m.update(0.1); m.debugDraw(null);
    m.removeNavMeshAgent(a); m.removeNavMeshObstacle(o); m.removeNavMeshAgent(null);
});

test("setObstacleAvoidanceType keeps the low 8 bits", function () {
    var rows = [[300, 44], [7, 7], [255, 255], [256, 0], [511, 255], [2.5, 2]];
    var a = new jsb.NavMeshAgent();
    rows.forEach(function (r) {
        a.setObstacleAvoidanceType(r[0]);
        assertEq(a.getObstacleAvoidanceType(), r[1], String(r[0]));
    });
});

test("NavMesh.create loads the files, or gives null", function () {
    assert(jsb.NavMesh.create(MESH, SETTINGS) instanceof jsb.NavMesh);
    assertEq(jsb.NavMesh.create("missing.navmesh", SETTINGS), null);
    assertEq(jsb.NavMesh.create(MESH, "missing.json"), null);
    assertEq(jsb.NavMesh.create(SETTINGS, SETTINGS), null);
});

// Script numbers reach Detour as 32-bit floats: 1e-320 and 1e-46 are 0 as
// one, 1e39 is infinite. Sizes are refused; agent parameters are kept as
// given and clamped for the crowd; a destination there ends the move at once.
test("numbers 0 or infinite as 32-bit floats: refused or clamped, and the crowd steps", function () {
    assertEq(jsb.NavMesh.create(MESH, "radius_1e-320.json"), null, "a maximum agent radius of 1e-320");
    var tiny = [1e-320, 1e-46], huge = 1e39;
    tiny.concat(huge).forEach(function (v) {
        [[v, 2], [1, v]].forEach(function (size) {
            assertEq(jsb.NavMeshObstacle.create(size[0], size[1]), null, "create " + size);
            var o = jsb.NavMeshObstacle.create(1, 2);
            assertEq(o.initWith(size[0], size[1]), false, "initWith " + size);
            assertEq([o.getRadius(), o.getHeight()].join(), "1,2");
        });
    });
    var m = jsb.NavMesh.create(MESH, SETTINGS);
    var floats = ["radius", "height", "maxAcceleration", "maxSpeed", "collisionQueryRange", "pathOptimizationRange",
                  "separationWeight"];
    var setters = ["Radius", "Height", "MaxSpeed", "MaxAcceleration", "SeparationWeight"];
    var agents = [];
    tiny.concat(huge).forEach(function (v) {
        var asFloat = v === huge ? Infinity : 0;
        floats.forEach(function (key) {
            var extra = {};
            extra[key] = v;
            var a = jsb.NavMeshAgent.create(params(extra)), n = new cc.Node();
            n.setPosition3D({ x: -5, y: 0, z: 2 + agents.length % 8 });
            n.addComponent(a);
            m.addNavMeshAgent(a);
            a.move({ x: 5, y: 0, z: 7 });
            agents.push(a);
        });
        var a = new jsb.NavMeshAgent();
        setters.forEach(function (name) {
            a["set" + name](v);
            assertEq(a["get" + name](), asFloat, name + " " + v);
        });
    });
    for (var i = 0; i < 30; ++i) m.update(1 / 60);
    agents.forEach(function (a, i) {
        var p = a.getOwner().getPosition3D();
        assert(isFinite(p.x) && isFinite(p.y) && isFinite(p.z), "agent " + i + " at " + JSON.stringify(p));
    });
    var calls = [];
    agents[0].move({ x: huge, y: 0, z: 0 }, function (agent, d) { calls.push(d); });
    m.update(1 / 60);
    m.update(1 / 60);
    assertEq(calls.join(), "Infinity", "ended at once, the distance left infinite");
});

test("obstacles far larger than the mesh: each update returns", function () {
    var m = jsb.NavMesh.create(MESH, SETTINGS);
    [[1e8, 2], [1e30, 2], [1, 1e30]].forEach(function (size) {
        var o = jsb.NavMeshObstacle.create(size[0], size[1]);
        m.addNavMeshObstacle(o);
        for (var i = 0; i < 10; ++i) m.update(1 / 60);
        m.removeNavMeshObstacle(o);
        m.update(1 / 60);
    });
});

test("the messages of the three classes and of move", function () {
    var a = new jsb.NavMeshAgent(), o = new jsb.NavMeshObstacle(), m = new jsb.NavMesh();
    var agent = "js_cocos2dx_navmesh_NavMeshAgent_", obstacle = "js_cocos2dx_navmesh_NavMeshObstacle_",
        mesh = "js_cocos2dx_navmesh_NavMesh_", move = "jsb_cocos2dx_navmesh_NavMeshAgent_move";
    assertAllThrow([
        [function () { a.setMaxSpeed(); }, agent + "setMaxSpeed : wrong number of arguments: 0, was expecting 1"],
        [function () { a.getRadius(1); }, agent + "getRadius : wrong number of arguments: 1, was expecting 0"],
        [function () { a.setMaxSpeed(NaN); }, agent + "setMaxSpeed : Error processing arguments"],
        [function () { a.setOrientationRefAxes(5); }, agent + "setOrientationRefAxes : Error processing arguments"],
        [function () { jsb.NavMeshAgent.prototype.pause.call({}); }, agent + "pause : Invalid Native Object"],
        [function () { jsb.NavMeshAgent.prototype.pause.call(o); }, agent + "pause : Invalid Native Object"],
        [function () { jsb.NavMeshAgent.create(); }, agent + "create : wrong number of arguments"],
        [function () { jsb.NavMeshAgent.getNavMeshAgentComponentName(1); },
         agent + "getNavMeshAgentComponentName : wrong number of arguments"],
        [function () { o.initWith(1); }, obstacle + "initWith : wrong number of arguments: 1, was expecting 2"],
        [function () { o.initWith(1, NaN); }, obstacle + "initWith : Error processing arguments"],
        [function () { jsb.NavMeshObstacle.create(1); }, obstacle + "create : wrong number of arguments"],
        [function () { jsb.NavMeshObstacle.getNavMeshObstacleComponentName(1); },
         obstacle + "getNavMeshObstacleComponentName : wrong number of arguments"],
        [function () { m.addNavMeshAgent(o); }, mesh + "addNavMeshAgent : Error processing arguments"],
        [function () { m.addNavMeshObstacle(a); }, mesh + "addNavMeshObstacle : Error processing arguments"],
        [function () { m.addNavMeshAgent(5); }, mesh + "addNavMeshAgent : Error processing arguments"],
        [function () { m.addNavMeshAgent({}); }, "Invalid Native Object"],
        [function () { m.debugDraw(a); }, mesh + "debugDraw : Error processing arguments"],
        [function () { m.update(); }, mesh + "update : wrong number of arguments: 0, was expecting 1"],
        [function () { jsb.NavMesh.create(MESH); }, mesh + "create : wrong number of arguments"],
        [function () { a.move(); }, move + " : wrong number of arguments: 0, was expecting 1 or 2"],
        [function () { a.move({ x: 1, y: 0, z: 1 }, null, 3); },
         move + " : wrong number of arguments: 3, was expecting 1 or 2"],
        [function () { a.move(5); }, move + " : Error processing arguments"],
        [function () { a.move("here", function () {}); }, move + " : Error processing arguments"],
        [function () { a.move.call({}, { x: 1, y: 0, z: 1 }); }, "Invalid Native Object"],
        [function () { a.move.call(3, { x: 1, y: 0, z: 1 }); }, "Invalid Native Object"],
        [function () { a.move({ get x() { throw new Error("no x"); }, y: 0, z: 0 }); }, "no x"],
    ]);
});

// A running scene with the mesh: agents on nodes of the scene, moved by
// the scene's frames.
var scene = new cc.Scene();
var navMesh = jsb.NavMesh.create(MESH, SETTINGS);
scene.setNavMesh(navMesh);
function agentAt(x, z) {
    var node = new cc.Node();
    node.setPosition3D({ x: x, y: 0, z: z });
    scene.addChild(node);
    var a = jsb.NavMeshAgent.create(params({}));
    node.addComponent(a);
    navMesh.addNavMeshAgent(a);
    return a;
}

asyncStep("move calls its function with the agent and a number, this the agent, ending with 0", function (finish) {
    var a = agentAt(-5, 7), calls = [];
    a.move({ x: 5, y: 0, z: 7 }, function (agent, remaining) {
        calls.push([this === a, agent === a, typeof remaining, remaining, arguments.length]);
        forceGC();
        if (remaining === 0) finish(function () {
            assert(calls.length > 10, "called while it walks");
            calls.forEach(function (c, i) { assertEq(c.slice(0, 3).join() + "," + c[4], "true,true,number,2", "call " + i); });
            assert(calls[0][3] > 9, "the distance left at first");
            assertEq(scene.getNavMesh(), navMesh);
            navMesh.removeNavMeshAgent(a);
        });
    });
});

// The scene is its parent: its transform makes (inf, NaN, NaN) of 1e39.
asyncStep("an agent whose node stands at 1e39 stays off the mesh; another walks to its destination", function (finish) {
    var stray = agentAt(-5, 0), a = agentAt(-5, 7), node = stray.getOwner();
    node.setPosition3D({ x: 1e39, y: 0, z: 0 });
    stray.move({ x: 5, y: 0, z: 0 });
    a.move({ x: 5, y: 0, z: 7 }, function (agent, remaining) {
        if (remaining === 0) finish(function () {
            assertEq(node.getPosition3D().x, Infinity, "its node stays where it is");
            navMesh.removeNavMeshAgent(stray); navMesh.removeNavMeshAgent(a);
        });
    });
});

asyncStep("a throwing callback is reported at each call and the scene goes on", function (finish) {
    var a = agentAt(-5, 4.5), b = agentAt(-5, 9), thrown = 0, other = 0;
    a.move({ x: 5, y: 0, z: 5 }, function () { thrown++; throw new Error("thrown by a move callback"); });
    b.move({ x: 5, y: 0, z: 9 }, function (agent, remaining) {
        other++;
        if (remaining === 0) finish(function () {
            assert(thrown > 10, "called again after throwing: " + thrown);
            assert(other > 10);
            navMesh.removeNavMeshAgent(a); navMesh.removeNavMeshAgent(b);
        });
    });
});

asyncStep("a second argument that is no function is reported at each call; the agent still walks", function (finish) {
    var a = agentAt(-5, 7);
    var node = scene.getChildren()[scene.getChildren().length - 1];
    a.move({ x: 5, y: 0, z: 7 }, 42);
    scene.scheduleOnce(function () {
        finish(function () {
            assert(node.getPosition3D().x > 4, "it got there: " + node.getPosition3D().x);
            navMesh.removeNavMeshAgent(a);
        });
    }, 6);
});

asyncStep("getCurrentOffMeshLinkData while crossing: startPosition and endPosition, each {x, y, z}", function (finish) {
    var a = agentAt(-5, -6), seen = null;
    var watch = function () {
        if (a.isOnOffMeshLink() && !seen) seen = a.getCurrentOffMeshLinkData();
    };
    scene.schedule(watch, 0);
    a.move({ x: 5, y: 0, z: -6 }, function (agent, remaining) {
        if (remaining !== 0) return;
        scene.unschedule(watch);
        finish(function () {
            assert(seen, "it went over the link");
            assertEq(Object.keys(seen).join(), "startPosition,endPosition");
            assertEq(JSON.stringify(seen.startPosition), '{"x":-1.5,"y":0,"z":-6}');
            assertEq(JSON.stringify(seen.endPosition), '{"x":1.5,"y":0,"z":-6}');
            var d = Object.getOwnPropertyDescriptor(seen, "endPosition");
            assert(d.enumerable && !d.configurable, "enumerable and permanent");
            assertEq(JSON.stringify(a.getCurrentOffMeshLinkData()),
                     '{"startPosition":{"x":0,"y":0,"z":0},"endPosition":{"x":0,"y":0,"z":0}}');
        });
    });
});

cc.director.runWithScene(scene);
runAsyncSteps(scene);

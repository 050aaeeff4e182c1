// gc-each-frame-too
// The physics3d module: its twelve classes on jsb, the natives of the world,
// objects, bodies, shapes, components and physics sprites with their
// messages, bodies made from descriptions, and in a scene with a 3D physics
// world ray casts and collision callbacks.
// A collision callback that throws is reported at each collision:
// expect-stderr: thrown by a collision callback
// The hand-written natives log their own source file, under their own names:
// expect-stdout: File ..\manual\physics3d\jsb_cocos2dx_physics3d_manual: Line:
// expect-stdout: js_cocos2dx_physics3d_Physics3DShape_createHeightfield : Error processing arguments
//
// expect-stdout: Function: js_cocos2dx_physics3d_Physics3dShape_initMesh
// expect-stdout: js_cocos2dx_physics3d_Physics3DShape_initMesh : Invalid Native Object
//
// expect-stdout: Function: js_cocos2dx_PhysicsSprite3D_create
// expect-stdout: js_cocos2dx_physics3d_PhysicsSprite3D_create : Error processing arguments
//
// The generated ones the module's:
// expect-stdout: File ..\auto\jsb_cocos2dx_physics3d_auto: Line:
// expect-stdout: js_cocos2dx_physics3d_Physics3DWorld_init : Error processing arguments
// A number infinite as a 32-bit float is refused with one line:
// expect-stdout: Physics3DRigidBody::setFriction: refused: a number it was given is not finite as a 32-bit float

var W = "js_cocos2dx_physics3d_Physics3DWorld_", O = "js_cocos2dx_physics3d_Physics3DObject_",
    B = "js_cocos2dx_physics3d_Physics3DRigidBody_", S = "js_cocos2dx_physics3d_Physics3DShape_",
    C = "js_cocos2dx_physics3d_Physics3DComponent_", P = "js_cocos2dx_physics3d_PhysicsSprite3D_";
var NOT_AVAILABLE = "Constructor for the requested class is not available, please refer to the API reference.";
var CLASSES = ["Physics3DConstraint", "Physics3D6DofConstraint", "Physics3DObject", "Physics3DRigidBody",
               "Physics3DWorld", "Physics3DSliderConstraint", "Physics3DComponent", "Physics3DConeTwistConstraint",
               "Physics3DPointToPointConstraint", "PhysicsSprite3D", "Physics3DHingeConstraint", "Physics3DShape"];
// The engine's shape kinds.
var BOX = 1, SPHERE = 2, CYLINDER = 3, CAPSULE = 4, MESH = 6, HEIGHT_FIELD = 7;

function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && name !== "prototype" && typeof holder[name] === "function";
    });
}
function near(a, b) { return Math.abs(a - b) < 1e-4; }
// A column-major translation matrix.
function at(x, y, z) { return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]; }
function box(x, y, z) { return jsb.Physics3DShape.createBox({ x: x, y: y, z: z }); }
var TRIANGLE = [{ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: 0, z: 1 }];

test("jsb holds the twelve classes in order, under their parents", function () {
    var published = Object.getOwnPropertyNames(jsb).filter(function (n) { return CLASSES.indexOf(n) >= 0; });
    assertEq(published.join(), CLASSES.join());
    var parents = [
        ["Physics3DHingeConstraint", jsb.Physics3DConstraint], ["Physics3D6DofConstraint", jsb.Physics3DConstraint],
        ["Physics3DSliderConstraint", jsb.Physics3DConstraint], ["Physics3DConeTwistConstraint", jsb.Physics3DConstraint],
        ["Physics3DPointToPointConstraint", jsb.Physics3DConstraint], ["Physics3DRigidBody", jsb.Physics3DObject],
        ["Physics3DComponent", cc.Component], ["PhysicsSprite3D", jsb.Sprite3D],
    ];
    parents.forEach(function (p) {
        assert(Object.getPrototypeOf(jsb[p[0]].prototype) === p[1].prototype, p[0]);
    });
    ["Physics3DConstraint", "Physics3DObject", "Physics3DWorld", "Physics3DShape"].forEach(function (name) {
        assert(Object.getPrototypeOf(jsb[name].prototype) === Object.prototype, name);
    });
    CLASSES.forEach(function (name) {
        assert(!jsb[name].hasOwnProperty("extend"), name + ".extend");
        assert(!jsb[name].prototype.hasOwnProperty("ctor"), name + ".ctor");
    });
    assert(!jsb.Physics3DConstraint.hasOwnProperty("create") && !jsb.Physics3DObject.hasOwnProperty("create"));
});

test("the constructors: generated ones make paired objects, the constraint base only while initializing", function () {
    ["Physics3DRigidBody", "Physics3DWorld", "Physics3DShape", "Physics3DComponent", "PhysicsSprite3D",
     "Physics3DHingeConstraint", "Physics3D6DofConstraint"].forEach(function (name) {
        var made = new jsb[name]();
        assert(made instanceof jsb[name], name);
        assertEq(made.__nativeObj, true, name);
    });
    assertThrows(function () { new jsb.Physics3DConstraint(); }, NOT_AVAILABLE);
    initializing = true;
    var bare = new jsb.Physics3DConstraint();
    initializing = false;
    assert(bare instanceof jsb.Physics3DConstraint);
    assertEq(bare.__nativeObj, true);
    assertThrows(function () { new jsb.Physics3DConstraint(); }, NOT_AVAILABLE, "after initializing");
});

test("the method and static tables", function () {
    var rows = [
        [jsb.Physics3DWorld.prototype, [
            "setGravity", "stepSimulate", "needCollisionChecking", "collisionChecking", "setGhostPairCallback", "init",
            "removeAllPhysics3DObjects", "isDebugDrawEnabled", "removeAllPhysics3DConstraints", "getGravity",
            "removePhysics3DConstraint", "addPhysics3DObject", "setDebugDrawEnable", "removePhysics3DObject",
            "getPhysicsObject", "addPhysics3DConstraint", "debugDraw", "sweepShape", "rayCast"]],
        [jsb.Physics3DWorld, ["create"]],
        [jsb.Physics3DObject.prototype, [
            "setUserData", "getUserData", "getObjType", "setPhysicsWorld", "getWorldTransform", "getPhysicsWorld",
            "setMask", "getCollisionCallback", "getMask", "needCollisionCallback", "setCollisionCallback"]],
        [jsb.Physics3DRigidBody.prototype, [
            "setGravity", "getFriction", "setAngularFactor", "addConstraint", "getRigidBody", "getTotalForce",
            "getConstraintCount", "applyCentralForce", "setMassProps", "setFriction", "setKinematic", "setDamping",
            "applyImpulse", "isKinematic", "applyTorque", "setCcdMotionThreshold", "setRollingFriction",
            "getCcdMotionThreshold", "getLinearFactor", "applyDamping", "getAngularVelocity", "init",
            "applyTorqueImpulse", "setActive", "setLinearFactor", "setLinearVelocity", "getLinearVelocity",
            "setCcdSweptSphereRadius", "applyForce", "setAngularVelocity", "applyCentralImpulse", "getGravity",
            "getRollingFriction", "setCenterOfMassTransform", "setInvInertiaDiagLocal", "removeConstraint",
            "getTotalTorque", "getInvMass", "getConstraint", "getRestitution", "getCcdSweptSphereRadius",
            "getHitFraction", "getAngularDamping", "getInvInertiaDiagLocal", "getCenterOfMassTransform",
            "getAngularFactor", "setRestitution", "setHitFraction", "getLinearDamping"]],
        [jsb.Physics3DRigidBody, ["create"]],
        [jsb.Physics3DShape.prototype, [
            "initConvexHull", "getbtShape", "initSphere", "initBox", "initCapsule", "initCylinder", "getShapeType",
            "initMesh", "initHeightfield"]],
        [jsb.Physics3DShape, ["createBox", "createCylinder", "createConvexHull", "createCapsule", "createSphere",
                              "createMesh", "createHeightfield"]],
        [jsb.Physics3DComponent.prototype, [
            "syncNodeToPhysics", "addToPhysicsWorld", "syncPhysicsToNode", "getPhysics3DObject", "setPhysics3DObject",
            "setSyncFlag", "setTransformInPhysics"]],
        [jsb.Physics3DComponent, ["create", "getPhysics3DComponentName"]],
        [jsb.PhysicsSprite3D.prototype, ["syncNodeToPhysics", "syncPhysicsToNode", "getPhysicsObj", "setSyncFlag"]],
        [jsb.PhysicsSprite3D, ["create"]],
    ];
    rows.forEach(function (r, i) {
        assertEq(ownFunctions(r[0]).join(), r[1].join(), "row " + i);
    });
    // The hand-written ones: read-only and permanent, with their declared counts.
    [[jsb.PhysicsSprite3D, "create", 2], [jsb.Physics3DRigidBody, "create", 1], [jsb.Physics3DShape, "createMesh", 2],
     [jsb.Physics3DShape, "createHeightfield", 8], [jsb.Physics3DShape.prototype, "initMesh", 2],
     [jsb.Physics3DShape.prototype, "initHeightfield", 8], [jsb.Physics3DObject.prototype, "setCollisionCallback", 2],
     [jsb.Physics3DWorld.prototype, "rayCast", 2]].forEach(function (r) {
        var d = Object.getOwnPropertyDescriptor(r[0], r[1]);
        assert(!d.writable && !d.configurable && !d.enumerable, r[1] + " is read-only and permanent");
        assertEq(d.value.length, r[2], r[1]);
    });
    var generated = Object.getOwnPropertyDescriptor(jsb.Physics3DShape, "createBox");
    assert(generated.enumerable && !generated.configurable, "generated rows are enumerable and permanent");
});

var scene = new cc.Scene();
scene.initWithPhysics();
var world = scene.getPhysics3DWorld();

test("the world of a scene is one object; its natives and messages", function () {
    assert(world instanceof jsb.Physics3DWorld);
    assert(scene.getPhysics3DWorld() === world, "the same object every time");
    var g = world.getGravity();
    assertEq(Object.keys(g).join(), "x,y,z");
    assert(near(g.y, -9.8) && g.x === 0 && g.z === 0, JSON.stringify(g));
    assert(world.getGravity() !== g, "a new object every call");
    world.setGravity({ x: 0, y: -20, z: 0 });
    assertEq(world.getGravity().y, -20);
    world.setGravity(g);
    assertEq(world.isDebugDrawEnabled(), false);
    world.setDebugDrawEnable(1);
    assertEq(world.isDebugDrawEnabled(), true);
    world.setDebugDrawEnable(false);
    assertEq(world.needCollisionChecking(), false);
    assertEq(world.getPhysicsObject(null), null);
    world.addPhysics3DObject(null);
    world.stepSimulate("0.01");
    var shape = box(1, 1, 1), body = jsb.Physics3DRigidBody.create({ mass: 1, shape: shape });
    assertAllThrow([
        [function () { jsb.Physics3DWorld.create(); }, W + "create : wrong number of arguments"],
        [function () { jsb.Physics3DWorld.create({}); }, W + "create : Error processing arguments"],
        [function () { world.init(); }, W + "init : wrong number of arguments: 0, was expecting 1"],
        [function () { world.init({ gravity: { x: 0, y: 0, z: 0 } }); }, W + "init : Error processing arguments"],
        [function () { world.stepSimulate(NaN); }, W + "stepSimulate : Error processing arguments"],
        [function () { world.addPhysics3DObject(5); }, W + "addPhysics3DObject : Error processing arguments"],
        [function () { world.addPhysics3DObject(shape); }, W + "addPhysics3DObject : Error processing arguments"],
        [function () { world.addPhysics3DObject({}); }, "Invalid Native Object"],
        [function () { world.addPhysics3DConstraint(); }, W + "addPhysics3DConstraint : wrong number of arguments: 0, was expecting 1"],
        [function () { world.addPhysics3DConstraint(null, true, 1); }, W + "addPhysics3DConstraint : wrong number of arguments: 3, was expecting 1"],
        [function () { world.getPhysicsObject(body); }, W + "getPhysicsObject : Error processing arguments"],
        [function () { world.debugDraw(5); }, W + "debugDraw : Error processing arguments"],
        [function () { world.sweepShape(shape, at(0, 0, 0), at(0, 1, 0)); }, W + "sweepShape : wrong number of arguments: 3, was expecting 4"],
        [function () { world.sweepShape({}, at(0, 0, 0), at(0, 1, 0), null); }, "Invalid Native Object"],
        [function () { world.sweepShape(shape, at(0, 0, 0), at(0, 1, 0), null); }, W + "sweepShape : Error processing arguments"],
        [function () { world.getGravity(1); }, W + "getGravity : wrong number of arguments: 1, was expecting 0"],
        [function () { jsb.Physics3DWorld.prototype.getGravity.call({}); }, W + "getGravity : Invalid Native Object"],
        [function () { world.rayCast({ x: 0, y: 0, z: 0 }); }, W + "rayCast : wrong number of arguments: 1, was expecting 2"],
        [function () { world.rayCast({ x: 0, y: 0, z: 0 }, 5); }, W + "rayCast : Error processing arguments"],
        [function () { jsb.Physics3DWorld.prototype.rayCast.call({}); }, W + "rayCast : Invalid Native Object"],
    ]);
    // Constraints: one flag or none; removing one that is not there does nothing.
    world.addPhysics3DConstraint(null);
    world.addPhysics3DConstraint(null, false);
    world.removePhysics3DConstraint(null);
    world.removeAllPhysics3DConstraints();
    // A world never initialised finds nothing.
    var bare = new jsb.Physics3DWorld();
    bare.addPhysics3DObject(body);
    assertEq(bare.rayCast({ x: 0, y: 10, z: 0 }, { x: 0, y: -10, z: 0 }), false);
});

test("objects and bodies: the object natives, the rule-made ones, the overloads and their messages", function () {
    var body = new jsb.Physics3DRigidBody();
    assertEq(body.getRigidBody(), null, "no Bullet body before init");
    assertEq(body.getInvMass(), 0);
    assertEq(body.init({}), false, "no shape");
    assertEq(body.init(5), false, "a value that is no object is an empty description");
    assertEq(body.init({ mass: 2, shape: box(1, 1, 1) }), true);
    assertEq(body.getRigidBody(), null, "Bullet's body has no script class");
    assertEq(body.getObjType(), 1);
    assertEq(body.getUserData(), null);
    assertEq(body.getCollisionCallback(), null);
    assertEq(body.needCollisionCallback(), false);
    body.setCollisionCallback(function () {}, null);
    assertEq(body.needCollisionCallback(), true);
    assertEq(body.getCollisionCallback(), null, "a callback reads as null");
    body.setMask(0x80000000);
    assertEq(body.getMask(), 2147483648);
    body.setMask(-1);
    assertEq(body.getMask(), 4294967295);
    assertEq(body.getPhysicsWorld(), null);
    body.setPhysicsWorld(world);
    assert(body.getPhysicsWorld() === world);
    body.setPhysicsWorld(null);
    assertEq(body.getPhysicsWorld(), null);
    assertEq(body.getWorldTransform().length, 16);
    assertEq(JSON.stringify(body.getCenterOfMassTransform()), JSON.stringify(at(0, 0, 0)));
    body.setCenterOfMassTransform(at(1, 2, 3));
    assertEq(body.getWorldTransform()[13], 2);
    assert(near(body.getInvMass(), 0.5), "mass 2");
    body.setMassProps(4, { x: 1, y: 1, z: 1 });
    assert(near(body.getInvMass(), 0.25), "mass 4");
    body.setAngularFactor(0.5);
    assertEq(JSON.stringify(body.getAngularFactor()), '{"x":0.5,"y":0.5,"z":0.5}');
    body.setAngularFactor({ x: 1, y: 0, z: 1 });
    assertEq(JSON.stringify(body.getAngularFactor()), '{"x":1,"y":0,"z":1}');
    body.setFriction("0.5");
    assertEq(body.getFriction(), 0.5);
    body.setDamping(0.25, 0.5);
    assertEq(body.getLinearDamping() + "," + body.getAngularDamping(), "0.25,0.5");
    body.setLinearVelocity({ x: 1, y: 2, z: 3 });
    assertEq(JSON.stringify(body.getLinearVelocity()), '{"x":1,"y":2,"z":3}');
    body.setKinematic(1);
    assertEq(body.isKinematic(), true);
    body.setKinematic(0);
    assertEq(body.getConstraintCount(), 0);
    assertEq(body.getConstraint(0), null);
    body.removeConstraint(null);
    body.removeConstraint("1");
    assertAllThrow([
        [function () { body.setUserData(1); }, O + "setUserData : Error processing arguments"],
        [function () { body.setUserData(1, 2); }, O + "setUserData : wrong number of arguments: 2, was expecting 1"],
        [function () { body.setPhysicsWorld(5); }, O + "setPhysicsWorld : Error processing arguments"],
        [function () { body.setPhysicsWorld({}); }, "Invalid Native Object"],
        [function () { body.setMask(NaN); }, O + "setMask : Error processing arguments"],
        [function () { jsb.Physics3DObject.prototype.getMask.call({}); }, O + "getMask : Invalid Native Object"],
        [function () { body.setAngularFactor("abc"); }, B + "setAngularFactor : wrong number of arguments"],
        [function () { body.setAngularFactor(); }, B + "setAngularFactor : wrong number of arguments"],
        [function () { body.removeConstraint("abc"); }, B + "removeConstraint : wrong number of arguments"],
        [function () { body.removeConstraint({}); }, "Invalid Native Object"],
        [function () { body.removeConstraint(1, 2); }, B + "removeConstraint : wrong number of arguments"],
        [function () { body.setFriction(NaN); }, B + "setFriction : Error processing arguments"],
        [function () { body.getFriction(1); }, B + "getFriction : wrong number of arguments: 1, was expecting 0"],
        [function () { body.applyForce({ x: 1, y: 0, z: 0 }); }, B + "applyForce : wrong number of arguments: 1, was expecting 2"],
        [function () { body.setMassProps(1, 5); }, B + "setMassProps : Error processing arguments"],
        [function () { body.addConstraint(body); }, B + "addConstraint : Error processing arguments"],
        [function () { body.getConstraint(NaN); }, B + "getConstraint : Error processing arguments"],
        [function () { body.setCenterOfMassTransform(5); }, B + "setCenterOfMassTransform : Error processing arguments"],
        [function () { jsb.Physics3DRigidBody.prototype.getInvMass.call(world); }, B + "getInvMass : Invalid Native Object"],
        [function () { body.setCollisionCallback(function () {}); }, "jsb_cocos2d_Physics3DObject_setCollisionCallback : wrong number of arguments"],
        [function () { jsb.Physics3DObject.prototype.setCollisionCallback.call({}, null, null); },
         "jsb_cocos2d_Physics3DObject_setCollisionCallback : Invalid Native Object"],
    ]);
});

test("jsb.Physics3DRigidBody.create: descriptions read raw, null without a body", function () {
    var shape = box(1, 1, 1);
    assertEq(jsb.Physics3DRigidBody.create({}), null, "an empty description has no shape");
    assertEq(jsb.Physics3DRigidBody.create(null), null);
    assertEq(jsb.Physics3DRigidBody.create({ shape: new cc.Node(), mass: 1 }), null, "a node is no shape");
    assertEq(jsb.Physics3DRigidBody.create({ shape: {}, mass: 1 }), null, "nor is an unpaired object");
    var rows = [[undefined, 0], [5, 0.2], ["5", 0], [true, 1], [false, 0], [null, 0], [{ valueOf: function () { return 5; } }, 0]];
    rows.forEach(function (r) {
        var body = jsb.Physics3DRigidBody.create({ mass: r[0], shape: shape });
        assert(body instanceof jsb.Physics3DRigidBody, String(r[0]));
        assert(near(body.getInvMass(), r[1]), "mass " + describeValue(r[0]) + ": " + body.getInvMass());
    });
    var placed = jsb.Physics3DRigidBody.create({ mass: 1, shape: shape, originalTransform: at(4, 5, 6) });
    assertEq(placed.getWorldTransform().slice(12, 15).join(), "4,5,6");
    assert(jsb.Physics3DRigidBody.create({ mass: 1, shape: shape }) !== placed, "a new body each time");
    assertAllThrow([
        [function () { jsb.Physics3DRigidBody.create(); }, B + "create : wrong number of arguments"],
        [function () { jsb.Physics3DRigidBody.create({}, {}); }, B + "create : wrong number of arguments"],
    ]);
    var thrown = { get mass() { throw new Error("from a getter"); } };
    assertThrows(function () { jsb.Physics3DRigidBody.create(thrown); }, "from a getter");
});

// Script numbers reach Bullet as 32-bit floats: 1e-320 and 1e-46 are 0 as one
// and taken as 0; 1e39 is infinite, and a call given it makes nothing or
// changes nothing (one log line): in Bullet it made NaN of the body and of
// every body it touched.
test("numbers 0 or infinite as 32-bit floats: 0 is taken, infinity refused", function () {
    var shape = box(1, 1, 1), tiny = [1e-320, 1e-46], huge = 1e39;
    tiny.forEach(function (t) {
        assertEq(jsb.Physics3DRigidBody.create({ mass: t, shape: shape }).getInvMass(), 0, "mass " + t + ": static");
        assertEq(jsb.Physics3DShape.createSphere(t).getShapeType(), SPHERE, "radius " + t);
    });
    var made = [
        jsb.Physics3DRigidBody.create({ mass: huge, shape: shape }),
        jsb.Physics3DRigidBody.create({ mass: 1, shape: shape, originalTransform: at(0, huge, 0) }),
        jsb.Physics3DRigidBody.create({ mass: 1, shape: shape, localInertia: { x: huge, y: 1, z: 1 } }),
        jsb.Physics3DShape.createSphere(huge), jsb.Physics3DShape.createBox({ x: 1, y: huge, z: 1 }),
        jsb.Physics3DShape.createCapsule(1, huge),
        jsb.Physics3DShape.createMesh([{ x: huge, y: 0, z: 0 }].concat(TRIANGLE), 3),
        jsb.Physics3DShape.createHeightfield(2, 2, [0, 1, huge, 0], 1, 0, 1, true, false),
        jsb.Physics3DComponent.create(jsb.Physics3DRigidBody.create({ mass: 1, shape: shape }),
                                      { x: huge, y: 0, z: 0 }),
    ];
    made.forEach(function (m, i) { assertEq(m, null, "made " + i); });
    // [setter, getter, whether it takes a vector]
    var rows = [["setFriction", "getFriction", false], ["setRestitution", "getRestitution", false],
                ["setRollingFriction", "getRollingFriction", false], ["setHitFraction", "getHitFraction", false],
                ["setCcdMotionThreshold", "getCcdMotionThreshold", false],
                ["setLinearVelocity", "getLinearVelocity", true], ["setAngularVelocity", "getAngularVelocity", true],
                ["setLinearFactor", "getLinearFactor", true], ["setGravity", "getGravity", true]];
    var body = jsb.Physics3DRigidBody.create({ mass: 1, shape: shape });
    rows.forEach(function (r) {
        var set = function (value) { body[r[0]](r[2] ? { x: value, y: 0.5, z: 0.5 } : value); };
        var get = function () { var got = body[r[1]](); return r[2] ? got.x : got; };
        set(0.5);
        set(huge);
        assertEq(get(), 0.5, r[0] + "(1e39) changes nothing");
        tiny.forEach(function (t) {
            set(0.5);
            set(t);
            assertEq(get(), 0, r[0] + "(" + t + ")");
        });
    });
    body.setLinearVelocity({ x: 0, y: 0, z: 0 });
    body.applyCentralImpulse({ x: huge, y: 0, z: 0 });
    body.applyImpulse({ x: 1, y: 0, z: 0 }, { x: 0, y: huge, z: 0 });
    assertEq(JSON.stringify(body.getLinearVelocity()), '{"x":0,"y":0,"z":0}', "the impulses are refused");
    body.setMassProps(huge, { x: 1, y: 1, z: 1 });
    assert(near(body.getInvMass(), 1), "mass 1e39 is refused");
    var gravity = world.getGravity();
    world.setGravity({ x: 0, y: -huge, z: 0 });
    assertEq(JSON.stringify(world.getGravity()), JSON.stringify(gravity));
    assertEq(world.rayCast({ x: 0, y: huge, z: 0 }, { x: 0, y: -10, z: 0 }), false);
});

test("shapes: the creators of each kind, the convex hull refused, meshes and height fields", function () {
    var kinds = [
        [jsb.Physics3DShape.createBox({ x: 1, y: 2, z: 3 }), BOX], [jsb.Physics3DShape.createSphere("2"), SPHERE],
        [jsb.Physics3DShape.createCylinder(1, 2), CYLINDER], [jsb.Physics3DShape.createCapsule(1, 2), CAPSULE],
        [jsb.Physics3DShape.createMesh(TRIANGLE, 3), MESH],
        [jsb.Physics3DShape.createHeightfield(2, 2, [0, 1, 1, 0], 1, 0, 1, true, false), HEIGHT_FIELD],
        [jsb.Physics3DShape.createHeightfield(2, 2, [0, 1, 1, 0], 1, 0, 1, true, false, true), HEIGHT_FIELD],
        [new jsb.Physics3DShape(), 0],
    ];
    kinds.forEach(function (k, i) {
        assert(k[0] instanceof jsb.Physics3DShape, "row " + i);
        assertEq(k[0].getShapeType(), k[1], "row " + i);
        assertEq(k[0].getbtShape(), null, "row " + i);
    });
    var s = new jsb.Physics3DShape();
    assertEq(s.initSphere(1), true);
    assertEq(s.initBox({ x: 1, y: 1, z: 1 }), false, "a shape has one kind");
    assertEq(new jsb.Physics3DShape().initCapsule(1, 1), true);
    assertEq(new jsb.Physics3DShape().initCylinder(1, 1), true);
    assertEq(new jsb.Physics3DShape().initMesh(TRIANGLE, 3), true);
    assertEq(new jsb.Physics3DShape().initHeightfield(2, 2, [0, 0, 0, 0], 1, 0, 1, true, false), true);
    // No points read where none were given.
    assertEq(jsb.Physics3DShape.createMesh([], 0), null);
    assertEq(jsb.Physics3DShape.createMesh("abc", 0), null, "no array: no points");
    assertEq(jsb.Physics3DShape.createMesh(TRIANGLE, 2), null, "no whole triangle");
    assertEq(jsb.Physics3DShape.createConvexHull(null, 0), null);
    assertEq(new jsb.Physics3DShape().initConvexHull(null, 0), false);
    var hull = [{ x: 0, y: 0, z: 0 }, { x: 1, y: 0, z: 0 }, { x: 0, y: 1, z: 0 }, { x: 0, y: 0, z: 1 }];
    var mesh = "js_cocos2dx_physics3d_Physics3dShape_createMesh", initMesh = "js_cocos2dx_physics3d_Physics3DShape_initMesh";
    var heights = "js_cocos2dx_physics3d_Physics3DShape_createHeightfield";
    var initHeights = "js_cocos2dx_physics3d_Physics3DShape_initHeightfield";
    var tooLong = [];
    tooLong.length = (1 << 24) + 1;
    assertAllThrow([
        [function () { jsb.Physics3DShape.createSphere("abc"); }, S + "createSphere : Error processing arguments"],
        [function () { jsb.Physics3DShape.createBox({ x: 1, y: 1, z: 1 }, 2); }, S + "createBox : wrong number of arguments"],
        [function () { new jsb.Physics3DShape().initBox(); }, S + "initBox : wrong number of arguments: 0, was expecting 1"],
        [function () { jsb.Physics3DShape.prototype.initBox.call({}); }, S + "initBox : Invalid Native Object"],
        [function () { jsb.Physics3DShape.createCylinder(1, NaN); }, S + "createCylinder : Error processing arguments"],
        // The hull's points have no script form: an array is an unpaired object,
        // a paired one names no points, and null names none.
        [function () { jsb.Physics3DShape.createConvexHull(hull, 4); }, "Invalid Native Object"],
        [function () { jsb.Physics3DShape.createConvexHull(box(1, 1, 1), 4); }, S + "createConvexHull : Error processing arguments"],
        [function () { jsb.Physics3DShape.createConvexHull(null, 3); }, S + "createConvexHull : Error processing arguments"],
        [function () { jsb.Physics3DShape.createConvexHull(5, 0); }, S + "createConvexHull : Error processing arguments"],
        [function () { jsb.Physics3DShape.createConvexHull(null); }, S + "createConvexHull : wrong number of arguments"],
        [function () { new jsb.Physics3DShape().initConvexHull(hull, 4); }, "Invalid Native Object"],
        [function () { new jsb.Physics3DShape().initConvexHull(null, 3); }, S + "initConvexHull : Error processing arguments"],
        // Counts must lie within the points given.
        [function () { jsb.Physics3DShape.createMesh(TRIANGLE); }, mesh + " : wrong number of arguments"],
        [function () { jsb.Physics3DShape.createMesh(TRIANGLE, 4); }, mesh + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createMesh(TRIANGLE, -1); }, mesh + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createMesh(null, 3); }, mesh + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createMesh(TRIANGLE, NaN); }, mesh + " : Error processing arguments"],
        [function () { new jsb.Physics3DShape().initMesh(TRIANGLE); }, initMesh + " : wrong number of arguments"],
        [function () { jsb.Physics3DShape.prototype.initMesh.call({}, TRIANGLE); }, initMesh + " : wrong number of arguments"],
        [function () { jsb.Physics3DShape.prototype.initMesh.call({}, TRIANGLE, 3); }, initMesh + " : Invalid Native Object"],
        [function () { new jsb.Physics3DShape().initMesh(TRIANGLE, 6); }, initMesh + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createMesh(tooLong, 3); }, mesh + " : Error processing arguments"],
        // Height fields take eight or nine arguments, and heights enough for their grid.
        [function () { jsb.Physics3DShape.createHeightfield(2, 2, [0, 0, 0, 0], 1, 0, 1, true); }, heights + " : wrong number of arguments"],
        [function () { jsb.Physics3DShape.createHeightfield(2, 2, [0, 0, 0, 0], 1, 0, 1, true, false, false, 1); }, heights + " : wrong number of arguments"],
        [function () { jsb.Physics3DShape.createHeightfield(2, 2, [0, 0, 0], 1, 0, 1, true, false); }, heights + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createHeightfield(3, 3, "abc", 1, 0, 1, true, false); }, heights + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createHeightfield(2, 2, tooLong, 1, 0, 1, true, false); }, heights + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createHeightfield(2, 2, [0, 0, 0, 0], 1, NaN, 1, true, false); }, heights + " : Error processing arguments"],
        [function () { jsb.Physics3DShape.createHeightfield(2, 2, [0, "x", 0, 0], 1, 0, 1, true, false); }, "not supported type in array"],
        [function () { new jsb.Physics3DShape().initHeightfield(2, 2, [0, 0, 0, 0], 1, 0, 1, true); }, initHeights + " : wrong number of arguments"],
        [function () { jsb.Physics3DShape.prototype.initHeightfield.call({}, 2, 2, [0, 0, 0, 0], 1, 0, 1, true, false); }, initHeights + " : Invalid Native Object"],
        [function () { new jsb.Physics3DShape().initHeightfield(4, 4, [0, 0, 0, 0], 1, 0, 1, true, false); }, initHeights + " : Error processing arguments"],
    ]);
    // A height field of bytes takes the same list: the engine reads the
    // first width x length bytes of its floats.
    assertEq(jsb.Physics3DShape.createHeightfield(2, 2, [0, 0, 0, 0], 1, 0, 1, false, false).getShapeType(), HEIGHT_FIELD);
});

test("components: create by count, the object they carry, their messages", function () {
    var body = jsb.Physics3DRigidBody.create({ mass: 1, shape: box(1, 1, 1) });
    var bare = jsb.Physics3DComponent.create();
    assert(bare instanceof jsb.Physics3DComponent && bare instanceof cc.Component);
    assertEq(bare.getPhysics3DObject(), null);
    bare.setPhysics3DObject(body);
    assert(bare.getPhysics3DObject() === body);
    var rows = [
        jsb.Physics3DComponent.create(body), jsb.Physics3DComponent.create(body, { x: 0, y: 1, z: 0 }),
        jsb.Physics3DComponent.create(body, { x: 0, y: 1, z: 0 }, { x: 0, y: 0, z: 0, w: 1 }),
    ];
    rows.forEach(function (c, i) { assert(c.getPhysics3DObject() === body, "row " + i); });
    assertEq(jsb.Physics3DComponent.create(null).getPhysics3DObject(), null);
    assertEq(jsb.Physics3DComponent.getPhysics3DComponentName(), "___Physics3DComponent___");
    var node = new cc.Node();
    node.addComponent(rows[1]);
    node.setPosition3D({ x: 2, y: 3, z: 4 });
    rows[1].syncNodeToPhysics();
    assertEq(body.getWorldTransform().slice(12, 15).join(), "2,4,4", "moved by the translation");
    rows[1].setSyncFlag(2.9);
    rows[1].setTransformInPhysics({ x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0, w: 1 });
    rows[1].addToPhysicsWorld(world);
    assert(body.getPhysicsWorld() === world);
    rows[1].addToPhysicsWorld(null);
    assertAllThrow([
        [function () { jsb.Physics3DComponent.create(5); }, C + "create : wrong number of arguments"],
        [function () { jsb.Physics3DComponent.create(body, "abc"); }, C + "create : wrong number of arguments"],
        [function () { jsb.Physics3DComponent.create(body, null, null, null); }, C + "create : wrong number of arguments"],
        [function () { jsb.Physics3DComponent.create({}); }, "Invalid Native Object"],
        [function () { jsb.Physics3DComponent.getPhysics3DComponentName(1); }, C + "getPhysics3DComponentName : wrong number of arguments"],
        [function () { bare.setSyncFlag("abc"); }, C + "setSyncFlag : Error processing arguments"],
        [function () { bare.addToPhysicsWorld(body); }, C + "addToPhysicsWorld : Error processing arguments"],
        [function () { bare.setTransformInPhysics({ x: 0, y: 0, z: 0 }); }, C + "setTransformInPhysics : wrong number of arguments: 1, was expecting 2"],
        [function () { jsb.Physics3DComponent.prototype.syncNodeToPhysics.call(node); }, C + "syncNodeToPhysics : Invalid Native Object"],
    ]);
});

test("physics sprites: create from a model and a description, the body they carry", function () {
    var shape = box(2, 2, 2);
    var sprite = jsb.PhysicsSprite3D.create("cube.obj", { mass: 1, shape: shape, originalTransform: at(0, 5, 0) },
                                            { x: 0, y: 0, z: 0 }, { x: 0, y: 0, z: 0, w: 1 });
    assert(sprite instanceof jsb.PhysicsSprite3D && sprite instanceof jsb.Sprite3D);
    var body = sprite.getPhysicsObj();
    assert(body instanceof jsb.Physics3DRigidBody);
    assert(sprite.getPhysicsObj() === body, "the same object every call");
    assertEq(sprite.getPosition3D().y, 5, "the node starts where the body is");
    sprite.setPosition3D({ x: 1, y: 2, z: 3 });
    sprite.syncNodeToPhysics();
    assertEq(body.getWorldTransform().slice(12, 15).join(), "1,2,3");
    sprite.setSyncFlag(0);
    sprite.syncPhysicsToNode();
    assert(jsb.PhysicsSprite3D.create("cube.obj", { mass: 1, shape: shape }) instanceof jsb.PhysicsSprite3D);
    assertEq(jsb.PhysicsSprite3D.create("cube.obj", {}), undefined, "no body: no sprite");
    assertEq(jsb.PhysicsSprite3D.create("missing.obj", { mass: 1, shape: shape }), undefined, "no model: no sprite");
    assertEq(new jsb.PhysicsSprite3D().getPhysicsObj(), null);
    assertAllThrow([
        [function () { jsb.PhysicsSprite3D.create("cube.obj"); }, P + "create : wrong number of arguments"],
        [function () { jsb.PhysicsSprite3D.create("cube.obj", {}, null, null, null); }, P + "create : wrong number of arguments"],
        [function () { jsb.PhysicsSprite3D.create("cube.obj", {}, "abc"); }, P + "create : Error processing arguments"],
        [function () { jsb.PhysicsSprite3D.create({}, { mass: 1, shape: shape }); }, P + "create : Error processing arguments"],
        [function () { sprite.setSyncFlag("abc"); }, P + "setSyncFlag : Error processing arguments"],
        [function () { sprite.getPhysicsObj(1); }, P + "getPhysicsObj : wrong number of arguments: 1, was expecting 0"],
    ]);
});

// The static ground: a box 20 wide and 1 high whose top is at y = 0.5.
var ground = jsb.Physics3DRigidBody.create({ mass: 0, shape: box(20, 1, 20) });
world.addPhysics3DObject(ground);

test("rayCast: a hit result for a ray that meets the ground, false beside it", function () {
    var hit = world.rayCast({ x: 0, y: 10, z: 0 }, { x: 0, y: -10, z: 0 }, "ignored");
    assertEq(Object.keys(hit).join(), "hitPosition,hitNormal,hitObj");
    assert(hit.hitObj === ground, "the body's own object");
    assert(near(hit.hitPosition.y, 0.5) && near(hit.hitPosition.x, 0), JSON.stringify(hit.hitPosition));
    assert(near(hit.hitNormal.y, 1), JSON.stringify(hit.hitNormal));
    var d = Object.getOwnPropertyDescriptor(hit, "hitObj");
    assert(d.enumerable && !d.configurable, "enumerable and permanent");
    assertEq(world.rayCast({ x: 30, y: 10, z: 0 }, { x: 30, y: -10, z: 0 }), false);
    assert(world.getPhysicsObject(null) === null);
});

function sphereAt(y) {
    var body = jsb.Physics3DRigidBody.create({ mass: 1, shape: jsb.Physics3DShape.createSphere(0.5),
                                              originalTransform: at(0, y, 0), disableSleep: true });
    world.addPhysics3DObject(body);
    return body;
}

asyncStep("a falling sphere calls its collision callback with its this-object and a new info each time", function (finish) {
    var sphere = sphereAt(3), target = { name: "target" }, calls = [];
    sphere.setCollisionCallback(function (info) {
        calls.push([this === target, arguments.length, info]);
        forceGC();
        if (calls.length === 3) finish(function () {
            world.removePhysics3DObject(sphere);
            calls.forEach(function (c, i) {
                assertEq(c[0] + "," + c[1], "true,1", "call " + i);
                var info = c[2];
                assertEq(Object.keys(info).join(), "objA,objB,collisionPointList", "call " + i);
                assert((info.objA === sphere && info.objB === ground) || (info.objA === ground && info.objB === sphere),
                       "the two bodies' own objects");
                assert(Array.isArray(info.collisionPointList) && info.collisionPointList.length > 0, "points");
                var p = info.collisionPointList[0];
                assertEq(Object.keys(p).join(),
                         "localPositionOnA,localPositionOnB,worldPositionOnA,worldPositionOnB,worldNormalOnB");
                assert(near(Math.abs(p.worldNormalOnB.y), 1), JSON.stringify(p.worldNormalOnB));
                assert(Math.abs(p.worldPositionOnB.y - 0.5) < 0.1, JSON.stringify(p.worldPositionOnB));
                if (i > 0) {
                    assert(info !== calls[i - 1][2], "a new info");
                    assert(info.collisionPointList !== calls[i - 1][2].collisionPointList, "a new list");
                }
            });
        });
    }, target);
    assertEq(world.needCollisionChecking(), true);
});

asyncStep("a throwing callback is reported and the simulation goes on; a second one replaces the first", function (finish) {
    var thrower = sphereAt(2), thrown = 0, first = 0, second = 0;
    thrower.setCollisionCallback(function () { thrown++; throw new Error("thrown by a collision callback"); }, null);
    var replaced = sphereAt(4);
    replaced.setCollisionCallback(function () { first++; }, null);
    replaced.setCollisionCallback(function () {
        second++;
        if (second === 3) finish(function () {
            assert(thrown > 3, "called again after throwing: " + thrown);
            assertEq(first, 0, "the first callback is gone");
            world.removePhysics3DObject(thrower);
            world.removePhysics3DObject(replaced);
        });
    }, undefined);
});

cc.director.runWithScene(scene);
runAsyncSteps(scene);

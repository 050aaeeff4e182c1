// cc.Camera, the background brushes and the scene's 3D accessors: the
// tables, the rows without a conversion, projections, lookAt and its up
// vector, the signed 8-bit depth, project / unproject, the frustum, brushes
// and their classes, and the default camera following the director.

var W = 960, H = 540;

function v3(x, y, z) { return {x: x, y: y, z: z}; }
function near(actual, expected, eps, message) {
    Object.keys(expected).forEach(function (k) {
        assert(Math.abs(actual[k] - expected[k]) <= eps, (message || "") + " ." + k + ": " + actual[k] + " vs " + expected[k]);
    });
}
function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}
function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}
var FACES = ["face.png", "face.png", "face.png", "face.png", "face.png", "face.png"];

test("the tables, the hand-written methods after them, and the brush hierarchy", function () {
    assertEq(ownFunctions(cc.Camera.prototype).join(), [
        "getDepth", "getViewProjectionMatrix", "applyViewport", "setBackgroundBrush", "lookAt", "apply",
        "getBackgroundBrush", "getProjectionMatrix", "getDepthInView", "clearBackground", "setAdditionalProjection",
        "setViewport", "initDefault", "getCameraFlag", "getType", "initOrthographic", "getRenderOrder", "setDepth",
        "setScene", "projectGL", "getViewMatrix", "getNearPlane", "project", "setCameraFlag", "getFarPlane",
        "applyFrameBufferObject", "setFrameBufferObject", "isViewProjectionUpdated", "initPerspective",
        "unproject", "isVisibleInFrustum"].join());
    assertEq(ownFunctions(cc.Camera).join(), "createOrthographic,getVisitingCamera,create,createPerspective," +
             "getDefaultViewport,setDefaultViewport,getDefaultCamera");
    assertEq(ownFunctions(cc.CameraBackgroundBrush.prototype).join(), "getBrushType,drawBackground,init");
    assertEq(ownFunctions(cc.CameraBackgroundBrush).join(),
             "createSkyboxBrush,createColorBrush,createNoneBrush,createDepthBrush");
    assertEq(ownFunctions(cc.CameraBackgroundDepthBrush.prototype).join(), "setDepth");
    assertEq(ownFunctions(cc.CameraBackgroundColorBrush.prototype).join(), "setColor");
    assertEq(ownFunctions(cc.CameraBackgroundSkyBoxBrush.prototype).join(), "setTexture");
    [cc.CameraBackgroundDepthBrush, cc.CameraBackgroundColorBrush, cc.CameraBackgroundSkyBoxBrush].forEach(function (c) {
        assertEq(ownFunctions(c).join(), "create");
    });
    // [holder, name, length]
    [[cc.Camera.prototype, "lookAt", 1], [cc.Camera.prototype, "initPerspective", 4],
     [cc.Camera.prototype, "unproject", 1], [cc.Camera.prototype, "isVisibleInFrustum", 1],
     [cc.CameraBackgroundBrush, "createDepthBrush", 0], [cc.CameraBackgroundBrush, "createSkyboxBrush", 6],
     [cc.CameraBackgroundSkyBoxBrush, "create", 0]].forEach(function (r) {
        assertEq(r[0][r[1]].length, r[2], r[1]);
    });
    assert(Object.getPrototypeOf(cc.CameraBackgroundColorBrush.prototype) === cc.CameraBackgroundDepthBrush.prototype,
           "the colour brush derives from the depth brush");
    assert(Object.getPrototypeOf(cc.CameraBackgroundSkyBoxBrush.prototype) === cc.CameraBackgroundBrush.prototype);
    assert(Object.getPrototypeOf(cc.Camera.prototype) === cc.Node.prototype);
    var made = new cc.Camera();
    assert(made instanceof cc.Camera && made.__nativeObj, "own constructor");
    assert(new cc.CameraBackgroundBrush() instanceof cc.CameraBackgroundBrush);
    assertEq(cc.Camera.extend, undefined, "not extendable");
});

test("rows without a conversion: null results, setters that always fail", function () {
    var cam = cc.Camera.create();
    assertEq(cam.getDepth(), null);
    assertEq(cc.Camera.getDefaultViewport(), null);
    assertAllThrow([
        [function () { cam.setViewport({_left: 0, _bottom: 0, _width: 10, _height: 10}); },
         "js_cocos2dx_Camera_setViewport : Error processing arguments"],
        [function () { cam.setViewport(null); }, "js_cocos2dx_Camera_setViewport : Error processing arguments"],
        [function () { cc.Camera.setDefaultViewport(1); }, "js_cocos2dx_Camera_setDefaultViewport : Error processing arguments"],
        [function () { cam.getDepth(1); }, "js_cocos2dx_Camera_getDepth : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.Camera.getDefaultViewport(1); }, "js_cocos2dx_Camera_getDefaultViewport : wrong number of arguments"],
    ]);
});

test("projections: creators and initialisers, type, planes, matrices", function () {
    var persp = cc.Camera.createPerspective(60, W / H, 1, 1000);
    assertEq(persp.getType(), 1);
    assertEq(persp.getNearPlane(), 1);
    assertEq(persp.getFarPlane(), 1000);
    var m = persp.getProjectionMatrix();
    assertEq(m.length, 16);
    assertEq(m[11], -1, "a perspective divides by -z");
    var ortho = cc.Camera.createOrthographic(W, H, -10, 10);
    assertEq(ortho.getType(), 2);
    var o = ortho.getProjectionMatrix();
    assertEq(o[0], Math.fround(2 / W));
    assertEq(o[15], 1);
    assertEq(ortho.getViewMatrix().join(), [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1].join(), "at the origin");
    assertEq(ortho.getViewProjectionMatrix().join(), o.join());
    assertEq(ortho.initPerspective(45, 1, 2, 20), true);
    assertEq(ortho.getType(), 1);
    assertEq(ortho.getNearPlane(), 2);
    assertEq(ortho.initOrthographic(100, 100, 0, 5), true);
    assertEq(ortho.getFarPlane(), 5);
    ortho.setAdditionalProjection([2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
    assertEq(ortho.getProjectionMatrix()[0], 2 * Math.fround(2 / 100), "multiplied in");
    assertAllThrow([
        [function () { cc.Camera.createPerspective(60, 1, 1); }, "js_cocos2dx_Camera_createPerspective : wrong number of arguments"],
        [function () { cc.Camera.createOrthographic(1, 1, 1, NaN); }, "js_cocos2dx_Camera_createOrthographic : Error processing arguments"],
        [function () { persp.initPerspective(1, 2, 3); }, "js_cocos2dx_Camera_initPerspective : wrong number of arguments: 3, was expecting 4"],
    ]);
});

test("lookAt with one, two and three arguments", function () {
    var cam = cc.Camera.createPerspective(60, 1, 1, 100);
    cam.setPosition3D(v3(0, 0, 10));
    cam.lookAt(v3(0, 0, 0));
    near(cc.math.mat4TransformPoint(cam.getViewMatrix(), v3(1, 0, 0)), v3(1, 0, -10), 1e-5, "up is y");
    cam.lookAt(v3(0, 0, 0), v3(1, 0, 0));
    near(cc.math.mat4TransformPoint(cam.getViewMatrix(), v3(1, 0, 0)), v3(0, 1, -10), 1e-5, "up is x");
    cam.setPosition3D(v3(10, 0, 0));
    cam.lookAt(v3(0, 0, 0));
    near(cc.math.mat4TransformPoint(cam.getViewMatrix(), v3(0, 0, 0)), v3(0, 0, -10), 1e-5, "turned to the target");
    assertAllThrow([
        [function () { cam.lookAt(v3(0, 0, 0), v3(0, 1, 0), 1); }, "js_cocos2dx_Camera_lookAt : wrong number of arguments: 3, was expecting 1"],
        [function () { cam.lookAt(); }, "js_cocos2dx_Camera_lookAt : wrong number of arguments: 0, was expecting 1"],
        [function () { cam.lookAt(5); }, "js_cocos2dx_Camera_lookAt : Error processing arguments"],
    ]);
});

test("the depth is a signed byte: 300 keeps its low eight bits", function () {
    var cam = cc.Camera.create();
    // [depth set, depth kept]; the render order is the window's 127, then the depth.
    [[0, 0], [300, 44], [-1, -1], [128, -128], [255, -1], ["5", 5]].forEach(function (r) {
        cam.setDepth(r[0]);
        assertEq(cam.getRenderOrder(), (127 << 8) + r[1], "depth " + r[0]);
    });
    assertThrows(function () { cam.setDepth("x"); }, "js_cocos2dx_Camera_setDepth : Error processing arguments");
    cam.setCameraFlag(4);
    assertEq(cam.getCameraFlag(), 4);
    cam.setFrameBufferObject(null);
    assertThrows(function () { cam.setFrameBufferObject({}); }, "Invalid Native Object");
    cam.apply();
    cam.applyViewport();
    cam.applyFrameBufferObject();
});

test("project and unproject against the window", function () {
    var ortho = cc.Camera.createOrthographic(W, H, -100, 100);
    // [world point, UI point, GL point]
    [[v3(480, 270, 0), {x: 480, y: 270}, {x: 480, y: 270}],
     [v3(0, 0, 0), {x: 0, y: H}, {x: 0, y: 0}],
     [v3(240, 135, 50), {x: 240, y: 405}, {x: 240, y: 135}]].forEach(function (r, i) {
        near(ortho.project(r[0]), r[1], 1e-3, "project " + i);
        near(ortho.projectGL(r[0]), r[2], 1e-3, "projectGL " + i);
    });
    near(ortho.unproject(v3(0, H, 0.5)), v3(0, 0, 0), 1e-3, "the window's bottom left at mid depth");
    near(ortho.unproject({width: W, height: H}, v3(W, 0, 0)), v3(W, H, 100), 1e-3, "viewport form, near plane");

    var persp = cc.Camera.createPerspective(60, W / H, 1, 1000);
    persp.setPosition3D(v3(100, 50, 400));
    persp.lookAt(v3(0, 0, 0));
    // Back from the window, a point lies on the line between its near and far
    // unprojections.
    [v3(10, 20, 30), v3(-50, 0, 100), v3(0, 0, 0)].forEach(function (p, i) {
        var s = persp.project(p);
        var a = persp.unproject(v3(s.x, s.y, 0)), b = persp.unproject(v3(s.x, s.y, 1));
        var d = v3(b.x - a.x, b.y - a.y, b.z - a.z), e = v3(p.x - a.x, p.y - a.y, p.z - a.z);
        var t = (d.x * e.x + d.y * e.y + d.z * e.z) / (d.x * d.x + d.y * d.y + d.z * d.z);
        near(v3(a.x + t * d.x, a.y + t * d.y, a.z + t * d.z), p, 0.05, "point " + i);
        near(persp.unproject({width: W, height: H}, v3(s.x, s.y, 0), "extra"), a, 1e-3, "both forms agree " + i);
    });
    assertAllThrow([
        [function () { persp.unproject(); }, "js_cocos2dx_Camera_unproject : wrong number of arguments: 0, was expecting 1"],
        [function () { persp.unproject(1); }, "js_cocos2dx_Camera_unproject : Error processing arguments"],
        [function () { persp.unproject(5, v3(0, 0, 0)); }, "js_cocos2dx_Camera_unproject : Error processing arguments"],
        [function () { persp.project({x: 1, y: NaN, z: 0}); }, "js_cocos2dx_Camera_project : Error processing arguments"],
        [function () { cc.Camera.prototype.unproject.call(new cc.Node(), v3(0, 0, 0)); },
         "js_cocos2dx_Camera_unproject : Invalid Native Object"],
    ]);
});

test("isVisibleInFrustum: boxes inside, outside and across", function () {
    var cam = cc.Camera.createPerspective(60, 1, 1, 100);
    cam.setPosition3D(v3(0, 0, 10));
    cam.lookAt(v3(0, 0, 0));
    function box(minX, minY, minZ, maxX, maxY, maxZ) { return {min: v3(minX, minY, minZ), max: v3(maxX, maxY, maxZ)}; }
    // [box, visible]
    [[box(-1, -1, -1, 1, 1, 1), true],
     [box(-1, -1, 20, 1, 1, 30), false],            // behind the camera
     [box(100, 0, 0, 110, 1, 1), false],            // off to the side
     [box(-1, -1, -200, 1, 1, -150), false],        // past the far plane
     [box(-1, -1, 5, 1, 1, 15), true],              // across the near plane
     [box(4, -1, -1, 50, 1, 1), true],              // across the side
     [box(-1, -1, -95, 1, 1, -85), true]].forEach(function (r, i) {
        assertEq(cam.isVisibleInFrustum(r[0]), r[1], "box " + i);
    });
    assertAllThrow([
        [function () { cam.isVisibleInFrustum(); }, "js_cocos2dx_Camera_isVisibleInFrustum : wrong number of arguments: 0, was expecting 1"],
        [function () { cam.isVisibleInFrustum(1); }, "js_cocos2dx_Camera_isVisibleInFrustum : Error processing arguments"],
        [function () { cam.isVisibleInFrustum({min: v3(0, 0, 0)}); }, "js_cocos2dx_Camera_isVisibleInFrustum : Error processing arguments"],
    ]);
});

test("brush creators and their classes", function () {
    // [brush, class, type]
    var rows = [
        [cc.CameraBackgroundBrush.createNoneBrush(), cc.CameraBackgroundBrush, 0],
        [cc.CameraBackgroundBrush.createDepthBrush(), cc.CameraBackgroundDepthBrush, 1],
        [cc.CameraBackgroundBrush.createDepthBrush(0.5), cc.CameraBackgroundDepthBrush, 1],
        [cc.CameraBackgroundDepthBrush.create(0.25), cc.CameraBackgroundDepthBrush, 1],
        [cc.CameraBackgroundBrush.createColorBrush({r: 1, g: 0, b: 0, a: 1}, 1), cc.CameraBackgroundColorBrush, 2],
        [cc.CameraBackgroundColorBrush.create({r: 0, g: 1, b: 0, a: 1}, 0.5), cc.CameraBackgroundColorBrush, 2],
        [cc.CameraBackgroundBrush.createSkyboxBrush.apply(null, FACES), cc.CameraBackgroundSkyBoxBrush, 3],
        [cc.CameraBackgroundSkyBoxBrush.create(), cc.CameraBackgroundSkyBoxBrush, 3],
        [cc.CameraBackgroundSkyBoxBrush.create.apply(null, FACES), cc.CameraBackgroundSkyBoxBrush, 3],
    ];
    rows.forEach(function (r, i) {
        assert(r[0] instanceof r[1], "row " + i + " class");
        assertEq(Object.getPrototypeOf(r[0]), r[1].prototype, "row " + i + " own class");
        assertEq(r[0].getBrushType(), r[2], "row " + i + " type");
        assertEq(r[0].init(), true);
    });
    assert(rows[4][0] instanceof cc.CameraBackgroundDepthBrush, "a colour brush is a depth brush");
    var missing = FACES.slice(0, 5).concat(["missing.png"]);
    assertEq(cc.CameraBackgroundBrush.createSkyboxBrush.apply(null, missing), null, "a face that does not load");
    assertEq(cc.CameraBackgroundSkyBoxBrush.create.apply(null, missing), null);
    var withObject = FACES.slice(0, 3).concat([{}], FACES.slice(4));
    assertAllThrow([
        [function () { cc.CameraBackgroundBrush.createSkyboxBrush.apply(null, withObject); },
         "js_cocos2dx_CameraBackgroundBrush_createSkyboxBrush : Error processing arguments"],
        [function () { cc.CameraBackgroundSkyBoxBrush.create.apply(null, withObject); },
         "js_cocos2dx_CameraBackgroundSkyBoxBrush_create : wrong number of arguments"],
        [function () { cc.CameraBackgroundSkyBoxBrush.create("a.png"); },
         "js_cocos2dx_CameraBackgroundSkyBoxBrush_create : wrong number of arguments"],
        [function () { cc.CameraBackgroundBrush.createDepthBrush(1, 2); },
         "js_cocos2dx_CameraBackgroundBrush_createDepthBrush : wrong number of arguments"],
        [function () { cc.CameraBackgroundBrush.createDepthBrush(NaN); },
         "js_cocos2dx_CameraBackgroundBrush_createDepthBrush : Error processing arguments"],
        [function () { cc.CameraBackgroundBrush.createColorBrush({r: 1, g: 0, b: 0, a: 1}); },
         "js_cocos2dx_CameraBackgroundBrush_createColorBrush : wrong number of arguments"],
        [function () { rows[7][0].setTexture({}); }, "Invalid Native Object"],
        [function () { rows[0][0].drawBackground({}); }, "Invalid Native Object"],
    ]);
    rows[7][0].setTexture(null);
    rows[1][0].setDepth(0.75);
    rows[4][0].setColor({r: 0, g: 0, b: 1, a: 1});
});

test("a camera's brush: the same JS object of its own class; null and plain objects", function () {
    var cam = cc.Camera.create();
    assertEq(cam.getBackgroundBrush(), null, "none at first");
    cam.setBackgroundBrush(cc.CameraBackgroundBrush.createColorBrush({r: 0, g: 0, b: 0, a: 1}, 1));
    var brush = cam.getBackgroundBrush();
    assert(brush instanceof cc.CameraBackgroundColorBrush);
    assert(cam.getBackgroundBrush() === brush, "the same object on every call");
    cam.clearBackground();
    brush.drawBackground(cam);
    cc.CameraBackgroundBrush.createDepthBrush().drawBackground(cam);
    cam.setBackgroundBrush(null);
    assertEq(cam.getBackgroundBrush(), null);
    assertThrows(function () { cam.setBackgroundBrush({}); }, "Invalid Native Object");
    assertThrows(function () { cam.setBackgroundBrush(cc.Camera.create()); },
                 "js_cocos2dx_Camera_setBackgroundBrush : Error processing arguments", "not a brush");
});

test("the scene's 3D accessors: null, a plain object, a camera", function () {
    var scene = new cc.Scene();
    var cam = cc.Camera.create();
    assertEq(scene.getPhysics3DWorld(), null);
    assertEq(scene.getNavMesh(), null);
    scene.setNavMesh(null);
    scene.setNavMeshDebugCamera(null);
    scene.setNavMeshDebugCamera(cam);
    scene.setPhysics3DDebugCamera(cam);
    assertEq(scene.initWithPhysics(), true);
    assertAllThrow([
        [function () { scene.setPhysics3DDebugCamera(null); }, "js_cocos2dx_Scene_setPhysics3DDebugCamera : Error processing arguments"],
        [function () { scene.setPhysics3DDebugCamera({}); }, "Invalid Native Object"],
        [function () { scene.setPhysics3DDebugCamera(); }, "js_cocos2dx_Scene_setPhysics3DDebugCamera : wrong number of arguments: 0, was expecting 1"],
        [function () { scene.setNavMesh({}); }, "Invalid Native Object"],
        [function () { scene.setNavMesh(cam); }, "js_cocos2dx_Scene_setNavMesh : Error processing arguments"],
        [function () { scene.setNavMesh(3); }, "js_cocos2dx_Scene_setNavMesh : Error processing arguments"],
        [function () { scene.setNavMeshDebugCamera({}); }, "Invalid Native Object"],
        [function () { scene.setNavMeshDebugCamera(scene); }, "js_cocos2dx_Scene_setNavMeshDebugCamera : Error processing arguments"],
        [function () { scene.getNavMesh(1); }, "js_cocos2dx_Scene_getNavMesh : wrong number of arguments: 1, was expecting 0"],
        [function () { scene.getPhysics3DWorld(1); }, "js_cocos2dx_Scene_getPhysics3DWorld : wrong number of arguments: 1, was expecting 0"],
        [function () { scene.initWithPhysics(1); }, "js_cocos2dx_Scene_initWithPhysics : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.Scene.prototype.getNavMesh.call(new cc.Node()); }, "js_cocos2dx_Scene_getNavMesh : Invalid Native Object"],
    ]);
});

// --- with a running scene -------------------------------------------------------

var scene = cc.Scene.create();
// Each step runs in a frame of its own; the scene is drawn between them.
var steps = [
    function () {
        test("the default camera: the director's projection, no visiting camera while scripts run", function () {
            var cam = cc.Camera.getDefaultCamera();
            assert(cam === scene.getDefaultCamera(), "the running scene's");
            assertEq(cam.getType(), 1, "the director's 3D projection");
            assertEq(cam.getNearPlane(), 10);
            near(cam.getPosition3D(), v3(W / 2, H / 2, H / 1.154700538379252), 1e-2, "at the z eye");
            near(cam.project(v3(W / 2, H / 2, 0)), {x: W / 2, y: H / 2}, 1e-2, "the window's centre");
            near(cam.project(v3(0, 0, 0)), {x: 0, y: H}, 1e-2, "one to one on the z = 0 plane");
            assertEq(cc.Camera.getVisitingCamera(), null, "only while a scene is visited");
        });
    },
    function () {},
    function () {
        test("the default camera follows the director's projection; the next visit sees the change", function () {
            var cam = scene.getDefaultCamera();
            assertEq(cam.isViewProjectionUpdated(), false, "unchanged since the frame before");
            cc.director.setProjection(0);
            assertEq(cam.getType(), 2, "orthographic");
            near(cam.project(v3(W / 2, H / 2, 0)), {x: W / 2, y: H / 2}, 1e-2);
        });
    },
    function () {
        test("a projection change is seen by the next visit", function () {
            assertEq(scene.getDefaultCamera().isViewProjectionUpdated(), true);
            cc.director.setProjection(1);
            assertEq(scene.getDefaultCamera().getType(), 1);
        });
        done();
    },
];
var next = 0;
scene.schedule(function () {
    if (next < steps.length) steps[next++]();
});
cc.director.runWithScene(scene);

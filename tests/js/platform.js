// cc.Application, cc.Device, cc.Configuration and cc.GLView, in the window
// of the virtual display (headless where there is none).
// expect-stdout: settings.plist is no configuration file of format 1
// expect-stderr: abstract_class_constructor_cocos2dx: the script was ended: Application cannot be made with new
// expect-stderr: abstract_class_constructor_cocos2dx: the script was ended: Configuration cannot be made with new
// expect-stderr: abstract_class_constructor_cocos2dx: the script was ended: GLView cannot be made with new

// The table of tests/cpp/platform_test.cpp: frame, design size and policy
// (null: none set) give the scales, the design size in effect, the visible
// size and origin, and the viewport in frame pixels.
var policyCases = [
    [[960, 540], null, null, 1, 1, [960, 540], [960, 540], [0, 0], [0, 0, 960, 540]],
    [[960, 540], [480, 320], 0, 2, 1.6875, [480, 320], [480, 320], [0, 0], [0, 0, 960, 540]],
    [[960, 540], [480, 320], 1, 2, 2, [480, 320], [480, 270], [0, 25], [0, -50, 960, 640]],
    [[960, 540], [480, 320], 2, 1.6875, 1.6875, [480, 320], [480, 320], [0, 0], [75, 0, 810, 540]],
    [[960, 540], [480, 320], 3, 1.6875, 1.6875, [569, 320], [569, 320], [0, 0], [-0.09375, 0, 960.1875, 540]],
    [[960, 540], [480, 320], 4, 2, 2, [480, 270], [480, 270], [0, 0], [0, 0, 960, 540]],
    [[600, 800], [480, 320], 1, 2.5, 2.5, [480, 320], [240, 320], [120, 0], [-300, 0, 1200, 800]],
    [[600, 800], [480, 320], 2, 1.25, 1.25, [480, 320], [480, 320], [0, 0], [0, 200, 600, 400]],
    [[600, 800], [480, 320], 3, 2.5, 2.5, [240, 320], [240, 320], [0, 0], [0, 0, 600, 800]],
    [[600, 800], [480, 320], 4, 1.25, 1.25, [480, 640], [480, 640], [0, 0], [0, 0, 600, 800]],
];

function sizeOf(s) { return [s.width, s.height].join(); }
function pointOf(p) { return [p.x, p.y].join(); }
function rectOf(r) { return [r.x, r.y, r.width, r.height].join(); }

// First: no design resolution has been set yet.
test("resolution policies give the view's and the director's sizes", function () {
    var view = cc.director.getOpenGLView();
    policyCases.forEach(function (c) {
        var what = JSON.stringify(c.slice(0, 3));
        view.setFrameSize(c[0][0], c[0][1]);
        if (c[1]) view.setDesignResolutionSize(c[1][0], c[1][1], c[2]);
        assertEq(view.getResolutionPolicy(), c[2] === null ? 5 : c[2], what);
        assertEq(sizeOf(view.getFrameSize()), c[0].join(), what);
        assertEq(view.getScaleX(), c[3], what);
        assertEq(view.getScaleY(), c[4], what);
        assertEq(sizeOf(view.getDesignResolutionSize()), c[5].join(), what);
        assertEq(sizeOf(view.getVisibleSize()), c[6].join(), what);
        assertEq(pointOf(view.getVisibleOrigin()), c[7].join(), what);
        assertEq(rectOf(view.getVisibleRect()), c[7].concat(c[6]).join(), what);
        assertEq(rectOf(view.getViewPortRect()), c[8].join(), what);
        assertEq(sizeOf(cc.director.getWinSize()), c[5].join(), what);
        assertEq(sizeOf(cc.director.getVisibleSize()), c[6].join(), what);
        assertEq(pointOf(cc.director.getVisibleOrigin()), c[7].join(), what);
    });
    view.setFrameSize(960, 540);
    view.setDesignResolutionSize(960, 540, 0);
});

test("messages", function () {
    var app = cc.Application.getInstance();
    var config = cc.Configuration.getInstance();
    var view = cc.director.getOpenGLView();
    var cases = [
        [function () { cc.Device.getDPI(1); }, "js_cocos2dx_Device_getDPI : wrong number of arguments"],
        [function () { cc.Device.vibrate({}); }, "js_cocos2dx_Device_vibrate : Error processing arguments"],
        [function () { cc.Device.vibrate(); }, "js_cocos2dx_Device_vibrate : wrong number of arguments"],
        [function () { cc.Device.setAccelerometerInterval(NaN); },
         "js_cocos2dx_Device_setAccelerometerInterval : Error processing arguments"],
        [function () { cc.Device.setAccelerometerEnabled(); },
         "js_cocos2dx_Device_setAccelerometerEnabled : wrong number of arguments"],
        [function () { cc.Device.setKeepScreenOn(true, 1); },
         "js_cocos2dx_Device_setKeepScreenOn : wrong number of arguments"],
        [function () { new cc.Device(); },
         "Constructor for the requested class is not available, please refer to the API reference."],

        [function () { config.dumpInfo(1); },
         "js_cocos2dx_Configuration_getInfo : wrong number of arguments: 1, was expecting 0"],
        [function () { config.getValue(); },
         "js_cocos2dx_Configuration_getValue : wrong number of arguments: 0, was expecting 1"],
        [function () { config.getValue("a", 1, 2); },
         "js_cocos2dx_Configuration_getValue : wrong number of arguments: 3, was expecting 1"],
        [function () { config.setValue("k"); },
         "js_cocos2dx_Configuration_setValue : wrong number of arguments: 1, was expecting 2"],
        [function () { config.loadConfigFile(null); },
         "js_cocos2dx_Configuration_loadConfigFile : Error processing arguments"],
        [function () { cc.Configuration.getInstance(1); },
         "js_cocos2dx_Configuration_getInstance : wrong number of arguments"],
        [function () { cc.Configuration.prototype.dumpInfo.call(view); },
         "js_cocos2dx_Configuration_getInfo : Invalid Native Object"],

        [function () { app.openURL(null); }, "js_cocos2dx_Application_openURL : Error processing arguments"],
        [function () { app.openURL(); },
         "js_cocos2dx_Application_openURL : wrong number of arguments: 0, was expecting 1"],
        [function () { cc.Application.getInstance(1); },
         "js_cocos2dx_Application_getInstance : wrong number of arguments"],
        [function () { cc.Application.prototype.getTargetPlatform.call({}); },
         "js_cocos2dx_Application_getTargetPlatform : Invalid Native Object"],

        [function () { cc.GLView.setGLContextAttrs({}); },
         "js_cocos2dx_GLView_setGLContextAttrs : Error processing arguments"],
        [function () { cc.GLView.setGLContextAttrs(); }, "js_cocos2dx_GLView_setGLContextAttrs : wrong number of arguments"],
        [function () { cc.GLView.getGLContextAttrs(1); }, "js_cocos2dx_GLView_getGLContextAttrs : wrong number of arguments"],
        [function () { view.setDesignResolutionSize(960, 540); },
         "js_cocos2dx_GLView_setDesignResolutionSize : wrong number of arguments: 2, was expecting 3"],
        [function () { view.setDesignResolutionSize(960, {}, 0); },
         "js_cocos2dx_GLView_setDesignResolutionSize : Error processing arguments"],
        [function () { view.setScissorInPoints(0, 0, 10); },
         "js_cocos2dx_GLView_setScissorInPoints : wrong number of arguments: 3, was expecting 4"],
        [function () { view.setScissorInPoints(0, 0, 10, NaN); },
         "js_cocos2dx_GLView_setScissorInPoints : Error processing arguments"],
        [function () { view.setViewName(null); }, "js_cocos2dx_GLView_setViewName : Error processing arguments"],
        [function () { view.getFrameSize(1); },
         "js_cocos2dx_GLView_getFrameSize : wrong number of arguments: 1, was expecting 0"],
        [function () { cc.GLView.prototype.getFrameSize.call(config); },
         "js_cocos2dx_GLView_getFrameSize : Invalid Native Object"],
    ];
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
});

test("device", function () {
    var dpi = cc.Device.getDPI();
    assert(dpi > 0 && dpi === Math.floor(dpi), "dpi " + dpi);
    [
        function () { return cc.Device.setAccelerometerEnabled(true); },
        function () { return cc.Device.setAccelerometerInterval(0.5); },
        function () { return cc.Device.setKeepScreenOn(1); },
        function () { return cc.Device.vibrate("0.2"); },
        function () { return cc.Device.setAccelerometerEnabled(false); },
    ].forEach(function (f) { assertEq(f(), undefined); });
    assertEq(cc.Device.prototype.getDPI, undefined, "statics only");
});

test("application", function () {
    var app = cc.Application.getInstance();
    assert(app instanceof cc.Application);
    assert(app === cc.Application.getInstance());
    assertEq(app.getTargetPlatform(), __getPlatform());
    assertEq(typeof app.getCurrentLanguage(), "number");
    assertEq(app.openURL("file:///etc/passwd"), false);
});

test("configuration store", function () {
    var config = cc.Configuration.getInstance();
    assert(config instanceof cc.Configuration);
    assertEq(config.getValue("nothing"), null);
    assertEq(config.getValue("nothing", 7), 7);
    assertEq(config.getValue("nothing", "seven"), "seven");
    config.setValue("list", [1, 2]);
    assertEq(JSON.stringify(config.getValue("list")), "[1,2]");
    assertEq(config.getValue("list", 7).length, 2, "a stored value wins over the default");
    config.setValue("flag", true);
    assertEq(config.getValue("flag"), true);
    var info = config.dumpInfo();
    assert(info.indexOf("flag: true\n") >= 0 && info.indexOf("cocos2d.x.version: ") >= 0, info);
    assertEq(config.init(), true);

    assertEq(config.getAnimate3DQuality(), 1);
    assertEq(config.getMaxSupportDirLightInShader(), 1);
});

test("a config file made here answers through getValue", function () {
    var config = cc.Configuration.getInstance();
    var fu = cc.FileUtils.getInstance();
    var file = fu.getWritablePath() + "settings.plist";
    assert(fu.writeToFile({metadata: {format: 1}, data: {"game.title": "Quill", "game.levels": [1, 2],
                                                         "cocos2d.x.3d.animate_quality": 2}}, file));
    config.loadConfigFile(file);
    assertEq(config.getValue("game.title"), "Quill");
    assertEq(JSON.stringify(config.getValue("game.levels")), "[1,2]");
    assertEq(config.getAnimate3DQuality(), 2);

    // Another shape changes nothing.
    assert(fu.writeToFile({data: {"game.title": "Other"}}, file));
    config.loadConfigFile(file);
    assertEq(config.getValue("game.title"), "Quill");
});

test("configuration of the view's GL context", function () {
    var config = cc.Configuration.getInstance();
    config.gatherGPUInfo();
    var gl = cc.director.getOpenGLView().isOpenGLReady();
    assertEq(config.getMaxTextureSize() > 0, gl);
    assertEq(config.getMaxTextureUnits() > 0, gl);
    assertEq(typeof config.getMaxModelviewStackDepth(), "number");
    ["supportsPVRTC", "supportsShareableVAO", "supportsBGRA8888", "supportsATITC", "supportsNPOT", "supportsETC",
     "supportsDiscardFramebuffer", "supportsS3TC"].forEach(function (name) {
        assertEq(typeof config[name](), "boolean", name);
        if (!gl) assertEq(config[name](), false, name);
    });
    assertEq(config.checkForGLExtension(""), false);
    assertEq(config.checkForGLExtension("GL_ARB_texture_non_power_of_two"), config.supportsNPOT());
});

test("view", function () {
    var view = cc.director.getOpenGLView();
    assert(view instanceof cc.GLView);
    assert(view === cc.director.getOpenGLView());
    assertEq(cc.GLView.getGLContextAttrs(), null);
    assertEq(view.getViewName(), "Quillomar");
    view.setViewName("Renamed");
    assertEq(view.getViewName(), "Renamed");
    view.setViewName("Quillomar");
    assertEq(view.getRetinaFactor(), 1);
    assertEq(view.isRetinaDisplay(), false);
    assertEq(view.getFrameZoomFactor(), 1);
    assertEq(view.setContentScaleFactor(2), true);
    assertEq(view.getContentScaleFactor(), 2);
    assertEq(view.setContentScaleFactor(0), false);
    assertEq(view.setContentScaleFactor(1), true);
    view.setScissorInPoints(1, 2, 3, 4);
    assertEq(rectOf(view.getScissorRect()), "1,2,3,4");
    assertEq(view.isScissorEnabled(), false);
    [
        function () { return view.setIMEKeyboardState(true); },
        function () { return view.setCursorVisible(false); },
        function () { return view.setCursorVisible(true); },
        function () { return view.setViewPortInPoints(0, 0, 960, 540); },
        function () { return view.pollEvents(); },
    ].forEach(function (f) { assertEq(f(), undefined); });
    assertEq(view.windowShouldClose(), false);
    assertEq(typeof view.isOpenGLReady(), "boolean");
    assertEq(cc.GLView.prototype.setFrameSize.length, 2);
    assertEq(cc.GLView.prototype.setDesignResolutionSize.length, 3);
    assertEq(cc.Configuration.prototype.getValue.length, 1, "the default is optional");
});

// The last: the configuration is gone for the rest of the run.
test("a destroyed configuration's object fails, and getInstance makes another", function () {
    var old = cc.Configuration.getInstance();
    old.setValue("mark", 1);
    assertEq(cc.Configuration.destroyInstance(), undefined);
    assertThrows(function () { old.getValue("mark"); }, "js_cocos2dx_Configuration_getValue : Invalid Native Object");
    var fresh = cc.Configuration.getInstance();
    assert(fresh instanceof cc.Configuration);
    assert(fresh !== old);
    assertEq(fresh.getValue("mark"), null);
});

// The abstract classes' constructors end the calling script without an error
// it could catch; each runs in a callback of its own so the next one runs.
var ends = [
    function () { new cc.Application(); },
    function () { new cc.Configuration(); },
    function () { new cc.GLView(); },
];
var caught = 0;
var scene = new cc.Scene();
cc.director.runWithScene(scene);
scene.schedule(function () {
    if (ends.length) {
        try {
            ends.shift()();
        } finally {
            caught++;  // a catchable error would come here; an end does not
        }
        return;
    }
    scene.unscheduleAllCallbacks();
    test("new on the application, configuration and view ends the script uncatchably", function () {
        assertEq(caught, 0);
        assert(cc.Application.getInstance() instanceof cc.Application, "the application is still there");
    });
    done();
});

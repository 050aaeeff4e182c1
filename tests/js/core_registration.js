// The generated core classes on `cc`: order, extendability and the shared
// __nativeObj property.
var REGISTRATION_ORDER = ["RenderState", "Material", "Action", "FiniteTimeAction", "ActionInstant", "Hide", "Node", "Scene", "TransitionScene", "TransitionEaseScene", "TransitionMoveInL", "TransitionMoveInB", "Layer", "LayerRGBA", "AtlasNode", "TileMapAtlas", "TransitionMoveInT", "TMXTilesetInfo", "TransitionMoveInR", "ParticleSystem", "ParticleSystem", "ParticleSpiral", "GridBase", "AnimationCache", "ActionInterval", "ActionCamera", "ProgressFromTo", "MoveBy", "MoveTo", "JumpBy", "EventListener", "EventListenerKeyboard", "EventListenerMouse", "ComponentContainer", "Director", "Scheduler", "ActionEase", "EaseElastic", "EaseElasticOut", "EaseQuadraticActionInOut", "EaseBackOut", "Texture2D", "TransitionSceneOriented", "TransitionFlipX", "CameraBackgroundBrush", "CameraBackgroundDepthBrush", "CameraBackgroundColorBrush", "GridAction", "TiledGrid3DAction", "FadeOutTRTiles", "FadeOutUpTiles", "FadeOutDownTiles", "StopGrid", "Technique", "SkewTo", "SkewBy", "EaseQuadraticActionOut", "TransitionProgress", "TransitionProgressVertical", "TMXTiledMap", "Grid3DAction", "BaseLight", "SpotLight", "FadeTo", "FadeIn", "DirectionLight", "ShakyTiles3D", "EventListenerCustom", "FlipX3D", "FlipY3D", "EaseSineInOut", "TransitionFlipAngular", "AudioEngine", "EaseElasticInOut", "EaseBounce", "Show", "FadeOut", "_CallFunc", "Event", "EventMouse", "GLView", "EaseBezierAction", "ParticleFireworks", "MenuItem", "MenuItemSprite", "MenuItemImage", "ParticleFire", "ProgressTo", "ParticleSmoke", "TransitionZoomFlipAngular", "EaseRateAction", "EaseIn", "EaseExponentialInOut", "CardinalSplineTo", "CatmullRomTo", "Waves3D", "EaseExponentialOut", "Label", "Application", "DelayTime", "LabelAtlas", "LabelBMFont", "AsyncTaskPool", "ParticleSnow", "EaseElasticIn", "EaseCircleActionInOut", "TransitionFadeTR", "EaseQuarticActionOut", "EventAcceleration", "EaseCubicActionIn", "TextureCache", "SpriteBatchNode", "TMXLayer", "Configuration", "ActionTween", "TransitionFadeDown", "ParticleSun", "TransitionProgressHorizontal", "TMXObjectGroup", "CameraBackgroundSkyBoxBrush", "FlipX", "FlipY", "TransitionSplitCols", "RepeatForever", "Place", "EventListenerAcceleration", "TiledGrid3D", "EaseBounceOut", "RenderTexture", "TintBy", "TransitionShrinkGrow", "LabelTTF", "ClippingNode", "ActionFloat", "ParticleFlower", "EaseCircleActionIn", "Image", "LayerMultiplex", "Blink", "JumpTo", "ParticleExplosion", "TransitionJumpZoom", "Pass", "Touch", "PlistParser", "CardinalSplineBy", "CatmullRomBy", "NodeGrid", "TMXLayerInfo", "EaseSineIn", "EaseBounceIn", "Camera", "GLProgram", "ParticleGalaxy", "Twirl", "MenuItemLabel", "EaseQuinticActionIn", "LayerColor", "FadeOutBLTiles", "LayerGradient", "EventListenerTouchAllAtOnce", "ToggleVisibility", "Repeat", "TransitionFlipY", "TurnOffTiles", "TintTo", "EaseBackInOut", "TransitionFadeBL", "TargetedAction", "DrawNode", "TransitionTurnOffTiles", "RotateTo", "TransitionSplitRows", "Device", "TransitionProgressRadialCCW", "EventListenerFocus", "TransitionPageTurn", "Properties", "BezierBy", "BezierTo", "ParticleMeteor", "SpriteFrame", "Liquid", "ParticleBatchNode", "TransitionZoomFlipX", "EventFocus", "Component", "ComponentJS", "EaseQuinticActionInOut", "TransitionRotoZoom", "SpriteFrameCache", "PointLight", "TransitionCrossFade", "Ripple3D", "Lens3D", "ScaleTo", "Spawn", "EaseQuarticActionInOut", "GLProgramState", "PageTurn3D", "TransitionSlideInL", "TransitionSlideInT", "Grid3D", "EaseCircleActionOut", "TransitionProgressInOut", "EaseCubicActionInOut", "ParticleData", "EaseBackIn", "SplitRows", "Follow", "Animate", "ShuffleTiles", "ReverseTime", "ProgressTimer", "EaseQuarticActionIn", "Menu", "EaseInOut", "TransitionZoomFlipY", "ScaleBy", "EventTouch", "Animation", "TMXMapInfo", "EaseExponentialIn", "ReuseGrid", "EaseQuinticActionOut", "EventDispatcher", "MenuItemAtlasFont", "ActionManager", "OrbitCamera", "ParallaxNode", "TransitionFade", "EaseCubicActionOut", "EventListenerTouchOneByOne", "TextFieldTTF", "ParticleRain", "Waves", "EaseOut", "MenuItemFont", "TransitionFadeUp", "EaseSineOut", "JumpTiles3D", "MenuItemToggle", "RemoveSelf", "SplitCols", "ProtectedNode", "MotionStreak", "RotateBy", "FileUtils", "Sprite", "CallFunc", "TransitionProgressOutIn", "AnimationFrame", "Sequence", "Shaky3D", "TransitionProgressRadialCW", "EaseBounceInOut", "TransitionSlideInR", "NodeRGBA", "AmbientLight", "ShaderCache", "EaseQuadraticActionIn", "WavesTiles3D", "TransitionSlideInB", "Speed", "EventCustom", "ShatteredTiles3D"];
var EXTENDABLE = ["ActionCamera", "ActionFloat", "ActionManager", "ActionTween", "Animate", "Animation", "AnimationCache", "AnimationFrame", "BezierBy", "BezierTo", "Blink", "_CallFunc", "CallFunc", "Component", "ComponentJS", "DelayTime", "DrawNode", "EaseBackIn", "EaseBackInOut", "EaseBackOut", "EaseBezierAction", "EaseBounceIn", "EaseBounceInOut", "EaseBounceOut", "EaseCircleActionIn", "EaseCircleActionInOut", "EaseCircleActionOut", "EaseCubicActionIn", "EaseCubicActionInOut", "EaseCubicActionOut", "EaseElasticIn", "EaseElasticInOut", "EaseElasticOut", "EaseExponentialIn", "EaseExponentialInOut", "EaseExponentialOut", "EaseIn", "EaseInOut", "EaseOut", "EaseQuadraticActionIn", "EaseQuadraticActionInOut", "EaseQuadraticActionOut", "EaseQuarticActionIn", "EaseQuarticActionInOut", "EaseQuarticActionOut", "EaseQuinticActionIn", "EaseQuinticActionInOut", "EaseQuinticActionOut", "EaseSineIn", "EaseSineInOut", "EaseSineOut", "FadeIn", "FadeOut", "FadeOutBLTiles", "FadeOutDownTiles", "FadeOutTRTiles", "FadeOutUpTiles", "FadeTo", "FlipX3D", "FlipX", "FlipY3D", "FlipY", "Follow", "GLNode", "GLProgram", "Grid3D", "GridBase", "Hide", "JumpBy", "JumpTiles3D", "JumpTo", "Label", "LabelAtlas", "LabelBMFont", "LabelTTF", "Layer", "LayerColor", "LayerGradient", "LayerMultiplex", "Menu", "MenuItem", "MenuItemAtlasFont", "MenuItemFont", "MenuItemImage", "MenuItemLabel", "MenuItemSprite", "MenuItemToggle", "MotionStreak", "MoveBy", "MoveTo", "Node", "OrbitCamera", "ParallaxNode", "ParticleBatchNode", "ParticleSystem", "Place", "ProgressFromTo", "ProgressTimer", "ProgressTo", "RenderTexture", "Repeat", "RepeatForever", "ReverseTime", "RotateBy", "RotateTo", "ScaleBy", "ScaleTo", "Scene", "Sequence", "Show", "SkewBy", "SkewTo", "Spawn", "Sprite", "SpriteBatchNode", "SpriteFrame", "TMXLayer", "TMXMapInfo", "TMXTiledMap", "TargetedAction", "TextFieldTTF", "TileMapAtlas", "TiledGrid3D", "TintBy", "TintTo", "TransitionCrossFade", "TransitionFade", "TransitionFadeBL", "TransitionFadeDown", "TransitionFadeTR", "TransitionFadeUp", "TransitionFlipAngular", "TransitionFlipX", "TransitionFlipY", "TransitionJumpZoom", "TransitionMoveInB", "TransitionMoveInL", "TransitionMoveInR", "TransitionMoveInT", "TransitionPageTurn", "TransitionProgress", "TransitionProgressHorizontal", "TransitionProgressInOut", "TransitionProgressOutIn", "TransitionProgressRadialCCW", "TransitionProgressRadialCW", "TransitionProgressVertical", "TransitionRotoZoom", "TransitionScene", "TransitionSceneOriented", "TransitionShrinkGrow", "TransitionSlideInB", "TransitionSlideInL", "TransitionSlideInR", "TransitionSlideInT", "TransitionSplitCols", "TransitionSplitRows", "TransitionTurnOffTiles", "TransitionZoomFlipAngular", "TransitionZoomFlipX", "TransitionZoomFlipY", "NodeRGBA"];
var EXTENDABLE_WITHOUT_CTOR = ["ActionTween", "GridBase"];

// Other modules register classes on cc after the core's (the extension
// module its sixteen, cp its two physics nodes); their own tests cover them.
var OTHER_MODULES_CLASSES = ["AssetsManager", "Control", "ControlHuePicker", "TableViewCell", "ControlStepper",
                             "ControlColourPicker", "ControlButton", "ControlSlider", "ControlSaturationBrightnessPicker",
                             "ScrollView", "Manifest", "ControlPotentiometer", "EventAssetsManager", "TableView",
                             "EventListenerAssetsManager", "ControlSwitch", "PhysicsSprite", "PhysicsDebugNode"];
function isCoreClass(name) { return isClass(name) && OTHER_MODULES_CLASSES.indexOf(name) < 0; }
// The builder module's classes.
OTHER_MODULES_CLASSES.push("BuilderAnimationManager", "_Reader");

test("every class is published, in registration order", function () {
    var expected = [];
    REGISTRATION_ORDER.forEach(function (name) { if (expected.indexOf(name) < 0) expected.push(name); });
    assertEq(expected.length, 265);
    // Then the manual registration's own class on cc, and the OpenGL module's.
    expected.push("EventKeyboard", "GLNode");
    var published = Object.getOwnPropertyNames(cc).filter(isCoreClass);
    assertEq(published.join(), expected.join());
});

// Classes, not the boot script's helpers or the natives defined on cc (which
// have no prototype).
function isClass(name) {
    return typeof cc[name] === "function" && cc[name].hasOwnProperty("prototype") && name !== "Class" && name !== "log";
}

test("extend and ctor exactly where scripts may subclass", function () {
    // The quad particle system took the name ParticleSystem over from the
    // class whose snippet ran; that first class keeps the extend function.
    var firstParticleSystem = Object.getPrototypeOf(cc.ParticleSystem.prototype).constructor;
    assertEq(firstParticleSystem.extend, cc.Class.extend);
    assertEq(cc.ParticleSystem.extend, undefined);
    var extendable = Object.getOwnPropertyNames(cc).filter(function (name) {
        return name !== "Class" && typeof cc[name] === "function" && cc[name].extend === cc.Class.extend &&
               OTHER_MODULES_CLASSES.indexOf(name) < 0;
    });
    assertEq(extendable.concat(["ParticleSystem"]).sort().join(), EXTENDABLE.slice().sort().join());
    EXTENDABLE.forEach(function (name) {
        var cls = name === "ParticleSystem" ? firstParticleSystem : cc[name];
        var hasCtor = cls.prototype.hasOwnProperty("ctor");
        assertEq(hasCtor, EXTENDABLE_WITHOUT_CTOR.indexOf(name) < 0, name + " ctor");
    });
});

test("__nativeObj on every class: enumerable, permanent, true", function () {
    Object.getOwnPropertyNames(cc).forEach(function (name) {
        if (!isCoreClass(name)) return;
        var d = Object.getOwnPropertyDescriptor(cc[name].prototype, "__nativeObj");
        assert(d, name + " has __nativeObj");
        assertEq(d.enumerable, true, name);
        assertEq(d.configurable, false, name);
        assertEq(typeof d.get, "function", name);
        assertEq(d.set, undefined, name);
        assertEq(cc[name].prototype.__nativeObj, true, name);
    });
});

test("an instance shows __nativeObj and cannot lose it", function () {
    var node = new cc.Node();
    var keys = [];
    for (var k in node) keys.push(k);
    assert(keys.indexOf("__nativeObj") >= 0);
    assertEq(delete cc.Node.prototype.__nativeObj, false);
    assertEq(node.__nativeObj, true);
});

test("cc.ParticleSystem is the quad particle system over the first one", function () {
    var proto = cc.ParticleSystem.prototype;
    var parent = Object.getPrototypeOf(proto);
    assert(parent !== cc.Node.prototype, "the quad class sits on the first ParticleSystem");
    assertEq(Object.getPrototypeOf(parent), cc.Node.prototype);
    assert(new cc.ParticleSystem() instanceof cc.ParticleSystem);
});

test("renamed classes", function () {
    ["LayerRGBA", "AudioEngine", "_CallFunc", "PlistParser", "CallFunc", "NodeRGBA", "ShaderCache"].forEach(function (name) {
        assertEq(typeof cc[name], "function", name);
    });
    assert(Object.getPrototypeOf(cc.CallFunc.prototype) === cc._CallFunc.prototype, "CallFuncN extends CallFunc");
});

test("parents come before their children", function () {
    assert(new cc.Sprite() instanceof cc.Node);
    assert(new cc.LayerColor() instanceof cc.Layer);
    assert(new cc.MoveTo() instanceof cc.ActionInterval);
    assert(new cc.EventListenerCustom() instanceof cc.EventListener);
});

test("a script subclass made with extend gets a native object from ctor", function () {
    var MyNode = cc.Node.extend({ ctor: function () { this._super(); this.made = true; } });
    var n = new MyNode();
    assert(n.made);
    assert(__isObjectValid(n));
    assert(n instanceof cc.Node);
});

test("initializing-only constructors", function () {
    assertThrows(function () { new cc.Technique(); },
                 "Constructor for the requested class is not available, please refer to the API reference.");
    initializing = true;
    var t = new cc.Technique();
    initializing = false;
    assert(t instanceof cc.Technique);
    assertEq(__isObjectValid(t), false);
});

done();

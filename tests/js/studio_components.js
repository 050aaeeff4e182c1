// The studio's components (ccs.ComAttribute, ccs.ComAudio, ccs.ComController,
// ccs.ComExtensionData, ccs.ComRender) and the input delegate a controller is.
var SOUND = "sounds/half_second.wav";   // 0.5 s, mono
var audio = cc.AudioEngine.getInstance();  // the engine ComAudio plays through

function messages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
}

test("the components are cc.Components a node can hold", function () {
    var node = new cc.Node();
    [ccs.ComAttribute, ccs.ComAudio, ccs.ComController, ccs.ComExtensionData, ccs.ComRender].forEach(function (C, i) {
        var made = C.create();
        assert(made instanceof C && made instanceof cc.Component, String(i));
        assert(new C() instanceof C);
        made.setName("c" + i);
        assert(node.addComponent(made), "added " + i);
    });
    assert(node.getComponent("c0") instanceof ccs.ComAttribute);
    assert(node.getComponent("c4") instanceof ccs.ComRender);
});

// [getter, arguments, expected]
var ATTRIBUTE_GETTERS = [
    ["getInt", ["hp"], 100],
    ["getInt", ["missing"], 0],
    ["getInt", ["missing", 7], 7],
    ["getInt", ["speed"], 2],             // another type converts
    ["getFloat", ["speed"], 2.5],
    ["getFloat", ["missing"], 0],
    ["getFloat", ["missing", 1.5], 1.5],
    ["getBool", ["boss"], true],
    ["getBool", ["missing"], false],
    ["getBool", ["missing", "yes"], true],  // a truth value
    ["getString", ["title"], "Ogre"],
    ["getString", ["missing"], ""],
    ["getString", ["missing", "none"], "none"],
    ["getString", ["hp"], "100"],
];

test("ComAttribute: typed values, defaults when absent, a second argument that may be left out", function () {
    var a = ccs.ComAttribute.create();
    a.setInt("hp", 100.9);       // truncated
    a.setFloat("speed", 2.5);
    a.setBool("boss", 1);
    a.setString("title", "Ogre");
    ATTRIBUTE_GETTERS.forEach(function (c) {
        assertEq(a[c[0]].apply(a, c[1]), c[2], c[0] + JSON.stringify(c[1]));
    });
    a.setInt("hp", 3);           // replaced
    assertEq(a.getInt("hp"), 3);
    a.setFloat("huge", 1e30);
    assertEq(a.getInt("huge"), 2147483647, "a float beyond the int range saturates");
    messages([
        [function () { a.getInt("hp", 1, 2); },
         "js_cocos2dx_studio_ComAttribute_getInt : wrong number of arguments: 3, was expecting 1"],
        [function () { a.getFloat(); },
         "js_cocos2dx_studio_ComAttribute_getFloat : wrong number of arguments: 0, was expecting 1"],
        [function () { a.getString("k", "d", 3); },
         "js_cocos2dx_studio_ComAttribute_getString : wrong number of arguments: 3, was expecting 1"],
        [function () { a.getBool(); },
         "js_cocos2dx_studio_ComAttribute_getBool : wrong number of arguments: 0, was expecting 1"],
        [function () { a.getInt({}, 1); }, "js_cocos2dx_studio_ComAttribute_getInt : Error processing arguments"],
        [function () { a.getInt("hp", "many"); }, "js_cocos2dx_studio_ComAttribute_getInt : Error processing arguments"],
        [function () { a.getFloat("hp", NaN); }, "js_cocos2dx_studio_ComAttribute_getFloat : Error processing arguments"],
        [function () { a.getString("hp", {}); },
         "js_cocos2dx_studio_ComAttribute_getString : Error processing arguments"],
        [function () { a.setInt("hp"); },
         "js_cocos2dx_studio_ComAttribute_setInt : wrong number of arguments: 1, was expecting 2"],
        [function () { a.setString(null, "x"); },
         "js_cocos2dx_studio_ComAttribute_setString : Error processing arguments"],
    ]);
    assertEq(a.getInt("hp"), 3, "failed calls change nothing");
});

test("ComAttribute.parse reads a JSON object's numbers, booleans and strings", function () {
    var a = ccs.ComAttribute.create();
    a.setString("kept", "yes");
    assertEq(a.parse("attributes.json"), true);
    assertEq(a.getInt("hp"), 100);
    assertEq(a.getFloat("speed"), 2.5);
    assertEq(a.getBool("boss"), true);
    assertEq(a.getString("title"), "Ogre");
    assertEq(a.getString("kept"), "yes", "what was set stays");
    assertEq(a.getString("loot", "-"), "-", "objects, arrays and null are passed over");
    assertEq(a.getString("tags", "-"), "-");
    assertEq(a.getString("nothing", "-"), "-");
    ["a_list.json", "cut_short.json", "missing.json", ""].forEach(function (file) {
        var b = ccs.ComAttribute.create();
        assertEq(b.parse(file), false, file);
        assertEq(b.getInt("hp", -1), -1, file + " adds nothing");
    });
});

test("ComAudio: overloads by count; effect ids are the audio engine's", function () {
    var c = ccs.ComAudio.create();
    c.setFile(SOUND);
    c.setLoop(true);
    assertEq(c.getFile(), SOUND);
    assertEq(c.isLoop(), true);
    var first = c.playEffect();              // the component's file
    var second = c.playEffect(SOUND);
    var third = c.playEffect(SOUND, false);
    assert(first > 0 && second > first && third > second, "fresh ids: " + [first, second, third]);
    assertEq(c.playEffect("sounds/missing.wav"), 0);
    c.pauseEffect(first);
    c.resumeEffect(first);
    c.stopEffect(first);
    c.pauseAllEffects();
    c.resumeAllEffects();
    c.stopAllEffects();
    c.preloadEffect(SOUND);
    c.unloadEffect(SOUND);
    assert(audio.playEffect(SOUND) > third, "the audio engine counts on from the component's ids");
    audio.stopAllEffects();

    c.setEffectsVolume(0.25);
    assertEq(audio.getEffectsVolume(), 0.25);
    assertEq(c.getEffectsVolume(), 0.25);
    c.setBackgroundMusicVolume(2);
    assertEq(c.getBackgroundMusicVolume(), 1, "kept within 0..1 by the audio engine");

    c.preloadBackgroundMusic(SOUND);
    assertEq(c.willPlayBackgroundMusic(), true);
    c.playBackgroundMusic();                 // the file, looping
    assertEq(c.isBackgroundMusicPlaying(), true);
    assertEq(audio.isMusicPlaying(), true);
    c.pauseBackgroundMusic();
    assertEq(c.isBackgroundMusicPlaying(), false);
    c.resumeBackgroundMusic();
    c.rewindBackgroundMusic();
    assertEq(c.isBackgroundMusicPlaying(), true);
    c.stopBackgroundMusic();
    assertEq(c.isBackgroundMusicPlaying(), false);
    c.playBackgroundMusic(SOUND);
    c.playBackgroundMusic(SOUND, false);
    c.stopBackgroundMusic(true);
    assertEq(c.isBackgroundMusicPlaying(), false);

    messages([
        [function () { c.playEffect({}); }, "js_cocos2dx_studio_ComAudio_playEffect : wrong number of arguments"],
        [function () { c.playEffect(SOUND, true, 1); },
         "js_cocos2dx_studio_ComAudio_playEffect : wrong number of arguments"],
        [function () { c.playBackgroundMusic(null, true); },
         "js_cocos2dx_studio_ComAudio_playBackgroundMusic : wrong number of arguments"],
        [function () { c.stopBackgroundMusic(1, 2); },
         "js_cocos2dx_studio_ComAudio_stopBackgroundMusic : wrong number of arguments"],
        [function () { c.stopEffect(); },
         "js_cocos2dx_studio_ComAudio_stopEffect : wrong number of arguments: 0, was expecting 1"],
        [function () { c.setEffectsVolume("loud"); },
         "js_cocos2dx_studio_ComAudio_setEffectsVolume : Error processing arguments"],
        [function () { c.setFile({}); }, "js_cocos2dx_studio_ComAudio_setFile : Error processing arguments"],
        [function () { ccs.ComAudio.prototype.isLoop.call(new ccs.ComAttribute()); },
         "js_cocos2dx_studio_ComAudio_isLoop : Invalid Native Object"],
    ]);
    assertEq(c.getFile(), SOUND);
    c.end();                                  // the audio engine goes, and comes back on use
    assertEq(c.isBackgroundMusicPlaying(), false);
    assert(c.playEffect(SOUND) > 0);
    c.stopAllEffects();
});

test("ComExtensionData: the action tag and custom property", function () {
    var d = ccs.ComExtensionData.create();
    assertEq(d.getActionTag(), 0);
    assertEq(d.getCustomProperty(), "");
    d.setActionTag("12");
    d.setCustomProperty(3.5);
    assertEq(d.getActionTag(), 12);
    assertEq(d.getCustomProperty(), "3.5");
    messages([
        [function () { d.setActionTag(NaN); },
         "js_cocos2dx_studio_ComExtensionData_setActionTag : Error processing arguments"],
        [function () { d.setCustomProperty(null); },
         "js_cocos2dx_studio_ComExtensionData_setCustomProperty : Error processing arguments"],
    ]);
});

test("ComRender: made with a node and a name, with nothing, refused with one argument", function () {
    var sprite = new cc.Sprite();
    var r = new ccs.ComRender(sprite, "look");
    assert(r.getNode() === sprite, "the sprite's own object");
    assert(r.getNode() instanceof cc.Sprite);
    assertEq(r.getName(), "look");
    var empty = new ccs.ComRender();
    assertEq(empty.getNode(), null);
    empty.setNode(sprite);
    assert(empty.getNode() === sprite);
    empty.setNode(null);
    assertEq(empty.getNode(), null);
    var made = ccs.ComRender.create(null, "none");
    assertEq(made.getNode(), null);
    assertEq(made.getName(), "none");
    messages([
        [function () { new ccs.ComRender(sprite); }, "js_cocos2dx_studio_ComRender_constructor : wrong number of arguments"],
        [function () { new ccs.ComRender(5, "x"); }, "js_cocos2dx_studio_ComRender_constructor : wrong number of arguments"],
        [function () { empty.setNode(5); }, "js_cocos2dx_studio_ComRender_setNode : Error processing arguments"],
        [function () { empty.setNode({}); }, "Invalid Native Object"],
    ]);
});

test("InputDelegate: a controller's switches, reached through its input side", function () {
    var controller = ccs.ComController.create();
    var input = ccs.InputDelegate.prototype;
    function call(name) { return input[name].apply(controller, [].slice.call(arguments, 1)); }
    assertEq(call("isTouchEnabled"), false);
    assertEq(call("isKeypadEnabled"), false);
    assertEq(call("isAccelerometerEnabled"), false);
    assertEq(call("getTouchMode"), 0, "all at once");
    assertEq(call("getTouchPriority"), 0);
    call("setTouchEnabled", true);
    call("setKeypadEnabled", 1);
    call("setAccelerometerEnabled", "on");
    call("setTouchMode", 1);
    call("setTouchPriority", -5);
    assertEq(call("isTouchEnabled"), true);
    assertEq(call("isKeypadEnabled"), true);
    assertEq(call("isAccelerometerEnabled"), true);
    assertEq(call("getTouchMode"), 1, "one by one");
    assertEq(call("getTouchPriority"), -5);
    assertEq(controller.isTouchEnabled, undefined, "a controller's object has only its component side");
    messages([
        [function () { input.isTouchEnabled.call(new ccs.ComRender()); },
         "js_cocos2dx_studio_InputDelegate_isTouchEnabled : Invalid Native Object"],
        [function () { call("setTouchPriority", "high"); },
         "js_cocos2dx_studio_InputDelegate_setTouchPriority : Error processing arguments"],
    ]);
});

test("an extend subclass of ComController pairs its own engine controller", function () {
    var Brain = ccs.ComController.extend({
        ctor: function (name) { this._super(name); },
        _ctor: function (name) { this.setName(name); },
    });
    var one = new Brain("one"), two = new Brain("two");
    assert(one instanceof ccs.ComController && __isObjectValid(one));
    assertEq(one.getName(), "one");
    assertEq(two.getName(), "two");
    var node = new cc.Node();
    node.addComponent(one);
    assert(node.getComponent("one") === one, "the engine controller comes back as the subclass's object");
    ccs.InputDelegate.prototype.setTouchPriority.call(two, 9);
    assertEq(ccs.InputDelegate.prototype.getTouchPriority.call(two), 9);
    assertEq(ccs.InputDelegate.prototype.getTouchPriority.call(one), 0, "each its own");
});

done();

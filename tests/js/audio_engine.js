// Both audio engines: cc.AudioEngine (background music and effects) and
// jsb.AudioEngine with its profiles, playing real sounds through OpenAL Soft.
var SOUND = "sounds/half_second.wav";   // 0.5 s, mono
var BAD = "sounds/not_a_sound.wav";
var MISSING = "sounds/missing.ogg";
var audio = cc.AudioEngine.getInstance();
var PLAYING = 1, PAUSED = 2, ERROR = -1;

function messages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], String(c[0])); });
}

// --- cc.AudioEngine ---

test("cc.AudioEngine: one object; effects get fresh ids, unreadable files 0", function () {
    assert(audio instanceof cc.AudioEngine);
    assert(audio === cc.AudioEngine.getInstance());
    var first = audio.playEffect(SOUND);
    var second = audio.playEffect(SOUND, true, 2);
    var third = audio.playEffect(SOUND, false, 1, 0.5, 0.25);
    assertEq(typeof first, "number");
    assert(first > 0 && second > first && third > second, "fresh ids: " + [first, second, third]);
    assertEq(audio.playEffect(MISSING), 0);
    assertEq(audio.playEffect(BAD), 0);
    audio.pauseEffect(second);
    audio.resumeEffect(second);
    audio.stopEffect(second);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopAllEffects();
    audio.preloadEffect(SOUND);
    audio.unloadEffect(SOUND);
    assert(audio.playEffect(SOUND) > third, "an unloaded effect decodes again");
    audio.stopAllEffects();
});

test("cc.AudioEngine: volumes stay within 0..1", function () {
    [[0.25, 0.25], [2, 1], [-1, 0], ["0.5", 0.5]].forEach(function (c) {
        audio.setMusicVolume(c[0]);
        assertEq(audio.getMusicVolume(), c[1], "music " + c[0]);
        audio.setEffectsVolume(c[0]);
        assertEq(audio.getEffectsVolume(), c[1], "effects " + c[0]);
    });
    audio.setMusicVolume(1);
    audio.setEffectsVolume(1);
});

test("cc.AudioEngine: music states", function () {
    audio.preloadMusic(SOUND);
    assertEq(audio.willPlayMusic(), true, "preloaded");
    audio.playMusic(SOUND, true);
    assertEq(audio.isMusicPlaying(), true);
    audio.pauseMusic();
    assertEq(audio.isMusicPlaying(), false, "paused");
    audio.resumeMusic();
    audio.rewindMusic();
    assertEq(audio.isMusicPlaying(), true, "resumed and rewound");
    audio.stopMusic();
    assertEq(audio.isMusicPlaying(), false, "stopped");
    assertEq(audio.willPlayMusic(), true, "kept after a stop");
    audio.stopMusic(1);
    assertEq(audio.willPlayMusic(), false, "released");
    audio.playMusic(MISSING);
    assertEq(audio.isMusicPlaying(), false, "an unreadable file plays nothing");
});

test("cc.AudioEngine: messages name the engine's members", function () {
    var N = "js_cocos2dx_SimpleAudioEngine_";
    messages([
        [function () { audio.playEffect(); }, N + "playEffect : wrong number of arguments: 0, was expecting 1"],
        [function () { audio.playEffect(SOUND, false, 1, 0, 1, 6); },
         N + "playEffect : wrong number of arguments: 6, was expecting 1"],
        [function () { audio.playEffect(SOUND, false, 1, {}); }, N + "playEffect : Error processing arguments"],
        [function () { audio.stopMusic(1, 2); },
         N + "stopBackgroundMusic : wrong number of arguments: 2, was expecting 0"],
        [function () { audio.playMusic(null); }, N + "playBackgroundMusic : Error processing arguments"],
        [function () { audio.playMusic(); }, N + "playBackgroundMusic : wrong number of arguments: 0, was expecting 1"],
        [function () { audio.setMusicVolume(NaN); }, N + "setBackgroundMusicVolume : Error processing arguments"],
        [function () { audio.pauseEffect("x"); }, N + "pauseEffect : Error processing arguments"],
        [function () { audio.isMusicPlaying.call({}); }, N + "isBackgroundMusicPlaying : Invalid Native Object"],
        [function () { cc.AudioEngine.end(0); }, N + "end : wrong number of arguments"],
        [function () { cc.AudioEngine.getInstance(0); }, N + "getInstance : wrong number of arguments"],
    ]);
    assertEq(audio.playMusic.length, 1);
    assertEq(audio.stopMusic.length, 0);
    assertEq(audio.playEffect.length, 1);
});

// --- jsb.AudioEngine and jsb.AudioProfile ---

var A = jsb.AudioEngine;

test("jsb.AudioEngine: play2d and the state of a sound", function () {
    assertEq(A.lazyInit(), true);
    var id = A.play2d(SOUND, true);
    assert(id >= 0, "id " + id);
    assertEq(A.isLoop(id), true);
    assertEq(A.getVolume(id), 1);
    assertEq(A.getState(id), PLAYING);
    assert(Math.abs(A.getDuration(id) - 0.5) < 0.01, "duration " + A.getDuration(id));
    A.pause(id);
    assertEq(A.getState(id), PAUSED);
    A.resume(id);
    assertEq(A.getState(id), PLAYING);
    // The sound plays on its own: its time advances while this script runs.
    var t0 = A.getCurrentTime(id), deadline = Date.now() + 3000;
    while (A.getCurrentTime(id) === t0 && Date.now() < deadline) {}
    var t1 = A.getCurrentTime(id);
    assert(t1 > t0 && t1 < 0.5, "time " + t0 + " then " + t1);
    A.setVolume(id, 3);
    assertEq(A.getVolume(id), 1, "volume kept within 0..1");
    A.setVolume(id, "0.5");
    assertEq(A.getVolume(id), 0.5);
    A.setLoop(id, 0);
    assertEq(A.isLoop(id), false);
    assertEq(A.setCurrentTime(id, 0.6), false, "past the end");
    assertEq(A.setCurrentTime(id, -1), false, "before the start");
    assertEq(A.setCurrentTime(id, 0.25), true);
    A.stop(id);
    assertEq(A.getState(id), ERROR, "a stopped sound is gone");
    assertEq(A.getDuration(id), -1);
    [MISSING, BAD].forEach(function (path) { assertEq(A.play2d(path), -1, path); });
    var quiet = A.play2d(SOUND, false, 0.25);
    assertEq(A.getVolume(quiet), 0.25);
    A.stopAll();
    assertEq(A.getState(quiet), ERROR);
});

test("jsb.AudioEngine: the engine's and a profile's instance limits", function () {
    var max = A.getMaxAudioInstance();
    assertEq(A.setMaxAudioInstance(0), false);
    assertEq(A.getMaxAudioInstance(), max);
    assertEq(A.setMaxAudioInstance(2), true);
    assert(A.play2d(SOUND, true) >= 0 && A.play2d(SOUND, true) >= 0);
    assertEq(A.play2d(SOUND, true), -1, "the engine is full");
    A.stopAll();
    assertEq(A.setMaxAudioInstance(max), true);

    var p = new jsb.AudioProfile();
    p.name = 3;
    p.maxInstances = "1";
    assertEq(p.name, "3");
    assertEq(p.maxInstances, 1);
    assertEq(A.getProfile(3), null, "no profile named 3 yet");
    var id = A.play2d(SOUND, true, 1, p);
    assert(id >= 0);
    assertEq(A.play2d(SOUND, true, 1, p), -1, "the profile is full");
    var engines = A.getProfile(3);
    assert(engines instanceof jsb.AudioProfile);
    assert(engines !== p, "the engine keeps its own copy");
    assertEq(engines.name, "3");
    assertEq(engines.maxInstances, 1);
    assert(engines === A.getProfile("3"), "one object per engine profile");
    // A number names a profile; only other values are audio ids.
    assertEq(A.getProfile(id + 1000), null);
    assert(A.getProfile({valueOf: function () { return id; }}) === engines, "by audio id");
    A.stopAll();

    var d = A.getDefaultProfile();
    assert(d instanceof jsb.AudioProfile && d === A.getDefaultProfile());
    var other = A.play2d(SOUND, true, 1, null);
    assert(A.getProfile({valueOf: function () { return other; }}) === d, "null plays with the default profile");
    A.stopAll();

    p.name = "spaced";
    p.maxInstances = 0;
    p.minDelay = 10;
    assert(A.play2d(SOUND, true, 1, p) >= 0);
    assertEq(A.play2d(SOUND, true, 1, p), -1, "too soon after the last start");
    A.stopAll();
});

test("jsb.AudioEngine and jsb.AudioProfile: messages", function () {
    var N = "js_cocos2dx_audioengine_AudioEngine_", P = "js_cocos2dx_audioengine_AudioProfile_";
    var p = new jsb.AudioProfile();
    messages([
        [function () { A.play2d(); }, N + "play2d : wrong number of arguments"],
        [function () { A.play2d(SOUND, false, 1, null, 5); }, N + "play2d : wrong number of arguments"],
        [function () { A.play2d(SOUND, false, 1, {}); }, "Invalid Native Object"],
        [function () { A.play2d(SOUND, false, 1, 5); }, N + "play2d : Error processing arguments"],
        [function () { A.play2d(SOUND, false, 1, audio); }, N + "play2d : Error processing arguments"],
        [function () { A.play2d(SOUND, false, NaN); }, N + "play2d : Error processing arguments"],
        [function () { A.preload(); }, N + "preload : wrong number of arguments"],
        [function () { A.preload({}); }, N + "preload : wrong number of arguments"],
        [function () { A.setFinishCallback("x", null); }, N + "setFinishCallback : Error processing arguments"],
        [function () { A.getVolume(); }, N + "getVolume : wrong number of arguments"],
        [function () { A.setVolume(0, NaN); }, N + "setVolume : Error processing arguments"],
        [function () { A.getProfile(); }, N + "getProfile : wrong number of arguments"],
        [function () { A.lazyInit(1); }, N + "lazyInit : wrong number of arguments"],
        [function () { p.minDelay = "soon"; }, P + "set_minDelay : Error processing new value"],
        [function () { p.maxInstances = "many"; }, P + "set_maxInstances : Error processing new value"],
        [function () { return jsb.AudioProfile.prototype.name; }, P + "get_name : Invalid Native Object"],
        [function () { jsb.AudioProfile.prototype.minDelay = 1; }, P + "set_minDelay : Invalid Native Object"],
    ]);
    p.maxInstances = "5";
    assertEq(p.maxInstances, 5);
    p.minDelay = "0.5";
    assertEq(p.minDelay, 0.5);
    assertEq(A.play2d.length, 1);
    assertEq(A.setFinishCallback.length, 2);
    assertEq(A.preload(SOUND, 5), undefined, "a number is an empty callback");
    assertEq(A.preload(SOUND), undefined);
    assertEq(p.__nativeObj, true);
});

test("cc.AudioEngine.end: the old object reaches no engine", function () {
    var old = cc.AudioEngine.getInstance();
    cc.AudioEngine.end();
    assertThrows(function () { old.isMusicPlaying(); },
                 "js_cocos2dx_SimpleAudioEngine_isBackgroundMusicPlaying : Invalid Native Object");
    audio = cc.AudioEngine.getInstance();
    assert(audio !== old && audio.isMusicPlaying() === false, "a new engine, a new object");
});

test("an engine profile ended while its new value is read is not written", function () {
    var P = "js_cocos2dx_audioengine_AudioProfile_set_";
    var ending = {valueOf: function () { A.end(); return 3; }};
    ["maxInstances", "minDelay"].forEach(function (field) {
        var d = A.getDefaultProfile();
        assertThrows(function () { d[field] = ending; }, P + field + " : Invalid Native Object", field);
        assert(A.getDefaultProfile() !== d, field + ": a new engine, a new profile");
    });
});

// --- sounds over time ---

var Stage = cc.Scene.extend({
    onEnter: function () {
        this._super();
        var scene = this;
        var start = Date.now();
        var seen = {finished: [], cleared: 0, preloads: {}};
        var once = A.play2d(SOUND);
        var looping = A.play2d(SOUND, true);
        var cleared = A.play2d(SOUND);
        A.setFinishCallback(once, function (id, path) {
            seen.finished.push({id: id, path: path, after: (Date.now() - start) / 1000, self: this});
        });
        A.setFinishCallback(cleared, function () { seen.cleared++; });
        A.setFinishCallback(cleared, null);
        A.preload(MISSING, function (ok) { seen.preloads.missing = ok; });
        A.preload(SOUND, function (ok) { seen.preloads.sound = ok; });
        assertEq(seen.preloads.sound, undefined, "never inside the call");
        audio.playMusic(SOUND);
        var musicAtStart = audio.isMusicPlaying();
        // Waits for the sounds to end, however slow the machine's frames are.
        this.schedule(function () {
            var over = seen.finished.length > 0 && A.getState(cleared) === ERROR && !audio.isMusicPlaying() &&
                seen.preloads.sound !== undefined;
            if (!over && Date.now() - start < 20000) return;
            // One more second: a second call would come within it.
            if (over && (Date.now() - start) / 1000 < seen.finished[0].after + 1) return;
            scene.unscheduleAllCallbacks();
            test("a sound that ends calls its finish callback once, with its id and path", function () {
                assertEq(seen.finished.length, 1);
                assertEq(seen.finished[0].id, once);
                assertEq(seen.finished[0].path, SOUND);
                assert(seen.finished[0].self === A, "called on jsb.AudioEngine");
                assert(seen.finished[0].after > 0.45, "after " + seen.finished[0].after);
                assertEq(A.getState(once), ERROR);
            });
            test("a looping sound never finishes; a cleared callback is not called", function () {
                assertEq(A.getState(looping), PLAYING);
                assertEq(seen.cleared, 0);
            });
            test("preload tells its callback whether the file could be read", function () {
                assertEq(seen.preloads.missing, false);
                assertEq(seen.preloads.sound, true);
            });
            test("music plays until its length has passed", function () {
                assertEq(musicAtStart, true);
                assertEq(audio.isMusicPlaying(), false);
            });
            A.stopAll();
            done();
        }, 0);
    },
});
cc.director.runWithScene(new Stage());

// cc.Animation, cc.AnimationFrame, cc.AnimationCache, cc.ProgressTimer and
// cc.MotionStreak. frames.plist holds a, b and c, three 16 x 16 frames of
// sheet.png; animations.plist names frames.plist and holds
//   walk   a (1 unit), b (2.5 units, user info {step: "left"}), c (1 unit);
//          0.25 s a unit, 3 loops, restoring the original frame
//   blink  c (units left out: 1) and "missing" (unknown: left out); 0.5 s
//   ghost  only an unknown frame: not added
// "5" is a copy of sheet.png, to see a number taken as a file name.

var frames = cc.SpriteFrameCache.getInstance();
frames.addSpriteFrames("frames.plist");
var A = frames.getSpriteFrame("a"), B = frames.getSpriteFrame("b"), C = frames.getSpriteFrame("c");
var WHITE = {r: 255, g: 255, b: 255};

function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}
function ownMethods(proto) {
    return Object.getOwnPropertyNames(proto).filter(function (n) {
        return n !== "constructor" && n !== "__nativeObj";
    });
}
function statics(ctor) {
    return Object.getOwnPropertyNames(ctor).filter(function (n) {
        return typeof ctor[n] === "function" && n !== "extend";
    }).sort().join();
}
function pointText(p) { return p.x + "," + p.y; }
function units(animation) {
    return animation.getFrames().map(function (f) { return f.getDelayUnits(); }).join();
}

test("classes, parents, extend, method counts and declared lengths", function () {
    assert(new cc.ProgressTimer() instanceof cc.Node);
    assert(new cc.MotionStreak() instanceof cc.Node);
    ["Animation", "AnimationFrame", "AnimationCache"].forEach(function (name) {
        assertEq(Object.getPrototypeOf(cc[name].prototype), Object.prototype, name);
    });
    // The table, "ctor", and for cc.Animation the manual retain and release.
    var counts = [
        [cc.Animation, 17 + 1 + 2], [cc.AnimationFrame, 8 + 1], [cc.AnimationCache, 6 + 1],
        [cc.ProgressTimer, 13 + 1], [cc.MotionStreak, 13 + 1],
    ];
    counts.forEach(function (c) {
        assertEq(ownMethods(c[0].prototype).length, c[1], c[0].name);
        assertEq(c[0].extend, cc.Class.extend, c[0].name);
    });
    assertEq(statics(cc.Animation), "createWithAnimationFrames,createWithSpriteFrames");
    assertEq(statics(cc.AnimationFrame), "create");
    assertEq(statics(cc.AnimationCache), "destroyInstance,getInstance");
    assertEq(statics(cc.ProgressTimer), "create");
    assertEq(statics(cc.MotionStreak), "create");
    var lengths = [
        [cc.Animation.createWithAnimationFrames, 0], [cc.Animation.createWithSpriteFrames, 1],
        [cc.Animation.prototype.initWithSpriteFrames, 1], [cc.Animation.prototype.initWithAnimationFrames, 3],
        [cc.Animation.prototype.addSpriteFrameWithTexture, 2], [cc.AnimationFrame.create, 3],
        [cc.AnimationFrame.prototype.getUserInfo, 0], [cc.AnimationCache.prototype.addAnimations, 1],
        [cc.AnimationCache.prototype.addAnimationsWithDictionary, 2], [cc.ProgressTimer.create, 1],
        [cc.ProgressTimer.prototype.setReverseDirection, 1], [cc.MotionStreak.create, 5],
        [cc.MotionStreak.prototype.initWithFade, 5],
    ];
    lengths.forEach(function (c, i) { assertEq(c[0].length, c[1], "length " + i); });
});

test("createWithAnimationFrames by argument count", function () {
    var list = [cc.AnimationFrame.create(A, 1, {}), cc.AnimationFrame.create(B, 2, {})];
    var wrong = "js_cocos2dx_Animation_create : wrong number of arguments";
    var none = cc.Animation.createWithAnimationFrames();
    assert(none instanceof cc.Animation);
    assertEq(none.getFrames().length + "," + none.getDelayPerUnit() + "," + none.getLoops(), "0,0,1");
    var two = cc.Animation.createWithAnimationFrames(list, 0.5);
    assertEq(units(two) + "|" + two.getDelayPerUnit() + "|" + two.getLoops(), "1,2|0.5|1");
    assertEq(two.getFrames()[1], list[1], "the frames themselves");
    var three = cc.Animation.createWithAnimationFrames(list, 0.5, 4);
    assertEq(three.getLoops(), 4);
    assertEq(three.getDuration(), 1.5);
    expectMessages([
        [function () { cc.Animation.createWithAnimationFrames(list); }, wrong],
        [function () { cc.Animation.createWithAnimationFrames("frames", 0.5); }, wrong],
        [function () { cc.Animation.createWithAnimationFrames(list, "x"); }, wrong],
        [function () { cc.Animation.createWithAnimationFrames(list, 0.5, 1, 2); }, wrong],
    ]);
});

test("sprite frame lists: defaults, unpaired elements and failures", function () {
    var plain = cc.Animation.createWithSpriteFrames([A, B]);
    assertEq(units(plain) + "|" + plain.getDelayPerUnit() + "|" + plain.getLoops(), "1,1|0|1");
    assertEq(plain.getFrames()[0].getSpriteFrame(), A);
    var timed = cc.Animation.createWithSpriteFrames([C], 0.2, 3);
    assertEq(timed.getDelayPerUnit() + "|" + timed.getLoops(), Math.fround(0.2) + "|3");
    var unpaired = cc.Animation.createWithSpriteFrames([{}, 5, null, "a", new cc.Node()]);
    assertEq(unpaired.getFrames().length, 0, "elements without a sprite frame are left out");
    var mixed = cc.Animation.createWithSpriteFrames([{}, B, cc.AnimationFrame.create(A, 1, {})]);
    assertEq(mixed.getFrames().length, 1);

    var animation = new cc.Animation();
    assertEq(animation.initWithSpriteFrames([A, B, C]), true);
    assertEq(units(animation) + "|" + animation.getDelayPerUnit() + "|" + animation.getLoops(), "1,1,1|0|1");
    assertEq(animation.initWithSpriteFrames([A], 0.5), true);
    assertEq(animation.getDelayPerUnit() + "|" + animation.getLoops(), "0.5|1");
    assertEq(animation.initWithAnimationFrames([{}, A], 1, 2), true);
    assertEq(animation.getFrames().length, 0, "a sprite frame is no animation frame");
    expectMessages([
        [function () { cc.Animation.createWithSpriteFrames("x"); },
         "js_cocos2dx_Animation_createWithSpriteFrames : Error processing arguments"],
        [function () { cc.Animation.createWithSpriteFrames([A], NaN); },
         "js_cocos2dx_Animation_createWithSpriteFrames : Error processing arguments"],
        [function () { cc.Animation.createWithSpriteFrames(); },
         "js_cocos2dx_Animation_createWithSpriteFrames : wrong number of arguments"],
        [function () { animation.initWithSpriteFrames([A], 0, 1, 2); },
         "js_cocos2dx_Animation_initWithSpriteFrames : wrong number of arguments: 4, was expecting 1"],
        [function () { animation.initWithSpriteFrames(); },
         "js_cocos2dx_Animation_initWithSpriteFrames : wrong number of arguments: 0, was expecting 1"],
        [function () { animation.initWithSpriteFrames(5); },
         "js_cocos2dx_Animation_initWithSpriteFrames : Error processing arguments"],
    ]);
});

test("timing, frames added one by one, and clones", function () {
    var animation = cc.Animation.createWithAnimationFrames();
    var empty = animation.getFrames();
    assert(Array.isArray(empty) && empty.length === 0, "no frames: an empty array");
    animation.setDelayPerUnit(0.1);
    assertEq(animation.getDelayPerUnit(), Math.fround(0.1));
    assert(animation.getDelayPerUnit() !== 0.1, "a single-precision delay");
    animation.addSpriteFrame(A);
    animation.addSpriteFrameWithFile("sheet.png");
    animation.addSpriteFrameWithFile("missing.png");
    animation.addSpriteFrameWithTexture(A.getTexture(), {x: 0, y: 0, width: 8, height: 8});
    animation.addSpriteFrameWithTexture(null, {x: 0, y: 0, width: 8, height: 8});
    animation.addSpriteFrame(null);
    assertEq(units(animation), "1,1,1", "one unit each; the missing file and the nulls add nothing");
    assertEq(animation.getFrames()[1].getSpriteFrame().getRect().width, 64, "the whole image");
    animation.getFrames()[0].setDelayUnits(3);
    assertEq(animation.getTotalDelayUnits(), 5);
    assertEq(animation.getDuration(), Math.fround(Math.fround(0.1) * 5));
    animation.setLoops(7);
    animation.setRestoreOriginalFrame(true);

    var copy = animation.clone();
    assert(copy instanceof cc.Animation && copy !== animation);
    assertEq(units(copy) + "|" + copy.getLoops() + "|" + copy.getRestoreOriginalFrame(), "3,1,1|7|true");
    assertEq(copy.getDelayPerUnit(), animation.getDelayPerUnit());
    assert(copy.getFrames()[0] !== animation.getFrames()[0], "the frames are copies");
    assertEq(copy.getFrames()[0].getSpriteFrame(), A);
    copy.setFrames([]);
    assertEq(animation.getFrames().length, 3, "the original keeps its frames");
    expectMessages([
        [function () { animation.setDelayPerUnit(NaN); }, "js_cocos2dx_Animation_setDelayPerUnit : Error processing arguments"],
        [function () { animation.setDelayPerUnit("soon"); }, "js_cocos2dx_Animation_setDelayPerUnit : Error processing arguments"],
        [function () { animation.setLoops(); }, "js_cocos2dx_Animation_setLoops : wrong number of arguments: 0, was expecting 1"],
        [function () { animation.addSpriteFrame({}); }, "Invalid Native Object"],
        [function () { cc.Animation.prototype.getLoops.call(new cc.Node()); }, "js_cocos2dx_Animation_getLoops : Invalid Native Object"],
    ]);
});

test("animation frames and their user info", function () {
    var frame = cc.AnimationFrame.create(B, 2, {step: "left", count: 3, nested: {on: true}});
    assertEq(frame.getSpriteFrame(), B);
    assertEq(frame.getDelayUnits(), 2);
    var info = frame.getUserInfo();
    assertEq(info.step + "," + info.count + "," + info.nested.on, "left,3,true");
    frame.setUserInfo({other: 1});
    assertEq(Object.keys(frame.getUserInfo()).join() + "=" + frame.getUserInfo().other, "other=1");
    var copy = frame.clone();
    assert(copy instanceof cc.AnimationFrame && copy !== frame);
    assertEq(copy.getSpriteFrame(), B);
    assertEq(copy.getDelayUnits() + "," + copy.getUserInfo().other, "2,1");
    frame.setSpriteFrame(null);
    assertEq(frame.getSpriteFrame(), null);
    var made = new cc.AnimationFrame();
    assertEq(made.initWithSpriteFrame(C, 0.5, null), true);
    assertEq(made.getSpriteFrame(), C);
    assertEq(made.getDelayUnits() + "," + Object.keys(made.getUserInfo()).length, "0.5,0");
    expectMessages([
        [function () { frame.getUserInfo(1); }, "js_cocos2dx_AnimationFrame_getUserInfo : wrong number of arguments"],
        [function () { frame.setUserInfo(5); }, "js_cocos2dx_AnimationFrame_setUserInfo : Error processing arguments"],
        [function () { cc.AnimationFrame.create(A, 1); }, "js_cocos2dx_AnimationFrame_create : wrong number of arguments"],
        [function () { cc.AnimationFrame.create(5, 1, {}); }, "js_cocos2dx_AnimationFrame_create : Error processing arguments"],
    ]);
});

test("the shared cache and caches of their own", function () {
    var shared = cc.AnimationCache.getInstance();
    assertEq(cc.AnimationCache.getInstance(), shared, "one script object while the cache lives");
    var own = new cc.AnimationCache();
    assert(own !== shared && own instanceof cc.AnimationCache);
    assertEq(own.init(), true);
    var animation = cc.Animation.createWithSpriteFrames([A]);
    own.addAnimation(animation, "mine");
    assertEq(own.getAnimation("mine"), animation);
    assertEq(shared.getAnimation("mine"), null, "another engine object");
    own.addAnimation(null, "nothing");
    assertEq(own.getAnimation("nothing"), null);
    own.removeAnimation("mine");
    assertEq(own.getAnimation("mine"), null);
    own.removeAnimation("never there");
    expectMessages([
        [function () { shared.addAnimations(); },
         "js_cocos2dx_AnimationCache_addAnimationsWithFile : wrong number of arguments: 0, was expecting 1"],
        [function () { shared.addAnimations("a", "b"); },
         "js_cocos2dx_AnimationCache_addAnimationsWithFile : wrong number of arguments: 2, was expecting 1"],
        [function () { own.addAnimation(animation); },
         "js_cocos2dx_AnimationCache_addAnimation : wrong number of arguments: 1, was expecting 2"],
        [function () { own.addAnimationsWithDictionary(5, "x"); },
         "js_cocos2dx_AnimationCache_addAnimationsWithDictionary : Error processing arguments"],
    ]);
});

test("an animations file, and sprites showing its frames", function () {
    var cache = cc.AnimationCache.getInstance();
    cache.addAnimations("animations.plist");
    var walk = cache.getAnimation("walk"), blink = cache.getAnimation("blink");
    assert(walk instanceof cc.Animation && blink instanceof cc.Animation);
    assertEq(cache.getAnimation("ghost"), null, "no frame it names is known");
    assertEq(units(walk), "1,2.5,1");
    assertEq(walk.getFrames()[1].getSpriteFrame(), B);
    assertEq(walk.getTotalDelayUnits(), 4.5);
    assertEq(walk.getDuration(), 4.5 * 0.25);
    assertEq(walk.getLoops() + "," + walk.getRestoreOriginalFrame(), "3,true");
    assertEq(walk.getFrames()[1].getUserInfo().step, "left");
    assertEq(units(blink) + "|" + blink.getDuration() + "|" + blink.getLoops(), "1|0.5|1");
    assertEq(blink.getRestoreOriginalFrame(), false);

    var own = new cc.AnimationCache();
    own.addAnimationsWithDictionary({animations: {hop: {frames: [{spriteframe: "b", delayUnits: 2}], delayPerUnit: 0.5}}},
                                    "animations.plist");
    assertEq(own.getAnimation("hop").getDuration(), 1);
    own.addAnimations("missing.plist");
    assertEq(own.getAnimation("walk"), null, "nothing from a missing file");

    var sprite = cc.Sprite.create("sheet.png");
    sprite.setDisplayFrameWithAnimationName("walk", 1);
    assert(sprite.isFrameDisplayed(B), "frame 1 of walk");
    [["walk", 3], ["walk", -1], ["ghost", 0], ["nothing", 0]].forEach(function (c) {
        sprite.setDisplayFrameWithAnimationName(c[0], c[1]);
        assert(sprite.isFrameDisplayed(B), c.join() + " changes nothing");
    });
    sprite.setDisplayFrameWithAnimationName("walk", 2);
    assert(sprite.isFrameDisplayed(C), "frame 2 of walk");
});

test("progress timers", function () {
    var sprite = cc.Sprite.create("sheet.png");
    var timer = cc.ProgressTimer.create(sprite);
    assertEq(timer.getSprite(), sprite);
    assertEq(timer.getContentSize().width, 64, "the sprite's size");
    assertEq(timer.getType() + "|" + timer.getPercentage() + "|" + pointText(timer.getMidpoint()) + "|" +
             pointText(timer.getBarChangeRate()) + "|" + timer.isReverseDirection(), "0|0|0.5,0.5|1,1|false");
    timer.setType(1);
    assertEq(timer.getType(), 1);
    timer.setType(7);
    assertEq(timer.getType(), 7, "stored as given");
    timer.setPercentage(42.5);
    assertEq(timer.getPercentage(), 42.5);
    timer.setPercentage(150);
    assertEq(timer.getPercentage(), 100, "kept within 0 to 100");
    timer.setMidpoint({x: 0, y: 1});
    timer.setBarChangeRate({x: 1, y: 0});
    assertEq(pointText(timer.getMidpoint()) + "|" + pointText(timer.getBarChangeRate()), "0,1|1,0");
    timer.setReverseDirection(true);
    assertEq(timer.isReverseDirection(), true);
    timer.setSprite(null);
    assertEq(timer.getSprite(), null);

    var bare = cc.ProgressTimer.create(null);
    assert(bare instanceof cc.ProgressTimer);
    assertEq(bare.getSprite(), null);
    var made = new cc.ProgressTimer();
    assertEq(made.getSprite(), null);
    assertEq(made.initWithSprite(null), true);
    assertEq(made.initWithSprite(sprite), true);
    assertEq(made.getSprite(), sprite);
    expectMessages([
        [function () { timer.setReverseDirection(true, 1); },
         "js_cocos2dx_ProgressTimer_setReverseDirection : wrong number of arguments"],
        [function () { timer.setPercentage(1, 2); },
         "js_cocos2dx_ProgressTimer_setPercentage : wrong number of arguments: 2, was expecting 1"],
        [function () { timer.setType("bar"); }, "js_cocos2dx_ProgressTimer_setType : Error processing arguments"],
        [function () { timer.setMidpoint({x: 0}); }, "js_cocos2dx_ProgressTimer_setMidpoint : Error processing arguments"],
        [function () { timer.setMidpoint({x: NaN, y: 0}); }, "js_cocos2dx_ProgressTimer_setMidpoint : Error processing arguments"],
        [function () { cc.ProgressTimer.create({}); }, "Invalid Native Object"],
        [function () { cc.ProgressTimer.create(5); }, "js_cocos2dx_ProgressTimer_create : Error processing arguments"],
        [function () { made.initWithSprite(new cc.Node()); }, "js_cocos2dx_ProgressTimer_initWithSprite : Error processing arguments"],
    ]);
});

test("motion streaks: the five-argument forms", function () {
    var wrong = "js_cocos2dx_MotionStreak_create : wrong number of arguments";
    var byFile = cc.MotionStreak.create(1, 2, 3, WHITE, "sheet.png");
    assert(byFile instanceof cc.MotionStreak);
    assert(byFile.getTexture() instanceof cc.Texture2D, "a string: the file's texture");
    var byNull = cc.MotionStreak.create(1, 2, 3, WHITE, null);
    assert(byNull instanceof cc.MotionStreak);
    assertEq(byNull.getTexture(), null, "null: the texture form with no texture");
    var byTexture = cc.MotionStreak.create(1, 2, 3, WHITE, byFile.getTexture());
    assertEq(byTexture.getTexture(), byFile.getTexture());
    var byNumber = cc.MotionStreak.create(1, 2, 3, WHITE, 5);
    assert(byNumber.getTexture() instanceof cc.Texture2D, "a number: the file named by its decimal text");
    assertEq(cc.MotionStreak.create(0, 2, 3, WHITE, null), null, "no fade time is refused");
    expectMessages([
        [function () { cc.MotionStreak.create(1, 2, 3, WHITE, undefined); }, wrong],
        [function () { cc.MotionStreak.create(1, 2, 3, 255, "sheet.png"); }, wrong],
        [function () { cc.MotionStreak.create(1, "x", 3, WHITE, "sheet.png"); }, wrong],
        [function () { cc.MotionStreak.create(1, 2, 3, WHITE); }, wrong],
        [function () { cc.MotionStreak.create(1, 2, 3, WHITE, null, 6); }, wrong],
        [function () { cc.MotionStreak.create(1, 2, 3, WHITE, {}); }, "Invalid Native Object"],
    ]);

    var streak = new cc.MotionStreak();
    assertEq(streak.initWithFade(0.5, 1, 4, {r: 10, g: 20, b: 30}, null), true);
    assertEq(streak.initWithFade(0.5, 1, 4, {r: 10, g: 20, b: 30}, "sheet.png"), true);
    assert(streak.getTexture() instanceof cc.Texture2D);
    expectMessages([
        [function () { streak.initWithFade(0.5, 1, 4, WHITE, undefined); },
         "js_cocos2dx_MotionStreak_initWithFade : wrong number of arguments"],
        [function () { streak.initWithFade(0.5, 1, 4, WHITE); },
         "js_cocos2dx_MotionStreak_initWithFade : wrong number of arguments"],
        [function () { streak.initWithFade(0.5, 1, 4, WHITE, new cc.Node()); },
         "js_cocos2dx_MotionStreak_initWithFade : wrong number of arguments"],
    ]);
});

test("motion streaks: state", function () {
    var streak = cc.MotionStreak.create(1, 2, 3, {r: 1, g: 2, b: 3}, null);
    assertEq(streak.getStroke(), 3);
    streak.setStroke(0.1);
    assertEq(streak.getStroke(), Math.fround(0.1));
    assertEq(streak.isFastMode(), false);
    streak.setFastMode(true);
    assertEq(streak.isFastMode(), true);
    assertEq(JSON.stringify(streak.getColor()), '{"r":1,"g":2,"b":3}');
    streak.tintWithColor({r: 9, g: 8, b: 7});
    assertEq(JSON.stringify(streak.getColor()), '{"r":9,"g":8,"b":7}');
    streak.setBlendFunc({src: 1, dst: 0});
    assertEq(JSON.stringify(streak.getBlendFunc()), '{"src":1,"dst":0}');
    assertEq(streak.isStartingPositionInitialized(), false);
    streak.setPosition(5, 6);
    assertEq(streak.isStartingPositionInitialized(), true, "a position is the start");
    assertEq(pointText(streak.getPosition()), "5,6");
    streak.setStartingPositionInitialized(false);
    assertEq(streak.isStartingPositionInitialized(), false);
    streak.reset();
    streak.setTexture(null);
    assertEq(streak.getTexture(), null);
    streak.setTexture(A.getTexture());
    assertEq(streak.getTexture(), A.getTexture());
    expectMessages([
        [function () { streak.getStroke(1); }, "js_cocos2dx_MotionStreak_getStroke : wrong number of arguments: 1, was expecting 0"],
        [function () { streak.setStroke("wide"); }, "js_cocos2dx_MotionStreak_setStroke : Error processing arguments"],
        [function () { streak.setTexture("sheet.png"); }, "js_cocos2dx_MotionStreak_setTexture : Error processing arguments"],
        [function () { streak.tintWithColor(5); }, "js_cocos2dx_MotionStreak_tintWithColor : Error processing arguments"],
        [function () { streak.reset(1); }, "js_cocos2dx_MotionStreak_reset : wrong number of arguments: 1, was expecting 0"],
    ]);
});

done();

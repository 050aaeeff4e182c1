// The sample game: a block slides to and fro over a gradient, moved by a
// scheduled update; it turns round at the edges, at any key or click, and
// every second and a half by itself. Escape ends the game; so do six seconds
// without a key or a click.
var BLOCK = 60;
var ESCAPE = 6;  // the engine's key code

var Stage = cc.Layer.extend({
    ctor: function () {
        this._super();
        this.init();
        var size = this.getContentSize();
        this.addChild(cc.LayerGradient.create({r: 30, g: 40, b: 90, a: 255}, {r: 0, g: 0, b: 0, a: 255}), -1);

        // A node carrying the block, so that moving one moves both.
        this.mover = new cc.Node();
        this.mover.setPosition(0, size.height / 2);
        this.mover.addChild(cc.LayerColor.create({r: 240, g: 180, b: 40, a: 255}, BLOCK, BLOCK));
        this.addChild(this.mover);
        this.speed = 300;  // points per second
    },
    onEnter: function () {
        this._super();
        this.scheduleUpdate();
        this.schedule(this.turn, 1.5);
        this.scheduleOnce(this.finish, 6);
        this.listenToInput();
        cc.log("Quillomar sample: scene entered");
    },
    listenToInput: function () {
        var self = this;
        var dispatcher = cc.director.getEventDispatcher();
        var keys = cc.EventListenerKeyboard.create();
        keys._onKeyPressed = function (code) {
            if (code === ESCAPE) self.finish();
            else self.poke();
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
        var touches = cc.EventListenerTouchOneByOne.create();
        touches.onTouchBegan = function () {
            self.poke();
            return true;
        };
        dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    },
    // A person is playing: turn round and keep the game going.
    poke: function () {
        this.turn();
        this.unschedule(this.finish);
        this.scheduleOnce(this.finish, 6);
    },
    finish: function () {
        cc.log("Quillomar sample: the block went " + this.turns + " ways, ending");
        cc.director.end();
    },
    update: function (dt) {
        var limit = this.getContentSize().width - BLOCK;
        var x = this.mover.getPositionX() + this.speed * dt;
        if (x < 0 || x > limit) {
            this.turn();
            x = Math.max(0, Math.min(limit, x));
        }
        this.mover.setPositionX(x);
    },
    turns: 1,
    turn: function () {
        this.speed = -this.speed;
        this.turns++;
    }
});

var scene = new cc.Scene();
scene.init();
scene.addChild(new Stage());
cc.director.runWithScene(scene);

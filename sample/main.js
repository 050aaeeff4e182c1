// The sample game: a block slides to and fro over a gradient. The block is a
// sprite from a small sprite sheet (res/blocks.plist): one frame for each way
// it goes. Each leg is a sequence: a move to the far edge, then a script
// callback that turns the block round for the next leg. It also turns round at any key or click, and
// every four seconds by itself. Escape ends the game; so do six seconds
// without a key or a click.
var BLOCK = 60;
var FRAMES = ["block.png", "block-back.png"];  // rightwards, leftwards
var ESCAPE = parseKeyCode("escape");  // the engine's key code, from the start-up scripts

var Stage = cc.Layer.extend({
    ctor: function () {
        this._super();
        this.init();
        var size = this.getContentSize();
        this.addChild(cc.LayerGradient.create({r: 30, g: 40, b: 90, a: 255}, {r: 0, g: 0, b: 0, a: 255}), -1);
        // A small tile map of grass as the background (res/meadow.tmx).
        var meadow = cc.TMXTiledMap.create("res/meadow.tmx");
        if (meadow) this.addChild(meadow, -1);
        cc.log("Quillomar sample: the background is " + (meadow ? "a tile map" : "missing"));

        // A node carrying the block, so that moving one moves both.
        this.mover = new cc.Node();
        this.mover.setPosition(0, size.height / 2);
        cc.SpriteFrameCache.getInstance().addSpriteFrames("res/blocks.plist");
        this.block = new cc.Sprite();
        this.block.initWithSpriteFrameName(FRAMES[0]);
        this.block.setAnchorPoint(0, 0);
        this.mover.addChild(this.block);
        this.addChild(this.mover);
        var shown = this.block.getContentSize();
        cc.log("Quillomar sample: the block is a " + shown.width + "x" + shown.height + " sprite from " +
               (this.block.textureLoaded() ? "its sheet" : "nothing"));
        this.speed = 300;  // points per second; negative: leftwards
        this.addSparks();
        this.addStartMenu();
        this.addItemList();
    },
    // The start menu at the top right: its one item starts the game over
    // (score and clock back to nought) when it is clicked.
    addStartMenu: function () {
        var self = this;
        var start = cc.MenuItemFont.create("Start over");
        start.setFontName("DejaVu Sans");
        start.setFontSize(24);
        start.setCallback(function () {
            self.seconds = 0;
            self.edges = 0;
            self.poke();
            cc.log("Quillomar sample: started over");
        });
        var menu = cc.Menu._create(start);
        var size = this.getContentSize();
        menu.setPosition(size.width - 100, size.height - 30);
        this.addChild(menu);
        cc.log("Quillomar sample: the start menu holds " + menu.getChildrenCount() + " item");
    },
    // A list of a few coloured items at the bottom left: a drag scrolls it,
    // and a click selects an item, which is logged.
    addItemList: function () {
        var list = ccui.ListView.create();
        list.setContentSize({width: 160, height: 110});
        list.setPosition(16, 16);
        list.setItemsMargin(4);
        list.setBackGroundColorType(1);  // solid
        list.setBackGroundColor({r: 20, g: 20, b: 30});
        list.setBackGroundColorOpacity(160);
        ["Meadow", "Shore", "Forest", "Hills", "Marsh", "Heath"].forEach(function (name, i) {
            var item = ccui.Layout.create();
            item.setContentSize({width: 160, height: 32});
            item.setBackGroundColorType(1);
            item.setBackGroundColor({r: 60 + 30 * (i % 2), g: 90, b: 140});
            var label = cc.Label.createWithSystemFont(name, "DejaVu Sans", 18);
            label.setPosition(80, 16);
            item.addChild(label);
            // The list has selected the item by the time its click arrives.
            item.setTouchEnabled(true);
            item.addClickEventListener(function () {
                cc.log("Quillomar sample: selected " + name + " (item " + list.getCurSelectedIndex() + ")");
            });
            list.pushBackCustomItem(item);
        });
        this.addChild(list);
        cc.log("Quillomar sample: the list holds " + list.getItems().length + " items");
    },
    // A ready-made sun glowing at the block's centre, carried with it.
    addSparks: function () {
        var sun = cc.ParticleSun.create();
        sun.setPosition(BLOCK / 2, BLOCK / 2);
        sun.setPositionType(2);  // grouped: the particles go where the block goes
        this.mover.addChild(sun, -1);
        cc.log("Quillomar sample: the block glows with a sun of " + sun.getTotalParticles() + " particles");
    },
    onEnter: function () {
        this._super();
        this.listenToInput();
        this.showScore();
        this.scheduleOnce(this.start, 0);
        cc.log("Quillomar sample: scene entered");
    },
    // The game's clock starts after the first frame: that frame's time goes
    // to loading fonts and textures, and would count to the timers but not
    // to the block's first move.
    start: function () {
        this.go();
        this.schedule(this.turn, 4);
        this.scheduleOnce(this.finish, 6);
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
    // The score at the top left: a point a second, ten for each edge reached;
    // counted once a second.
    showScore: function () {
        this.seconds = 0;
        this.scoreLabel = cc.Label.createWithSystemFont("Score: 0", "DejaVu Sans", 24);
        this.scoreLabel.setAnchorPoint(0, 1);
        this.scoreLabel.setPosition(16, this.getContentSize().height - 16);
        this.scoreLabel.enableShadow();
        this.addChild(this.scoreLabel);
        this.schedule(this.countScore, 1);
    },
    countScore: function () {
        this.seconds++;
        this.scoreLabel.setString("Score: " + (this.seconds + 10 * this.edges));
    },
    // A person is playing: turn round and keep the game going.
    poke: function () {
        this.turn();
        this.unschedule(this.finish);
        this.scheduleOnce(this.finish, 6);
    },
    finish: function () {
        cc.log("Quillomar sample: the block went " + this.turns + " ways and reached an edge " + this.edges +
               " times, ending");
        cc.director.end();
    },
    // Runs the leg to the edge the block is heading for: a straight move at
    // the block's speed, then the call that turns it round there.
    go: function () {
        var from = this.mover.getPosition();
        var to = this.speed > 0 ? this.getContentSize().width - BLOCK : 0;
        this.mover.runAction(cc.Sequence.create(
            cc.MoveTo.create(Math.abs(to - from.x) / Math.abs(this.speed), {x: to, y: from.y}),
            cc.CallFunc.create(this.reachedEdge, this)));
        this.flourish();
    },
    // Each leg starts with a flourish: the block hops, spins round the way it
    // now goes and swells for a moment, all about its centre.
    flourish: function () {
        var block = this.block;
        block.stopAllActions();
        block.setAnchorPoint(0.5, 0.5);
        block.setPosition(BLOCK / 2, BLOCK / 2);
        block.setRotation(0);
        block.setScale(1);
        block.runAction(cc.JumpBy.create(0.5, {x: 0, y: 0}, BLOCK / 2, 1));
        block.runAction(cc.RotateBy.create(0.5, this.speed > 0 ? 360 : -360));
        block.runAction(cc.Sequence.create(cc.ScaleTo.create(0.25, 1.25), cc.ScaleTo.create(0.25, 1)));
    },
    edges: 0,
    reachedEdge: function (block) {
        if (block === this.mover) this.edges++;
        this.turn();
    },
    turns: 1,
    turn: function () {
        this.mover.stopAllActions();
        this.speed = -this.speed;
        this.block.setSpriteFrame(FRAMES[this.speed > 0 ? 0 : 1]);
        this.turns++;
        this.go();
    }
});

var scene = new cc.Scene();
scene.init();
scene.addChild(new Stage());
cc.director.runWithScene(scene);

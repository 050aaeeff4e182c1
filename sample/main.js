// The sample game: a block slides to and fro over a gradient. The block is a
// sprite from a small sprite sheet (res/blocks.plist): one frame for each way
// it goes. Each leg is a sequence: a move to the far edge, then a script
// callback that turns the block round for the next leg. It also turns round at any key or click, and
// every four seconds by itself. Escape ends the game; so do six seconds
// without a key or a click. T shows an interlude scene through a page turn.
// A GL node draws a small triangle at the top with the gl functions, and a
// skeleton walks in place at the top right.
var BLOCK = 60;
var FRAMES = ["block.png", "block-back.png"];  // rightwards, leftwards
var ESCAPE = parseKeyCode("escape");  // the engine's key code, from the start-up scripts
var IDLE_ENDING = 1;  // the tag of the stage's idle ending
var INTERLUDE_KEY = parseKeyCode("t");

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
        this.addControls();
        this.addCaption();
        this.addItemList();
        this.addTable();
        this.addTriangle();
        this.addCrate();
        this.addWalker();
    },
    // A triangle at the top centre, drawn by a GL node: its "draw" runs inside
    // the frame with the node's transform as the model-view matrix, and draws
    // with the gl functions from the engine's position-and-colour program and
    // a vertex buffer of its own. (A game without a GL context never draws it.)
    addTriangle: function () {
        var ARRAY_BUFFER = 0x8892, STATIC_DRAW = 0x88E4, FLOAT = 0x1406, UNSIGNED_BYTE = 0x1401, TRIANGLES = 4;
        var POSITION = 0, COLOR = 1;  // where the engine's programs put a_position and a_color
        var Triangle = cc.GLNode.extend({
            ctor: function () {
                this._super();
                // The engine's own position-and-colour program, from its cache.
                this.program = cc.ShaderCache.getInstance().getProgram("ShaderPositionColor");
                // x, y and a colour of four bytes per corner: 12 bytes each.
                var corners = new ArrayBuffer(36), view = new DataView(corners);
                [[0, 0, 0xff3c3cff], [48, 0, 0x3cff3cff], [24, 40, 0x3c78ffff]].forEach(function (c, i) {
                    view.setFloat32(i * 12, c[0], true);
                    view.setFloat32(i * 12 + 4, c[1], true);
                    view.setUint32(i * 12 + 8, c[2], false);
                });
                this.buffer = gl._createBuffer();
                gl._bindBuffer(ARRAY_BUFFER, this.buffer);
                gl.bufferData(ARRAY_BUFFER, new Uint8Array(corners), STATIC_DRAW);
                gl._bindBuffer(ARRAY_BUFFER, 0);
                this.drawn = false;
            },
            draw: function () {
                this.program.use();
                this.program.setUniformsForBuiltins();
                gl._bindBuffer(ARRAY_BUFFER, this.buffer);
                gl.enableVertexAttribArray(POSITION);
                gl.enableVertexAttribArray(COLOR);
                gl.vertexAttribPointer(POSITION, 2, FLOAT, 0, 12, 0);
                gl.vertexAttribPointer(COLOR, 4, UNSIGNED_BYTE, 1, 12, 8);
                gl.drawArrays(TRIANGLES, 0, 3);
                if (!this.drawn) cc.log("Quillomar sample: the GL node drew its triangle");
                this.drawn = true;
            }
        });
        var triangle = new Triangle();
        triangle.setPosition(this.getContentSize().width / 2 - 24, this.getContentSize().height - 56);
        this.addChild(triangle);
        cc.log("Quillomar sample: a GL node waits to draw a triangle at the top");
    },
    // A text widget with a shadow as the caption, kept at the top left by a
    // layout component's margins.
    addCaption: function () {
        var caption = ccui.Text.create("Quillomar", "DejaVu Sans", 28);
        caption.enableShadow();
        this.addChild(caption);
        var place = ccui.LayoutComponent.bindLayoutComponent(caption);
        place.setHorizontalEdge(1);  // left
        place.setVerticalEdge(2);  // top
        place.setLeftMargin(20);
        place.setTopMargin(10);
        place.refreshLayout();
        cc.log("Quillomar sample: the caption reads " + caption.getString() + " at the top left");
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
    // Controls at the bottom left, drawn from the block sheet's frames (the
    // resource type 1): a button, a check box and a slider over the meadow's
    // image. Each logs what it changes.
    addControls: function () {
        var FRAME = 1;
        var button = ccui.Button.create(FRAMES[0], FRAMES[1], "", FRAME);
        button.setPressedActionEnabled(true);
        button.setPosition(50, 50);
        button.addClickEventListener(function () { cc.log("Quillomar sample: the button was clicked"); });
        this.addChild(button);

        var box = ccui.CheckBox.create(FRAMES[1], FRAMES[0], FRAME);
        box.setScale(0.5);
        box.setPosition(120, 50);
        box.addClickEventListener(function () {
            cc.log("Quillomar sample: the box is " + (box.isSelected() ? "checked" : "clear"));
        });
        this.addChild(box);

        var slider = ccui.Slider.create();
        slider.loadBarTexture("res/meadow.png");
        slider.loadSlidBallTextureNormal(FRAMES[0], FRAME);
        slider.setScale9Enabled(true);
        slider.ignoreContentAdaptWithSize(false);
        slider.setContentSize({width: 200, height: 16});
        slider.setPosition(280, 50);
        var shown = slider.getPercent();
        slider.addCCSEventListener(function () {
            if (slider.getPercent() === shown) return;
            shown = slider.getPercent();
            cc.log("Quillomar sample: the slider is at " + shown + "%");
        });
        this.addChild(slider);
        cc.log("Quillomar sample: a button, a check box and a slider wait at the bottom left");
        this.addNameBox(box, slider);
    },
    // An edit box above the controls takes a name (click it, type, Enter);
    // its delegate logs the edits. The check box and the slider are heard
    // through their listeners too: a function for the box, a method and its
    // target for the slider.
    addNameBox: function (box, slider) {
        var name = ccui.EditBox.create({width: 200, height: 30}, null);
        name.setPosition(130, 100);
        name.setPlaceHolder("Type a name");
        name.setPlaceholderFont("DejaVu Sans", 18);
        name.setFont("DejaVu Sans", 18);
        name.setMaxLength(16);
        name.setDelegate({
            editBoxTextChanged: function (edited, text) { cc.log("Quillomar sample: the name reads " + text); },
            editBoxReturn: function (edited) { cc.log("Quillomar sample: hello, " + edited.getString()); }
        });
        this.addChild(name);
        box.addEventListener(function (sender, type) {
            cc.log("Quillomar sample: the box listener heard " + (type === 0 ? "selected" : "unselected"));
        });
        slider.addEventListener(this.onSlid, this);
        cc.log("Quillomar sample: an edit box waits for a name");
    },
    onSlid: function (sender, type) {
        cc.log("Quillomar sample: the slider listener heard a change to " + sender.getPercent() + "%");
    },
    // A list of a few coloured items at the bottom right: a drag scrolls it,
    // and a click selects an item, which is logged.
    addItemList: function () {
        var list = ccui.ListView.create();
        list.setContentSize({width: 160, height: 110});
        list.setPosition(this.getContentSize().width - 176, 16);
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
    // A table view of seasons on the left, fed by a script data
    // source: it makes the cells that show and reuses those that leave.
    addTable: function () {
        var seasons = ["Spring", "Summer", "Autumn", "Winter"];
        var table = cc.TableView.create({
            numberOfCellsInTableView: function () { return seasons.length; },
            tableCellSizeForIndex: function () { return {width: 120, height: 24}; },
            tableCellAtIndex: function (table, idx) {
                cc.log("Quillomar sample: the table asks for cell " + idx);
                var cell = table.dequeueCell();
                if (!cell) {
                    cell = new cc.TableViewCell();
                    var label = cc.Label.createWithSystemFont("", "DejaVu Sans", 14);
                    label.setAnchorPoint(0, 0);
                    label.setPosition(6, 4);
                    label.setTag(1);
                    cell.addChild(label);
                }
                cell.getChildByTag(1).setString(seasons[idx]);
                return cell;
            },
        }, {width: 120, height: 48});
        table.setVerticalFillOrder(0);  // the first season at the top
        table.setPosition(20, 140);  // above the text field and the controls
        table.setDelegate({
            tableCellTouched: function (table, cell) {
                cc.log("Quillomar sample: the table's " + seasons[cell.getIdx()] + " was touched");
            },
        });
        this.addChild(table);
    },
    // A crate in the middle falls onto a floor below the block: a physics
    // sprite on a body of a Chipmunk space under gravity, which a debug node
    // draws; the space's first contact (the crate on the floor) is logged.
    addCrate: function () {
        var size = this.getContentSize();
        var space = this.space = new cp.Space();
        space.setGravity({x: 0, y: -400});
        var ground = new cp.Body(Infinity, Infinity);
        space.addStaticShape(new cp.SegmentShape(ground, {x: size.width / 2 - 80, y: 150},
                                                 {x: size.width / 2 + 80, y: 150}, 2));
        var body = space.addBody(new cp.Body(1, 1000));
        space.addShape(new cp.CircleShape(body, 15, {x: 0, y: 0}));
        this.crate = cc.PhysicsSprite.createWithSpriteFrameName(FRAMES[0]);
        this.crate.setScale(0.5);
        this.crate._setCPBody(body.getHandle());
        this.crate.setPosition(size.width / 2, size.height - 80);
        this.addChild(this.crate);
        this.addChild(cc.PhysicsDebugNode._create(space.getHandle()));
        var self = this;
        space.setDefaultCollisionHandler(function () {
            if (!self.landed) {
                self.landed = true;
                cc.log("Quillomar sample: the crate landed on the floor at y = " +
                       Math.round(self.crate.getPosition().y));
            }
            return true;
        }, null, null, null);
        cc.log("Quillomar sample: a crate is held over a floor");
    },
    // One frame of the crate's fall (at most a thirtieth of a second: the
    // first frame also loads fonts and textures).
    dropCrate: function (dt) {
        this.space.step(Math.min(dt, 1 / 30));
    },
    // A ready-made sun glowing at the block's centre, carried with it. The
    // ready-made sun is smaller than the block it sits behind: its particles
    // go further out and grow, so that it glows round the block's edges.
    addSparks: function () {
        var sun = cc.ParticleSun.create();
        sun.setSpeed(45);
        sun.setStartSize(45);
        sun.setStartSizeVar(15);
        sun.setPosition(BLOCK / 2, BLOCK / 2);
        sun.setPositionType(2);  // grouped: the particles go where the block goes
        this.mover.addChild(sun, -1);
        cc.log("Quillomar sample: the block glows with a sun of " + sun.getTotalParticles() + " particles");
    },
    // A skeleton (res/walker.json and its atlas) walks in place at the top
    // right, three times its size: its runtime plays "walk" on track 0 and
    // its listeners say when the walk starts, steps and completes a pass.
    addWalker: function () {
        var size = this.getContentSize();
        var walker = new sp.SkeletonAnimation("res/walker.json", "res/walker.atlas", 3);
        walker.setPosition(size.width - 200, size.height - 150);
        var steps = 0;
        walker.setStartListener(function (track) {
            cc.log("Quillomar sample: the walker started walking on track " + track);
        });
        walker.setEventListener(function (track, event) {
            if (++steps <= 2) cc.log("Quillomar sample: the walker stepped " + event.stringValue);
        });
        walker.setCompleteListener(function (track, loops) {
            cc.log("Quillomar sample: the walker completed pass " + loops);
        });
        walker.setAnimation(0, "walk", true);
        this.addChild(walker);
    },
    onEnter: function () {
        this._super();
        cc.log("Quillomar sample: scene entered");
        // Back from the interlude, the game goes on where it was.
        if (this.entered) return;
        this.entered = true;
        this.listenToInput();
        this.showScore();
        this.scheduleOnce(this.start, 0);
    },
    onExit: function () {
        cc.log("Quillomar sample: scene exited");
        this._super();
    },
    // The game's clock starts after the first frame: that frame's time goes
    // to loading fonts and textures, and would count to the timers but not
    // to the block's first move.
    start: function () {
        this.schedule(this.dropCrate);
        this.go();
        this.schedule(this.turn, 4);
        this.endWhenIdle();
    },
    listenToInput: function () {
        var self = this;
        var dispatcher = cc.director.getEventDispatcher();
        var keys = cc.EventListenerKeyboard.create();
        keys._onKeyPressed = function (code) {
            if (code === ESCAPE) self.finish();
            else if (code === INTERLUDE_KEY) self.interlude();
            else self.poke();
        };
        dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
        var touches = cc.EventListenerTouchOneByOne.create();
        touches.onTouchBegan = function () {
            self.poke();
            self.swoop();
            return true;
        };
        dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
    },
    // The T key turns the page to a quiet interlude scene; any key there
    // pops it and the game, which waited meanwhile, goes on. Each scene logs
    // its enter and exit.
    interlude: function () {
        var Interlude = cc.Scene.extend({
            onEnter: function () {
                this._super();
                cc.log("Quillomar sample: interlude entered");
            },
            onExit: function () {
                cc.log("Quillomar sample: interlude exited");
                this._super();
            }
        });
        var quiet = new Interlude();
        quiet.init();
        quiet.addChild(cc.LayerColor.create({r: 30, g: 40, b: 70, a: 255}));
        var note = cc.Label.createWithSystemFont("Interlude: any key goes back", "DejaVu Sans", 24);
        note.setPosition(quiet.getContentSize().width / 2, quiet.getContentSize().height / 2);
        quiet.addChild(note);
        var keys = cc.EventListenerKeyboard.create();
        keys._onKeyPressed = function () { cc.director.popScene(); };
        cc.director.getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, quiet);
        cc.director.pushScene(cc.TransitionPageTurn.create(0.6, quiet, false));
    },
    // A click also sends the block round a loop along a Catmull-Rom spline,
    // from where it stands and back there, on top of its flourish (the next
    // turn's flourish cuts it short).
    swoop: function () {
        this.block.runAction(cc.CatmullRomBy.create(1, [{x: 0, y: 0}, {x: 40, y: 50}, {x: 80, y: 0},
                                                        {x: 40, y: -50}, {x: 0, y: 0}]));
    },
    // The score at the top left, under the caption: a point a second, ten for
    // each edge reached; counted once a second.
    showScore: function () {
        this.seconds = 0;
        this.scoreLabel = cc.Label.createWithSystemFont("Score: 0", "DejaVu Sans", 24);
        this.scoreLabel.setAnchorPoint(0, 1);
        this.scoreLabel.setPosition(20, this.getContentSize().height - 52);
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
        this.endWhenIdle();
    },
    // The game ends after six seconds without a key or a click: a tagged wait
    // and call on the stage, which each key or click stops and starts again.
    endWhenIdle: function () {
        this.stopActionByTag(IDLE_ENDING);
        var ending = cc.Sequence.create(cc.DelayTime.create(6), cc.CallFunc.create(this.finish, this));
        ending.setTag(IDLE_ENDING);
        this.runAction(ending);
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
            cc.EaseSineInOut.create(cc.MoveTo.create(Math.abs(to - from.x) / Math.abs(this.speed), {x: to, y: from.y})),
            cc.CallFunc.create(this.reachedEdge, this)));
        this.flourish();
        this.shade();
    },
    // The leg eases in and out (above); as it sets off the block dims for a
    // moment and takes the colour of its way: white rightwards, amber leftwards.
    shade: function () {
        this.block.runAction(cc.Sequence.create(cc.FadeTo.create(0.25, 128), cc.FadeIn.create(0.25)));
        this.block.runAction(cc.TintTo.create(0.5, this.speed > 0 ? {r: 255, g: 255, b: 255} : {r: 255, g: 190, b: 90}));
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

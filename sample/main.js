// The sample game's entry script: a scene whose update runs for two seconds
// of frames, then ends the game.
var SampleScene = cc.Scene.extend({
    ctor: function () {
        this._super();
        this.frames = 0;
    },
    onEnter: function () {
        this._super();
        cc.log("Quillomar sample: scene entered");
        this.scheduleUpdate();
    },
    update: function (dt) {
        this.frames++;
        if (this.frames === 120) {
            cc.log("Quillomar sample: " + this.frames + " frames, ending");
            cc.director.end();
        }
    }
});

cc.director.runWithScene(new SampleScene());

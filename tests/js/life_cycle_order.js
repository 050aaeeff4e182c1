// A script override's super call enters, exits and cleans up the node's
// children before it returns: code after `this._super()` finds them done.
var scene = new cc.Scene();
cc.director.runWithScene(scene);

var journal = [];
// A node class whose overrides note their start ("<") and end (">") around
// the super call of every life-cycle hook.
var hooks = ["onEnter", "onEnterTransitionDidFinish", "onExitTransitionDidStart", "onExit", "cleanup"];
var Noted = (function () {
    var members = {};
    hooks.forEach(function (hook) {
        members[hook] = function () {
            journal.push(this.label + "." + hook + "<");
            this._super();
            journal.push(this.label + "." + hook + ">");
        };
    });
    return cc.Node.extend(members);
})();

// a > b > c; `plain` names the levels without overrides.
function tree(plain) {
    var nodes = ["a", "b", "c"].map(function (label) {
        var node = plain.indexOf(label) >= 0 ? new cc.Node() : new Noted();
        node.label = label;
        return node;
    });
    nodes[0].addChild(nodes[1]);
    nodes[1].addChild(nodes[2]);
    return nodes[0];
}

// The journal of one hook reaching the listed levels, nested.
function nested(hook, labels) {
    var starts = labels.map(function (l) { return l + "." + hook + "<"; });
    var ends = labels.slice().reverse().map(function (l) { return l + "." + hook + ">"; });
    return starts.concat(ends);
}

function concat(lists) { return [].concat.apply([], lists); }

function testOrder() { test("the order of the hooks in a three-level tree", function () {
    var cases = [
        {what: "added to the running scene, overrides at every level", plain: [],
         act: function (a) { scene.addChild(a); },
         expected: concat([nested("onEnter", ["a", "b", "c"]), nested("onEnterTransitionDidFinish", ["a", "b", "c"])])},
        {what: "removed with cleanup, overrides at every level", plain: [],
         act: function (a) { scene.addChild(a); journal = []; a.removeFromParent(); },
         expected: concat([nested("onExitTransitionDidStart", ["a", "b", "c"]), nested("onExit", ["a", "b", "c"]),
                           nested("cleanup", ["a", "b", "c"])])},
        {what: "added, a plain middle level", plain: ["b"],
         act: function (a) { scene.addChild(a); },
         expected: concat([nested("onEnter", ["a", "c"]), nested("onEnterTransitionDidFinish", ["a", "c"])])},
        {what: "removed without cleanup, a plain top", plain: ["a"],
         act: function (a) { scene.addChild(a); journal = []; scene.removeChild(a, false); },
         expected: concat([nested("onExitTransitionDidStart", ["b", "c"]), nested("onExit", ["b", "c"])])},
    ];
    cases.forEach(function (c) {
        journal = [];
        var a = tree(c.plain);
        c.act(a);
        assertEq(journal.join(" "), c.expected.join(" "), c.what);
        if (a.getParent()) a.removeFromParent();
    });
}); }

// Counts a node's hooks and ticks.
var Counted = cc.Node.extend({
    ctor: function () {
        this._super();
        this.entered = this.exited = this.ticks = 0;
        this.schedule(function () { this.ticks++; });
    },
    onEnter: function () { this.entered++; this._super(); },
    onExit: function () { this.exited++; this._super(); },
});

// Children dropped from onExit after the super call.
var Dropping = cc.Node.extend({
    onExit: function () {
        this._super();
        this.seenRunning = this.getChildren().map(function (c) { return c.isRunning(); });
        this.removeAllChildren(false);
    },
});
var dropping = new Dropping();
var dropped = [new Counted(), new cc.Node()];
dropped[1].addChild(new Counted());
dropped.forEach(function (c) { dropping.addChild(c); });
dropped.push(dropped[1].getChildren()[0]);
dropped.forEach(function (c) { c.retain(); });
scene.addChild(dropping);

// Children added from onEnter after the super call, and one it had before.
var Adding = cc.Node.extend({
    onEnter: function () {
        this._super();
        this.seenRunning = this.getChildren()[0].isRunning();
        this.added = new Counted();
        this.addChild(this.added);
    },
});
var adding = new Adding();
adding.addChild(new Counted());
scene.addChild(adding);

// Overrides nested deeper than the JS engine lets calls go: the deepest ones
// end with "too much recursion", caught by the script, and the host goes on.
var caught = [];
var Guarded = cc.Node.extend({
    onEnter: function () {
        try {
            this._super();
        } catch (e) {
            caught.push(e.message);
        }
    },
});
function testTooDeep() {
    var top = new Guarded(), last = top;
    for (var i = 1; i < 20000; ++i) {
        var next = new Guarded();
        last.addChild(next);
        last = next;
    }
    scene.addChild(top);
    test("overrides nested too deep end with a catchable error, and the host goes on", function () {
        assertEq(caught.join(), "too much recursion");
        assert(top.isRunning(), "the levels above the error are entered");
        assert(!last.isRunning(), "the deepest level is not");
    });
    top.removeFromParent();
}

var ticksWhenDropped;
var steps = [
    function () {
        testOrder();
        testTooDeep();
    },
    function () {
        test("children of a running node tick", function () {
            [dropped[0], dropped[2], adding.added].forEach(function (c) { assert(c.ticks > 0, "ticked"); });
        });
        test("onEnter after its super call finds the children entered, and adds one that enters once", function () {
            assertEq(adding.seenRunning, true);
            assertEq(adding.added.entered, 1);
            assertEq(adding.getChildren()[0].entered, 1);
        });
        ticksWhenDropped = [dropped[0].ticks, dropped[2].ticks];
        dropping.removeFromParent(false);
        test("onExit after its super call finds the children exited, and drops them", function () {
            assertEq(dropping.seenRunning.join(), "false,false");
            dropped.forEach(function (c) { assert(!c.isRunning(), "exited"); assert(c.getParent() !== dropping); });
            assertEq(dropped[0].exited, 1);
            assertEq(dropped[2].exited, 1);
        });
    },
    function () {
        test("dropped children no longer tick", function () {
            assertEq([dropped[0].ticks, dropped[2].ticks].join(), ticksWhenDropped.join());
        });
        dropped.forEach(function (c) { c.release(); });
    },
    function () {
        done();
    },
];

var step = 0;
scene.schedule(function () {
    if (step < steps.length) steps[step++]();
});

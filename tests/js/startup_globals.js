// The globals a game finds when main.js starts.
test("namespaces exist", function () {
    ["cc", "__jsc__", "sys", "cp", "gl", "ccui", "ccs", "sp", "jsb"].forEach(function (name) {
        assertEq(typeof this[name], "object", name);
    }, this);
});

test("cc.Class subclasses with ctor and _super", function () {
    var Base = cc.Class.extend({
        ctor: function (x) { this.x = x; },
        describe: function () { return "base " + this.x; }
    });
    var Derived = Base.extend({
        ctor: function (x) { this._super(x * 2); },
        describe: function () { return "derived " + this._super(); }
    });
    var d = new Derived(4);
    assertEq(d.x, 8);
    assertEq(d.describe(), "derived base 8");
    assert(d instanceof Base);
});

test("a root class's ctor may call _super", function () {
    var Root = cc.Class.extend({ ctor: function () { this._super(); this.made = true; } });
    assert(new Root().made);
});

test("log is read-only and permanent", function () {
    var desc = Object.getOwnPropertyDescriptor(this, "log");
    assertEq(desc.writable, false);
    assertEq(desc.configurable, false);
});

done();

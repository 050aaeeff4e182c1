// gc-each-frame-too
// expect-stderr: abstract_class_constructor_cocos2dx_extension: the script was ended: Manifest cannot be made with new
// expect-stderr: Invalid Native Object
// expect-stdout: Function: js_cocos2dx_extension_ScrollView_getContentOffset
// expect-stdout: js_cocos2dx_extension_ScrollView_getContentOffset : Invalid Native Object
// The hand-written natives log under their own names, with the bare texts:
// expect-stdout: Function: js_cocos2dx_CCTableView_create
// expect-stdout: Error processing arguments
// and so does a data source's answer that is no cell:
// expect-stdout: Function: JSB_TableViewDataSource::tableCellAtIndex
// expect-stdout: Invalid Native Object
// The extension module: its sixteen classes in order with their parents,
// `extend` and `ctor`, the hand-written functions, the messages of each kind
// of native, and table views fed by script data sources and delegates.

// Each class with its parent class (null: none), in registration order.
var CLASSES = [
    ["AssetsManager", null], ["Control", "cc.Layer"], ["ControlHuePicker", "cc.Control"],
    ["TableViewCell", "cc.Node"], ["ControlStepper", "cc.Control"], ["ControlColourPicker", "cc.Control"],
    ["ControlButton", "cc.Control"], ["ControlSlider", "cc.Control"],
    ["ControlSaturationBrightnessPicker", "cc.Control"], ["ScrollView", "cc.Layer"], ["Manifest", null],
    ["ControlPotentiometer", "cc.Control"], ["EventAssetsManager", "cc.EventCustom"],
    ["TableView", "cc.ScrollView"], ["EventListenerAssetsManager", "cc.EventListenerCustom"],
    ["ControlSwitch", "cc.Control"],
];
var EXTENDABLE = ["TableViewCell", "ControlStepper", "ControlColourPicker", "ControlButton", "ControlSlider",
                  "ScrollView", "ControlPotentiometer", "TableView", "ControlSwitch"];
var NAMES = CLASSES.map(function (c) { return c[0]; });

test("cc holds the sixteen classes in order, each after its parent", function () {
    var published = Object.getOwnPropertyNames(cc).filter(function (n) { return NAMES.indexOf(n) >= 0; });
    assertEq(published.join(), NAMES.join());
    CLASSES.forEach(function (c) {
        var parent = c[1] === null ? Object.prototype : eval(c[1]).prototype;
        assert(Object.getPrototypeOf(cc[c[0]].prototype) === parent, c[0] + " inherits from " + c[1]);
        assertEq(cc[c[0]].prototype.__nativeObj, true, c[0]);
    });
    assert(new cc.TableView() instanceof cc.Layer);
    assert(new cc.EventAssetsManager("e", null, 3) instanceof cc.EventCustom);
    assertEq(new cc.EventAssetsManager("e", null, 3).getEventName(), "e");
    assert(new cc.ControlSwitch() instanceof cc.Control);
});

test("extend and ctor on exactly the nine classes scripts subclass", function () {
    NAMES.forEach(function (name) {
        var extendable = EXTENDABLE.indexOf(name) >= 0;
        assertEq(cc[name].extend === cc.Class.extend, extendable, name);
        assertEq(cc[name].hasOwnProperty("extend"), extendable, name);
        assertEq(cc[name].prototype.hasOwnProperty("ctor"), extendable, name);
    });
    // The generated TableView has no static function; create is the hand-written one.
    assertEq(Object.getOwnPropertyNames(cc.TableView).indexOf("create") >= 0, true);
    assertEq(cc.TableView.create.length, 3);
});

// [object, name, length, enumerable, writable]
var HAND_WRITTEN = [
    [cc.AssetsManager.prototype, "retain", 0, true, true], [cc.AssetsManager.prototype, "release", 0, true, true],
    [cc.Manifest.prototype, "retain", 0, true, true], [cc.Manifest.prototype, "release", 0, true, true],
    [cc.ScrollView.prototype, "setDelegate", 1, true, true], [cc.TableView.prototype, "setDelegate", 1, true, true],
    [cc.TableView.prototype, "setDataSource", 1, true, true], [cc.TableView.prototype, "_init", 1, true, true],
    [cc.TableView, "create", 3, false, false],
];

test("the hand-written functions' attributes and lengths", function () {
    HAND_WRITTEN.forEach(function (h) {
        var d = Object.getOwnPropertyDescriptor(h[0], h[1]);
        assert(d && typeof d.value === "function", h[1]);
        assertEq(d.value.length, h[2], h[1]);
        assertEq(d.enumerable, h[3], h[1]);
        assertEq(d.writable, h[4], h[1]);
        assertEq(d.configurable, false, h[1]);
    });
});

test("the generated natives' declared lengths", function () {
    var twos = ["setContentOffsetInDuration", "setZoomScaleInDuration", "updateTweenAction"];
    var ones = ["initWithViewSize", "setContainer", "setContentOffset", "setViewSize", "setDirection", "setZoomScale",
                "setMinScale", "setMaxScale", "setBounceable", "setClippingToBounds", "setTouchEnabled",
                "isNodeVisible", "pause", "resume"];
    Object.getOwnPropertyNames(cc.ScrollView.prototype).forEach(function (name) {
        var f = cc.ScrollView.prototype[name];
        if (typeof f !== "function" || name === "setDelegate") return;
        var expected = twos.indexOf(name) >= 0 ? 2 : ones.indexOf(name) >= 0 ? 1 : 0;
        assertEq(f.length, expected, name);
    });
    assertEq(cc.ScrollView.create.length, 0);
    ["initWithViewSize", "cellAtIndex", "insertCellAtIndex", "updateCellAtIndex", "removeCellAtIndex",
     "setVerticalFillOrder", "scrollViewDidScroll", "scrollViewDidZoom"].forEach(function (name) {
        assertEq(cc.TableView.prototype[name].length, 1, name);
    });
    assertEq(cc.TableView.prototype.reloadData.length, 0);
    assertEq(cc.TableViewCell.prototype.setIdx.length, 1);
});

// A data source of `count` cells of 40 x `height`, counting what it is asked.
function source(count, height) {
    var s = {
        asked: [], made: 0, count: count,
        numberOfCellsInTableView: function (table) {
            s.asked.push("count");
            assert(table instanceof cc.TableView);
            return s.count;
        },
        tableCellSizeForIndex: function (table, idx) { return {width: 40, height: height}; },
        tableCellAtIndex: function (table, idx) {
            s.asked.push(idx);
            var cell = table.dequeueCell();
            if (!cell) {
                cell = new cc.TableViewCell();
                s.made++;
            }
            return cell;
        },
    };
    return s;
}

var SIZE = {width: 40, height: 100};
var view = new cc.ScrollView();
var cell = new cc.TableViewCell();
var table = cc.TableView.create(source(3, 10), SIZE);
var MESSAGES = [
    [function () { cc.ScrollView.prototype.getContentOffset.call({}); },
     "js_cocos2dx_extension_ScrollView_getContentOffset : Invalid Native Object"],
    [function () { cc.ScrollView.prototype.getContentOffset.call(cell); },
     "js_cocos2dx_extension_ScrollView_getContentOffset : Invalid Native Object"],
    [function () { view.initWithViewSize(SIZE, null, 3); },
     "js_cocos2dx_extension_ScrollView_initWithViewSize : wrong number of arguments: 3, was expecting 1"],
    [function () { view.setZoomScale(1, true, 3); },
     "js_cocos2dx_extension_ScrollView_setZoomScale : wrong number of arguments"],
    [function () { view.setContentOffset({x: NaN, y: 0}); },
     "js_cocos2dx_extension_ScrollView_setContentOffset : Error processing arguments"],
    [function () { view.setContentOffsetInDuration({x: 0, y: 0}, "soon"); },
     "js_cocos2dx_extension_ScrollView_setContentOffsetInDuration : Error processing arguments"],
    [function () { view.setContainer(undefined); },
     "js_cocos2dx_extension_ScrollView_setContainer : Error processing arguments"],
    [function () { view.setContainer({}); }, "Invalid Native Object"],
    [function () { cc.ScrollView.create(SIZE, undefined); }, "js_cocos2dx_extension_ScrollView_create : wrong number of arguments"],
    [function () { cc.ScrollView.create(1, 2, 3); }, "js_cocos2dx_extension_ScrollView_create : wrong number of arguments"],
    [function () { cc.TableViewCell.create(1); }, "js_cocos2dx_extension_TableViewCell_create : wrong number of arguments"],
    [function () { cell.setIdx("many"); }, "js_cocos2dx_extension_TableViewCell_setIdx : Error processing arguments"],
    [function () { table.cellAtIndex(); },
     "js_cocos2dx_extension_TableView_cellAtIndex : wrong number of arguments: 0, was expecting 1"],
    // The hand-written natives: bare texts.
    [function () { table.setDelegate(); }, "wrong number of arguments: 0, was expecting 1"],
    [function () { table.setDelegate({}, {}); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { view.setDelegate({}, {}); }, "wrong number of arguments: 2, was expecting 1"],
    [function () { table.setDataSource({}, {}); }, "wrong number of arguments"],
    [function () { table.setDelegate(5); }, "Error processing arguments"],
    [function () { table.setDataSource(null); }, "Error processing arguments"],
    [function () { view.setDelegate("d"); }, "Error processing arguments"],
    [function () { cc.TableView.prototype.setDelegate.call(view, {}); }, "Invalid Native Object"],
    [function () { cc.TableView.create(source(1, 1)); }, "wrong number of arguments"],
    [function () { cc.TableView.create(5, SIZE); }, "Error processing arguments"],
    [function () { cc.TableView.create(source(1, 1), "big"); }, "Error processing arguments"],
    [function () { cc.TableView.create(source(1, 1), "big", null); }, "Invalid Native Object"],
    [function () { cc.TableView.create(source(1, 1), SIZE, null); }, "Invalid Native Object"],
    [function () { cc.TableView.prototype._init.call({}, source(1, 1), SIZE); }, "Invalid Native Object"],
    [function () { table._init(source(1, 1)); }, "wrong number of arguments"],
];

test("each kind of native fails with its messages", function () {
    MESSAGES.forEach(function (c) {
        assertThrows(c[0], c[1], String(c[0]));
        forceGC();
    });
});

test("the scroll view: offsets within bounds, zoom within scales, its container", function () {
    var v = cc.ScrollView.create({width: 100, height: 100});
    var content = new cc.Node();
    v.setContainer(content);
    assert(v.getContainer() === content);
    v.setContainer(null);  // the engine keeps its container
    assert(v.getContainer() === content);
    v.setContentSize({width: 300, height: 200});
    assertEq(JSON.stringify(v.minContainerOffset()), JSON.stringify({x: -200, y: -100}));
    assertEq(JSON.stringify(v.maxContainerOffset()), JSON.stringify({x: 0, y: 0}));
    v.setContentOffset({x: -150, y: 20});
    assertEq(JSON.stringify(v.getContentOffset()), JSON.stringify({x: -150, y: 0}));
    v.setContentOffset({x: -500, y: -500}, "");  // ToBoolean: not animated
    assertEq(JSON.stringify(v.getContentOffset()), JSON.stringify({x: -200, y: -100}));
    v.setContentOffset({x: 0, y: 0}, "yes");     // animated: moves over frames
    assertEq(v.getContentOffset().x, -200);
    v.setMinScale(0.5);
    v.setMaxScale(2);
    v.setZoomScale(4);
    assertEq(v.getZoomScale(), 2);
    v.setZoomScale(0.1, false);
    assertEq(v.getZoomScale(), 0.5);
    v.setDirection(1);
    assertEq(v.getDirection(), 1);
    v.setBounceable(false);
    v.setClippingToBounds(false);
    assertEq(v.isBounceable() || v.isClippingToBounds(), false);
    assertEq(v.isTouchEnabled(), true);
    assertEq(v.isDragging() || v.isTouchMoved(), false);
    assertEq(v.isNodeVisible(null), false);
    v.pause(null);
    v.resume(cell);
    v.updateTweenAction(1, "zoomScale");
    assertEq(v.getZoomScale(), 1);
    assertEq(JSON.stringify(v.getViewSize()), JSON.stringify({width: 100, height: 100}));
});

test("create asks the data source for the count, the sizes and the visible cells before it returns", function () {
    var s = source(100, 30);
    var t = cc.TableView.create(s, SIZE);
    assert(t instanceof cc.TableView && t.getDataSource === undefined);
    assertEq(s.asked.join(), "count,0,1,2,3");  // 100 high: four cells of 30 show
    assertEq(s.made, 4);
    var first = t.cellAtIndex(0);
    assert(first instanceof cc.TableViewCell);
    assertEq(first.getIdx(), 0);
    assertEq(t.cellAtIndex(50), null);
    assertEq(t.getContentSize().height, 3000);
    forceGC();
    // Scrolling to the end (cell 0 is at the bottom) recycles the cells that
    // leave, and makes no new ones.
    t.setContentOffset(t.minContainerOffset());
    assertEq(s.made, 4);
    assertEq(t.cellAtIndex(99).getIdx(), 99);
    assertEq(t.cellAtIndex(0), null);
    forceGC();
    // Insert, update and remove at an index ask for that cell again.
    s.asked = [];
    t.updateCellAtIndex(99);
    assertEq(s.asked.join(), "99");
    s.count = 99;
    t.removeCellAtIndex(99);
    assertEq(t.cellAtIndex(99), null);
    assertEq(t.getContentSize().height, 2970);
});

test("the fallback to cellSizeForTable, a count that is no number, and container forms", function () {
    var asked = 0;
    var s = {
        numberOfCellsInTableView: function () { return 5; },
        cellSizeForTable: function (table) { asked++; return {width: 40, height: 50}; },
        tableCellAtIndex: function () { return new cc.TableViewCell(); },
    };
    var t = cc.TableView.create(s, SIZE, new cc.Node());
    assertEq(asked, 5);
    assertEq(t.getContentSize().height, 250);
    assert(t.cellAtIndex(1) !== null && t.cellAtIndex(2) === null);

    var none = cc.TableView.create({numberOfCellsInTableView: function () { return "many"; },
                                    tableCellAtIndex: function () { throw new Error("never asked"); }}, SIZE);
    assertEq(none.getContentSize().height, 0);
    assertEq(none.cellAtIndex(0), null);
    // A plain object is no cell: logged and reported, and the table has none.
    var plain = cc.TableView.create({numberOfCellsInTableView: function () { return 1; },
                                     cellSizeForTable: function () { return SIZE; },
                                     tableCellAtIndex: function () { return {}; }}, SIZE);
    assertEq(plain.cellAtIndex(0), null);
});

test("_init sets up a table made by a script subclass, replacing its user object", function () {
    var got = null;
    cc.TableViewCell.prototype._ctor = function () { got = Array.prototype.slice.call(arguments); };
    try {
        new cc.TableViewCell(1, "two", null);
        assertEq(got.join(), "1,two,");
    } finally {
        delete cc.TableViewCell.prototype._ctor;
    }
    var List = cc.TableView.extend({
        ctor: function (s) {
            this._super();
            this._init(s, SIZE);
        },
    });
    var s = source(2, 10);
    var list = new List(s);
    assert(list instanceof cc.TableView && list instanceof cc.ScrollView);
    assertEq(__isObjectValid(list), true);
    assertEq(s.made, 2);
    assertEq(list.cellAtIndex(1).getIdx(), 1);
    var bare = {};
    cc.TableViewCell.prototype.ctor.call(bare);
    assertEq(cc.TableViewCell.prototype.getIdx.call(bare), -1);
});

test("a replaced delegate: only the second one hears the table", function () {
    var heard = [];
    function delegate(tag) {
        return {scrollViewDidScroll: function (v) { heard.push(tag + (v === table ? "" : "!")); }};
    }
    table.setDelegate(delegate("first"));
    forceGC();
    table.setDelegate(delegate("second"));
    forceGC();
    table.setContentOffset({x: 0, y: -5});
    assertEq(heard.join(), "second");
    // A delegate without the method hears nothing and raises nothing.
    table.setDelegate({});
    table.setContentOffset({x: 0, y: 0});
    assertEq(heard.join(), "second");
    // The scroll view's own delegate.
    var v = cc.ScrollView.create(SIZE);
    v.setContentSize({width: 40, height: 400});
    v.setDelegate({scrollViewDidScroll: function (s) { heard.push(s === v ? "view" : "?"); }});
    forceGC();
    v.setContentOffset({x: 0, y: -20});
    assertEq(heard.join(), "second,view");
});

// Across frames (each one collecting and compacting with gc-each-frame):
// an animated offset arrives, and the delegates still hear.
var scene = new cc.Scene();
var moving = cc.ScrollView.create({width: 100, height: 100});
moving.setContentSize({width: 100, height: 1000});
var heardMoves = 0;
moving.setDelegate({scrollViewDidScroll: function () { heardMoves++; }});
scene.addChild(moving);
cc.director.runWithScene(scene);
var frames = 0, ended = false;
scene.schedule(function () {
    // Started once the scene runs: the first frame's time is the start-up's.
    if (frames === 0) moving.setContentOffsetInDuration({x: 0, y: -900}, 0.5);
    if (!ended) {
        ended = true;
        try {
            new cc.Manifest();
        } finally {
            ended = "caught";  // a catchable error would come here; an end does not
        }
    }
    // Until it arrives (the clock decides how many frames that takes).
    if (++frames < 600 && moving.getContentOffset().y !== -900) return;
    scene.unscheduleAllCallbacks();
    test("a timed offset arrives over frames, told to the delegate each frame", function () {
        assertEq(moving.getContentOffset().y, -900);
        assert(heardMoves > 1, "moves heard: " + heardMoves);
    });
    test("new of cc.Manifest ends its script uncatchably, and the game goes on", function () {
        assertEq(ended, true);
    });
    done();
});

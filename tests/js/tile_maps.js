// cc.TMXTiledMap, cc.TMXLayer, the map records and cc.TileMapAtlas.
// map.tmx: 4 x 3 tiles of 8 x 8 from tiles.png (GID 1 red, GID 2 green, GID 2
// has the property solid = "yes"); layer "ground" in CSV, layer "deco" in
// base64 + zlib with one diagonal-flipped tile; object groups "spawns" (two
// objects) and "triggers" (none).
// The tile-map atlases: a 3 x 2 TGA in each encoding, items of items.png.

var H = 0x80000000, V = 0x40000000, D = 0x20000000;
// The ground layer, row by row from the top.
var GROUND = [1, 2, 0, 1 + H, 2, 2, 1, 0, 0, 0, 2 + V, 1];

function expectMessages(cases) {
    cases.forEach(function (c) { assertThrows(c[0], c[1], c[1]); });
}
function point(x, y) { return {x: x, y: y}; }
function keys(o) { return Object.keys(o).sort().join(); }

var map = cc.TMXTiledMap.create("map.tmx");
var ground = map.getLayer("ground");

test("the map, its layers and groups", function () {
    assert(map instanceof cc.TMXTiledMap, "map");
    assertEq(map.getMapSize().width + "x" + map.getMapSize().height, "4x3");
    assertEq(map.getTileSize().width, 8);
    assertEq(map.getMapOrientation(), 0);
    assert(ground instanceof cc.TMXLayer, "layer class");
    assert(ground instanceof cc.SpriteBatchNode, "a batch node");
    assertEq(ground.getLayerName(), "ground");
    assertEq(ground.getProperty("depth"), "1");
    assertEq(map.getLayer("deco").getTileGIDAt(point(1, 1)), 2);
    assertEq(map.getProperty("title"), "meadow");
    assertEq(map.getProperty("empty"), "");
    [["getLayer", "nowhere"], ["getObjectGroup", "nowhere"], ["getProperty", "nowhere"]].forEach(function (c) {
        assertEq(map[c[0]](c[1]), null, c[0]);
    });
    assertEq(map.getPropertiesForGID(1), null, "a GID without properties");
    assertEq(cc.TMXTiledMap.create("missing.tmx"), null, "a missing file");
});

test("object groups: arrays anew, the same group objects", function () {
    var first = map.getObjectGroups(), second = map.getObjectGroups();
    assert(first !== second, "two arrays");
    assertEq(first.length, 2);
    first.forEach(function (g, i) { assert(g === second[i], "element " + i); });
    var spawns = map.getObjectGroup("spawns");
    assert(spawns === first[0], "found by name");
    assertEq(spawns.getGroupName(), "spawns");
    assertEq(spawns.getProperty("kind"), "enemy");
    assertEq(spawns.getObjects().length, 2);
    assertEq(spawns.getObject("goal").x, 24);
    assertEq(keys(spawns.getObject("nobody")), "");
    var objects = spawns.getObjects();
    objects[0].name = "changed";
    assertEq(spawns.getObject("start").y, 16, "a copy");

    map.setObjectGroups([{}, spawns, 5]);
    assertEq(map.getObjectGroups().length, 1, "only paired groups");
    assert(map.getObjectGroups()[0] === spawns);
    expectMessages([
        [function () { map.setObjectGroups("spawns"); }, "js_cocos2dx_TMXTiledMap_setObjectGroups : Error processing arguments"],
        [function () { map.getObjectGroups(1); }, "js_cocos2dx_TMXTiledMap_getObjectGroups : wrong number of arguments"],
    ]);
});

test("properties are fresh copies", function () {
    var a = map.getProperties(), b = map.getProperties();
    assert(a !== b, "two objects");
    a.title = "changed";
    assertEq(b.title, "meadow");
    assertEq(map.getProperty("title"), "meadow");
    var layerProps = ground.getProperties();
    layerProps.depth = "9";
    assertEq(ground.getProperty("depth"), "1");
    ground.setProperties({depth: 2, name: "g"});
    assertEq(ground.getProperty("depth"), 2);
    assertEq(keys(ground.getProperties()), "depth,name");
    expectMessages([[function () { ground.getProperties(1); }, "js_cocos2dx_TMXLayer_getProperties : wrong number of arguments"]]);
});

test("properties by GID", function () {
    assertEq(map.getPropertiesForGID(2).solid, "yes");
    [[2, null, true], [2, {}, true], [1, null, false], [7, map, false]].forEach(function (c) {
        assertEq(map.getPropertiesForGID(c[0], c[1]), c[2], "two arguments, GID " + c[0]);
    });
    expectMessages([
        [function () { map.getPropertiesForGID(1, 2, 3); }, "js_cocos2dx_TMXTiledMap_getPropertiesForGID : wrong number of arguments"],
        [function () { map.getPropertiesForGID(); }, "js_cocos2dx_TMXTiledMap_getPropertiesForGID : wrong number of arguments"],
    ]);
});

test("GIDs, flags and the tile array", function () {
    var tiles = ground.getTiles();
    assert(tiles instanceof Uint32Array, "a Uint32Array");
    assertEq(tiles.length, 12);
    for (var i = 0; i < 12; i++) {
        var at = point(i % 4, Math.floor(i / 4));
        assertEq(tiles[i], GROUND[i], "tile " + i);
        assertEq(ground.getTileGIDAt(at), (GROUND[i] & 0x1fffffff) >>> 0, "GID " + i);
        assertEq(ground.getTileGIDAt(at, 12345), (GROUND[i] & 0x1fffffff) >>> 0, "two arguments " + i);
        assertEq(ground.getTileFlagsAt(at), (GROUND[i] & 0xe0000000) >>> 0, "flags " + i);
    }
    assert(ground.getTiles() !== tiles, "a copy each time");
    tiles[0] = 99;
    assertEq(ground.getTileGIDAt(point(0, 0)), 1);

    [[3, point(0, 2), undefined], [2, point(1, 2), H | V], [1, point(2, 2), D], [2, point(3, 2), 0]].forEach(function (c) {
        if (c[2] === undefined) ground.setTileGID(c[0], c[1]);
        else ground.setTileGID(c[0], c[1], c[2]);
        assertEq(ground.getTileGIDAt(c[1]), c[0], "GID written at " + c[1].x);
        assertEq(ground.getTileFlagsAt(c[1]), (c[2] || 0) >>> 0, "flags written at " + c[1].x);
    });
    tiles = ground.getTiles();
    for (i = 0; i < 12; i++)
        assertEq(tiles[i], (ground.getTileGIDAt(point(i % 4, Math.floor(i / 4))) | ground.getTileFlagsAt(point(i % 4, Math.floor(i / 4)))) >>> 0, "one by one " + i);

    ground.removeTileAt(point(0, 2));
    assertEq(ground.getTileGIDAt(point(0, 2)), 0);
    expectMessages([
        [function () { ground.getTileGIDAt(); }, "js_cocos2dx_TMXLayer_getTileGIDAt : wrong number of arguments: 0, was expecting 1"],
        [function () { ground.getTileGIDAt(point(0, 0), 1, 2); }, "js_cocos2dx_TMXLayer_getTileGIDAt : wrong number of arguments: 3, was expecting 1"],
        [function () { ground.setTileGID(1, point(0, 0), NaN); }, "js_cocos2dx_TMXLayer_setTileGID : wrong number of arguments"],
        [function () { ground.setTileGID(1); }, "js_cocos2dx_TMXLayer_setTileGID : wrong number of arguments"],
        [function () { ground.getTileFlagsAt(); }, "wrong number of arguments: 0, was expecting 1"],
        [function () { ground.getTileFlagsAt(point(NaN, 0)); }, "Error processing arguments"],
        [function () { ground.getTileFlagsAt.call({}, point(0, 0)); }, "Invalid Native Object"],
        [function () { ground.getTiles(1); }, "wrong number of arguments: 1, was expecting 0"],
        [function () { ground.getTiles.call({}); }, "Invalid Native Object"],
    ]);
});

test("coordinates outside the layer read nothing and change nothing", function () {
    var before = Array.prototype.join.call(ground.getTiles());
    [point(-1, 0), point(4, 0), point(0, 3), point(1e10, 1e10), point(-0.5, 0)].forEach(function (at) {
        assertEq(ground.getTileGIDAt(at), 0, "GID at " + at.x + "," + at.y);
        assertEq(ground.getTileFlagsAt(at), 0, "flags");
        assertEq(ground.getTileAt(at), null, "sprite");
        ground.setTileGID(1, at);
        ground.setTileGID(1, at, H);
        ground.removeTileAt(at);
    });
    assertEq(Array.prototype.join.call(ground.getTiles()), before);
});

test("tile sprites", function () {
    var sprite = ground.getTileAt(point(1, 0));
    assert(sprite instanceof cc.Sprite, "a sprite");
    assert(ground.getTileAt(point(1, 0)) === sprite, "the same sprite");
    assert(sprite.getParent() === ground, "owned by the layer");
    assertEq(ground.getTileAt(point(2, 0)), null, "an empty tile");
    var p = ground.getPositionAt(point(1, 0));
    assertEq(p.x + "," + p.y, "8,16");
});

test("layer sizes keep the tile array whole", function () {
    var layer = map.getLayer("deco");
    layer.setLayerSize({width: 2, height: 5});
    assertEq(layer.getTiles().length, 10);
    assertEq(layer.getTileGIDAt(point(1, 1)), 2);
    assertEq(layer.getTileFlagsAt(point(1, 1)), D);
    layer.setLayerSize({width: 0, height: 0});
    assertEq(layer.getTiles().length, 0);
    layer.releaseMap();
    assertEq(ground.getTiles().length, 12);
});

test("setTiles takes nothing", function () {
    expectMessages([
        [function () { ground.setTiles([1, 2, 3]); }, "js_cocos2dx_TMXLayer_setTiles : Error processing arguments"],
        [function () { ground.setTiles(new Uint32Array(12)); }, "js_cocos2dx_TMXLayer_setTiles : Error processing arguments"],
        [function () { ground.setTiles(null); }, "js_cocos2dx_TMXLayer_setTiles : Error processing arguments"],
        [function () { ground.setTiles(1, 2); }, "js_cocos2dx_TMXLayer_setTiles : wrong number of arguments: 2, was expecting 1"],
    ]);
});

test("layers from records", function () {
    var info = cc.TMXMapInfo.create("map.tmx");
    var layers = info.getLayers(), tilesets = info.getTilesets();
    assertEq(layers.length, 2);
    assert(info.getLayers()[0] === layers[0], "the same records");
    var made = cc.TMXLayer.create(tilesets[0], layers[0], info);
    assertEq(made.getTileGIDAt(point(3, 0)), 1);
    assertEq(made.getTileSet().getRectForGID(2).x, 8);
    var layer = new cc.TMXLayer();
    // Without a tileset the layer has no texture; without the others, no layer.
    [[tilesets[0], null, info, false], [tilesets[0], layers[0], null, false], [null, layers[0], info, true]].forEach(function (args, i) {
        assertEq(layer.initWithTilesetInfo(args[0], args[1], args[2]), args[3], "null record " + i);
    });
    assertEq(layer.getTexture(), null);
    assertEq(layer.initWithTilesetInfo(tilesets[0], layers[1], info), true);
    assertEq(layer.getLayerName(), "deco");
    assertEq(cc.TMXLayer.create(null, null, null), null);
    expectMessages([
        [function () { layer.initWithTilesetInfo(new cc.Node(), layers[0], info); }, "js_cocos2dx_TMXLayer_initWithTilesetInfo : Error processing arguments"],
        [function () { layer.initWithTilesetInfo(Object.create(cc.TMXTilesetInfo.prototype), layers[0], info); }, "Invalid Native Object"],
    ]);
});

test("map records", function () {
    var info = cc.TMXMapInfo.create("map.tmx");
    assertEq(info.getOrientation(), 0);
    assert(/map\.tmx$/.test(info.getTMXFileName()), "file name");
    var props = info.getTileProperties();
    assertEq(keys(props), "2");
    assertEq(props[2].solid, "yes");
    info.setTileProperties({"7": {a: 1}, "9": "x", name: "skipped"});
    assertEq(keys(info.getTileProperties()), "7,9");
    assertEq(info.getTileProperties()[9], "x");

    var empty = new cc.TMXMapInfo();
    assertEq(empty.getLayers().length, 0);
    assertEq(keys(empty.getProperties()), "");
    empty.setLayers([{}, {}]);
    assertEq(empty.getLayers().length, 0);
    empty.setLayers([info.getLayers()[1], {}]);
    assertEq(empty.getLayers().length, 1);
    empty.setTilesets(info.getTilesets());
    assertEq(empty.getTilesets().length, 1);
    var layerInfo = info.getLayers()[0];
    var a = layerInfo.getProperties(), b = layerInfo.getProperties();
    assert(a !== b, "distinct");
    a.depth = "changed";
    assertEq(b.depth, "1");
    layerInfo.setProperties({x: 1});
    assertEq(keys(layerInfo.getProperties()), "x");

    [[0, false], ["", false], [null, false], [undefined, false], ["no", true], [1, true], [{}, true]].forEach(function (c) {
        empty.setStoringCharacters(c[0]);
        assertEq(empty.isStoringCharacters(), c[1], "storing " + String(c[0]));
    });
    empty.setCurrentString("abc");
    assertEq(empty.getCurrentString(), "abc");
    empty.setParentElement(3);
    empty.setParentGID(4);
    empty.setLayerAttribs(2);
    assertEq([empty.getParentElement(), empty.getParentGID(), empty.getLayerAttribs()].join(), "3,4,2");

    var fromText = cc.TMXMapInfo.createWithXML('<map orientation="isometric" width="1" height="1" tilewidth="4" tileheight="2">' +
        '<layer name="x" width="1" height="1"><data encoding="csv">0</data></layer></map>', "");
    assertEq(fromText.getOrientation(), 2);
    assertEq(fromText.parseXMLString("<map><layer name='y' width='1' height='1'><data encoding='csv'>1,2</data></layer></map>"), false);
    assertEq(cc.TMXMapInfo.createWithXML("<map", ""), null);
    var group = new cc.TMXObjectGroup();
    group.setObjects([{name: "a", x: 1}, null, {name: "b"}]);
    assertEq(group.getObjects().length, 2);
    assertEq(group.getObject("a").x, 1);
    group.setPositionOffset(point(3, 4));
    assertEq(group.getPositionOffset().y, 4);

    expectMessages([
        [function () { info.setLayers(5); }, "js_cocos2dx_TMXMapInfo_setLayers : Error processing arguments"],
        [function () { info.getLayers(1); }, "js_cocos2dx_TMXMapInfo_getLayers : wrong number of arguments"],
        [function () { info.getTileProperties(1); }, "js_cocos2dx_TMXMapInfo_getTileProperties : wrong number of arguments: 1, was expecting 0"],
        [function () { info.getTilesets()[0].getRectForGID(NaN); }, "js_cocos2dx_TMXTilesetInfo_getRectForGID : Error processing arguments"],
        [function () { group.getObjects(1); }, "js_cocos2dx_TMXObjectGroup_getObjects : wrong number of arguments"],
        [function () { layerInfo.getProperties(1); }, "js_cocos2dx_TMXLayerInfo_getProperties : wrong number of arguments: 1, was expecting 0"],
    ]);
});

test("tile-map atlases from each TGA encoding", function () {
    // Bottom row (1,0,0) (0,0,0) (2,5,6); top row all (3,9,9).
    ["plain.tga", "rle.tga", "plain32_top.tga"].forEach(function (file) {
        var atlas = cc.TileMapAtlas.create("items.png", file, 8, 8);
        assert(atlas instanceof cc.TileMapAtlas, file);
        [[0, 0, "1,0,0"], [1, 0, "0,0,0"], [2, 0, "2,5,6"], [1, 1, "3,9,9"], [3, 0, "0,0,0"], [0, -1, "0,0,0"]].forEach(function (c) {
            var t = atlas.getTileAt(point(c[0], c[1]));
            assertEq([t.r, t.g, t.b].join(), c[2], file + " at " + c[0] + "," + c[1]);
        });
        assertEq(atlas.getQuadsToDraw(), 5, file + ": the non-empty tiles");
        assertEq(atlas.getTGAInfo(), null, file + ": no record");
    });
    ["truncated.tga", "colormapped.tga", "missing.tga"].forEach(function (file) {
        assertEq(cc.TileMapAtlas.create("items.png", file, 8, 8), null, file);
    });
    var atlas = cc.TileMapAtlas.create("items.png", "plain.tga", 8, 8);
    assert(atlas.getTileAt(point(0, 0)) !== atlas.getTileAt(point(0, 0)), "a new colour each time");
    atlas.setTile({r: 2, g: 0, b: 0}, point(1, 0));
    assertEq(atlas.getTileAt(point(1, 0)).r, 2);
    assertEq(atlas.getQuadsToDraw(), 6);
    atlas.setTile({r: 2, g: 0, b: 0}, point(5, 5));
    atlas.releaseMap();
    assertEq(atlas.getTileAt(point(0, 0)).r, 0);
    assertEq(atlas.getQuadsToDraw(), 0);
    assertEq(new cc.TileMapAtlas().getTGAInfo(), null);
    expectMessages([
        [function () { atlas.getTGAInfo(1); }, "js_cocos2dx_TileMapAtlas_getTGAInfo : wrong number of arguments: 1, was expecting 0"],
        [function () { atlas.setTGAInfo(); }, "js_cocos2dx_TileMapAtlas_setTGAInfo : wrong number of arguments: 0, was expecting 1"],
        [function () { atlas.setTGAInfo(null); }, "js_cocos2dx_TileMapAtlas_setTGAInfo : Error processing arguments"],
        [function () { atlas.setTGAInfo({}); }, "js_cocos2dx_TileMapAtlas_setTGAInfo : Error processing arguments"],
        [function () { atlas.setTile(5, point(0, 0)); }, "js_cocos2dx_TileMapAtlas_setTile : Error processing arguments"],
        [function () { atlas.setTile({r: 1, g: 1, b: 1}, point(NaN, 0)); }, "js_cocos2dx_TileMapAtlas_setTile : Error processing arguments"],
        [function () { cc.TileMapAtlas.create("items.png", "plain.tga", 8); }, "js_cocos2dx_TileMapAtlas_create : wrong number of arguments"],
        [function () { cc.TileMapAtlas.create("items.png", "plain.tga", "x", 8); }, "js_cocos2dx_TileMapAtlas_create : Error processing arguments"],
    ]);
});

test("subclasses", function () {
    var Map = cc.TMXTiledMap.extend({ctor: function () { this._super(); this.made = true; }});
    var m = new Map();
    assert(m.made && m instanceof cc.TMXTiledMap, "extended map");
    assertEq(m.initWithTMXFile("map.tmx"), true);
    assert(m.getLayer("ground") instanceof cc.TMXLayer);
});

done();

// cc.Texture2D, cc.TextureCache and cc.Image: the tables, which overload a
// call takes, the rows that always fail or give null, files decoded and
// saved, the cache's forms, and asynchronous loads answered in later frames.
// A setTexParameters value that does not convert: logged, then raised bare.
// expect-stdout: Function: js_cocos2dx_CCTexture2D_setTexParameters
// expect-stdout: Error processing arguments
// expect-stderr: thrown by a load callback

var cache = cc.director.getTextureCache();
var fu = cc.FileUtils.getInstance();
var FONT = "DejaVu Sans";
// Pixel formats, as the engine numbers them.
var RGBA8888 = 2, RGB888 = 3, I8 = 6, PVRTC4 = 10;
// File types.
var JPG = 0, PNG = 1;

function image(path) {
    var img = new cc.Image();
    assertEq(img.initWithImageFile(path), true, path + " loads");
    return img;
}

function ownFunctions(holder) {
    return Object.getOwnPropertyNames(holder).filter(function (name) {
        return name !== "constructor" && typeof holder[name] === "function";
    });
}

// Each row: [call, message]; every call must throw exactly that message.
function assertAllThrow(rows) {
    rows.forEach(function (r, i) { assertThrows(r[0], r[1], "row " + i); });
}

test("the tables: methods in order, then the hand-written ones; lengths and statics", function () {
    assertEq(ownFunctions(cc.Texture2D.prototype).join(), [
        "getShaderProgram", "getMaxT", "getStringForFormat", "initWithImage", "setShaderProgram", "getMaxS",
        "releaseGLTexture", "hasPremultipliedAlpha", "initWithMipmaps", "getPixelsHigh", "getBitsPerPixelForFormat",
        "getName", "initWithString", "setMaxT", "drawInRect", "getContentSize", "setAliasTexParameters",
        "setAntiAliasTexParameters", "generateMipmap", "getDescription", "getPixelFormat", "getContentSizeInPixels",
        "getPixelsWide", "drawAtPoint", "hasMipmaps", "setMaxS", "retain", "release", "setTexParameters"].join());
    assertEq(ownFunctions(cc.TextureCache.prototype).join(), [
        "reloadTexture", "unbindAllImageAsync", "removeTextureForKey", "removeAllTextures", "addImageAsync",
        "getDescription", "getCachedTextureInfo", "addImage", "unbindImageAsync", "getTextureForKey",
        "getTextureFilePath", "removeUnusedTextures", "removeTexture", "waitForQuit"].join());
    assertEq(ownFunctions(cc.Image.prototype).join(), [
        "hasPremultipliedAlpha", "getDataLen", "saveToFile", "hasAlpha", "isCompressed", "getHeight",
        "initWithImageFile", "getWidth", "getBitPerPixel", "getFileType", "getNumberOfMipmaps", "getRenderFormat",
        "getData", "getMipmaps", "initWithRawData"].join());
    assertEq(ownFunctions(cc.Texture2D).join(), "setDefaultAlphaPixelFormat,getDefaultAlphaPixelFormat");
    assertEq(ownFunctions(cc.TextureCache).join(), "");
    assertEq(ownFunctions(cc.Image).join(), "setPVRImagesHavePremultipliedAlpha");
    // [holder, name, length]
    var lengths = [
        [cc.Texture2D.prototype, "initWithImage", 1], [cc.Texture2D.prototype, "initWithMipmaps", 5],
        [cc.Texture2D.prototype, "getBitsPerPixelForFormat", 0], [cc.Texture2D.prototype, "initWithString", 2],
        [cc.Texture2D.prototype, "setShaderProgram", 1], [cc.Texture2D.prototype, "setTexParameters", 4],
        [cc.TextureCache.prototype, "addImageAsync", 2], [cc.TextureCache.prototype, "addImage", 1],
        [cc.Image.prototype, "saveToFile", 1], [cc.Image.prototype, "initWithRawData", 5],
        [cc.Texture2D, "setDefaultAlphaPixelFormat", 1], [cc.Image, "setPVRImagesHavePremultipliedAlpha", 1]];
    lengths.forEach(function (r) { assertEq(r[0][r[1]].length, r[2], r[1]); });
    var d = Object.getOwnPropertyDescriptor(cc.Texture2D.prototype, "setTexParameters");
    assert(d.writable && d.enumerable && !d.configurable, "setTexParameters: a method's attributes");
    assert(new cc.Texture2D() instanceof cc.Texture2D && new cc.Image() instanceof cc.Image);
});

test("images decode with their size and formats; a truncated file fails", function () {
    // [file, width, height, alpha, bits per pixel, render format, data length]
    var rows = [
        ["rgba.png", 4, 2, true, 32, RGBA8888, 32],
        ["rgb.png", 3, 3, false, 24, RGB888, 27],
        ["grey.png", 5, 1, false, 8, I8, 5],
    ];
    rows.forEach(function (r) {
        var img = image(r[0]);
        assertEq([img.getWidth(), img.getHeight(), img.hasAlpha(), img.getBitPerPixel(), img.getRenderFormat(),
                  img.getDataLen(), img.getFileType(), img.hasPremultipliedAlpha(), img.isCompressed(),
                  img.getNumberOfMipmaps()].join(),
                 [r[1], r[2], r[3], r[4], r[5], r[6], PNG, r[3], false, 0].join(), r[0]);
    });
    ["truncated.png", "missing.png", 42].forEach(function (bad) {
        var img = new cc.Image();
        assertEq(img.initWithImageFile(bad), false, String(bad));
        assertEq(img.getDataLen(), 0, String(bad));
    });
    cc.Image.setPVRImagesHavePremultipliedAlpha(true);
});

test("rows without a conversion: always failing, always null", function () {
    var loaded = image("rgba.png");
    [new cc.Image(), loaded].forEach(function (img) {
        assertEq(img.getData(), null);
        assertEq(img.getMipmaps(), null);
    });
    var tex = new cc.Texture2D();
    var raw = "js_cocos2dx_Image_initWithRawData : ";
    var mip = "js_cocos2dx_Texture2D_initWithMipmaps : ";
    assertAllThrow([
        [function () { loaded.initWithRawData([0, 0, 0, 0], 4, 1, 1, 8); }, raw + "Error processing arguments"],
        [function () { loaded.initWithRawData(null, 4, 1, 1, 8, true); }, raw + "Error processing arguments"],
        [function () { loaded.initWithRawData(new Uint8Array(4), 4, 1, 1, 8); }, raw + "Error processing arguments"],
        [function () { loaded.initWithRawData(null, 4, 1, 1); }, raw + "wrong number of arguments: 4, was expecting 5"],
        [function () { loaded.initWithRawData(null, 4, 1, 1, 8, true, 0); },
         raw + "wrong number of arguments: 7, was expecting 5"],
        [function () { loaded.getData(1); }, "js_cocos2dx_Image_getData : wrong number of arguments: 1, was expecting 0"],
        [function () { tex.initWithMipmaps({}, 1, RGBA8888, 4, 4); }, mip + "Error processing arguments"],
        [function () { tex.initWithMipmaps(null, 1, RGBA8888, 4, 4); }, mip + "Error processing arguments"],
        [function () { tex.initWithMipmaps(null, 1, RGBA8888, 4); }, mip + "wrong number of arguments: 4, was expecting 5"],
    ]);
    assertEq(loaded.getWidth(), 4, "the image is as it was");
    assertEq(tex.getPixelsWide(), 0, "the texture is as it was");
});

test("saveToFile: the name's extension picks the kind; alpha goes unless the flag is false", function () {
    var dir = fu.getWritablePath();
    var src = image("rgba.png");
    // [name, arguments after the name, file type, alpha kept]
    var rows = [
        ["saved-default.png", [], PNG, false],
        ["saved-rgb.png", [true], PNG, false],
        ["saved-alpha.png", [false], PNG, true],
        ["saved.jpg", [false], JPG, false],
    ];
    rows.forEach(function (r) {
        assertEq(src.saveToFile.apply(src, [dir + r[0]].concat(r[1])), true, r[0]);
        var back = image(dir + r[0]);
        assertEq([back.getFileType(), back.hasAlpha(), back.getWidth(), back.getHeight()].join(),
                 [r[2], r[3], 4, 2].join(), r[0]);
    });
    assertAllThrow([
        [function () { src.saveToFile(); }, "js_cocos2dx_Image_saveToFile : wrong number of arguments: 0, was expecting 1"],
        [function () { src.saveToFile(dir + "x.png", true, 1); },
         "js_cocos2dx_Image_saveToFile : wrong number of arguments: 3, was expecting 1"],
    ]);
});

test("initWithImage: with a format, with the default one, refusing what is no image", function () {
    var img = image("rgba.png");
    var overloads = "js_cocos2dx_Texture2D_initWithImage : wrong number of arguments";
    // [arguments, result, pixel format after]
    var rows = [
        [[img], true, RGBA8888],
        [[img, RGB888], true, RGB888],
        [[image("grey.png")], true, I8],
        [[img, PVRTC4], false, null],
        [[null], false, null],
        [[null, RGBA8888], false, null],
    ];
    rows.forEach(function (r, i) {
        var tex = new cc.Texture2D();
        assertEq(tex.initWithImage.apply(tex, r[0]), r[1], "row " + i);
        if (r[2] !== null) assertEq(tex.getPixelFormat(), r[2], "row " + i);
    });
    var tex = new cc.Texture2D();
    assertAllThrow([
        [function () { tex.initWithImage(5); }, overloads],
        [function () { tex.initWithImage(undefined); }, overloads],
        [function () { tex.initWithImage(); }, overloads],
        [function () { tex.initWithImage(img, "not a number"); }, overloads],
        [function () { tex.initWithImage(img, 2, 3); }, overloads],
        [function () { tex.initWithImage({}); }, "Invalid Native Object"],
    ]);
});

test("a texture's state", function () {
    var tex = new cc.Texture2D();
    assertEq(tex.getName(), 0, "no GL texture yet");
    assertEq(tex.getStringForFormat(), null, "no format yet");
    assertEq(tex.initWithImage(image("rgba.png")), true);
    assert(tex.getName() > 0, "a GL texture on the virtual display");
    assertEq([tex.getPixelsWide(), tex.getPixelsHigh(), tex.getStringForFormat(), tex.hasPremultipliedAlpha(),
              tex.hasMipmaps(), tex.getMaxS(), tex.getMaxT()].join(), "4,2,RGBA8888,true,false,1,1");
    var size = tex.getContentSizeInPixels();
    assertEq([size.width, size.height].join(), "4,2");
    size = tex.getContentSize();
    assertEq([size.width, size.height].join(), "4,2");
    // [arguments, bits]
    [[[], 32], [[RGB888], 24], [[I8], 8], [["3"], 24], [[-5], 0]].forEach(function (r) {
        assertEq(tex.getBitsPerPixelForFormat.apply(tex, r[0]), r[1], JSON.stringify(r[0]));
    });
    assertAllThrow([
        [function () { tex.getBitsPerPixelForFormat("abc"); },
         "js_cocos2dx_Texture2D_getBitsPerPixelForFormat : wrong number of arguments"],
        [function () { tex.getBitsPerPixelForFormat(1, 2); },
         "js_cocos2dx_Texture2D_getBitsPerPixelForFormat : wrong number of arguments"],
    ]);
    tex.setMaxS(0.5);
    tex.setMaxT(0.25);
    assertEq([tex.getMaxS(), tex.getMaxT()].join(), "0.5,0.25");
    assert(tex.getDescription().indexOf("Dimensions = 4 x 2") > 0, tex.getDescription());
    assertEq(tex.drawAtPoint({x: 1, y: 2}), undefined);
    assertEq(tex.drawInRect({x: 0, y: 0, width: 1, height: 1}), undefined);
    tex.setAliasTexParameters();
    tex.setAntiAliasTexParameters();
    tex.generateMipmap();
    assertEq(tex.hasMipmaps(), true, "GL built the levels");
    var program = cc.ShaderCache.getInstance().getProgram("ShaderPositionTexture");
    assertEq(tex.getShaderProgram(), null);
    tex.setShaderProgram(program);
    assertEq(tex.getShaderProgram(), program);
    tex.setShaderProgram(null);
    assertEq(tex.getShaderProgram(), null);
    tex.releaseGLTexture();
    assertEq(tex.getName(), 0);
    assertEq(tex.getPixelsWide(), 4, "the pixels stay");
});

test("setTexParameters: four numbers, its count and its messages", function () {
    var tex = new cc.Texture2D();
    tex.initWithImage(image("rgb.png"));
    var GL_NEAREST = 0x2600, GL_REPEAT = 0x2901;
    assertEq(tex.setTexParameters(GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT), undefined);
    assertAllThrow([
        [function () { tex.setTexParameters(GL_NEAREST, GL_NEAREST, GL_REPEAT); },
         "wrong number of arguments: 3, was expecting 4"],
        [function () { cc.Texture2D.prototype.setTexParameters.call({}, 1, 2, 3, 4); }, "Invalid Native Object"],
        [function () { tex.setTexParameters("x", GL_NEAREST, GL_REPEAT, GL_REPEAT); }, "Error processing arguments"],
    ]);
});

test("the default alpha format", function () {
    var before = cc.Texture2D.getDefaultAlphaPixelFormat();
    cc.Texture2D.setDefaultAlphaPixelFormat(RGB888);
    var tex = new cc.Texture2D();
    tex.initWithImage(image("rgba.png"));
    assertEq([cc.Texture2D.getDefaultAlphaPixelFormat(), tex.getPixelFormat()].join(), [RGB888, RGB888].join());
    cc.Texture2D.setDefaultAlphaPixelFormat(before);
    assertEq(cc.Texture2D.getDefaultAlphaPixelFormat(), before);
    assertThrows(function () { cc.Texture2D.setDefaultAlphaPixelFormat(); },
                 "js_cocos2dx_Texture2D_setDefaultAlphaPixelFormat : wrong number of arguments");
});

test("initWithString: two to six arguments; undefined text fails at every count", function () {
    var overloads = "js_cocos2dx_Texture2D_initWithString : wrong number of arguments";
    var box = {width: 120, height: 40};
    // [arguments, result, width or 0 for "the text's own"]
    var rows = [
        [["Hello", {fontName: FONT, fontSize: 20}], true, 0],
        [["Hello", FONT, 20], true, 0],
        [["Hello", FONT, 20, box], true, 120],
        [["Hello", FONT, 20, box, 0], true, 120],
        [["Hello", FONT, 20, box, 2, 2], true, 120],
        [["", FONT, 20], false, 0],
        [["Hello", FONT, 0], false, 0],
        [["Hello", FONT, 1e6], false, 0],
        [["Hello", FONT, 20, {width: 1e9, height: 1e9}], false, 0],
        [[12, FONT, "20"], true, 0],
    ];
    rows.forEach(function (r, i) {
        var tex = new cc.Texture2D();
        assertEq(tex.initWithString.apply(tex, r[0]), r[1], "row " + i);
        if (r[1]) assert(tex.getPixelsWide() > 0 && (r[2] === 0 || tex.getPixelsWide() === r[2]), "row " + i);
    });
    var tex = new cc.Texture2D();
    var undefinedText = [[{fontSize: 20}], [FONT, 20], [FONT, 20, box], [FONT, 20, box, 1], [FONT, 20, box, 1, 0]];
    undefinedText.forEach(function (rest) {
        assertThrows(function () { tex.initWithString.apply(tex, [undefined].concat(rest)); }, overloads,
                     (rest.length + 1) + " arguments");
    });
    assertAllThrow([
        [function () { tex.initWithString("Hello", FONT, 20, box, 1, 0, 7); }, overloads],
        [function () { tex.initWithString("Hello"); }, overloads],
        [function () { tex.initWithString("Hello", FONT, 20, undefined); }, overloads],
    ]);
});

test("initWithString: the texture widens with the text", function () {
    var widths = ["i", "iiii", "iiiiiiiiiiiiiiii"].map(function (text) {
        var tex = new cc.Texture2D();
        assertEq(tex.initWithString(text, FONT, 24), true, text);
        return tex.getPixelsWide();
    });
    assert(widths[0] < widths[1] && widths[1] < widths[2], widths.join());
});

test("a program state's setUniformTexture takes a texture object", function () {
    var program = new cc.GLProgram();
    assertEq(program.initWithString(
        "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }",
        "uniform sampler2D u_tex;\nvoid main() { gl_FragColor = texture2D(u_tex, vec2(0.5)); }"), true);
    assertEq(program.link(), true);
    program.updateUniforms();
    var state = cc.GLProgramState.create(program);
    var tex = new cc.Texture2D();
    tex.initWithImage(image("rgb.png"));
    // The texture replaces the callback the uniform had.
    var fired = false;
    state.setUniformCallback("u_tex", function () { fired = true; });
    assertEq(state.setUniformTexture("u_tex", tex), undefined);
    state.apply([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
    assertEq(fired, false, "the texture took the uniform");
});

test("addImage: by path, by image and key; the cache's forms", function () {
    var own = new cc.TextureCache();
    var img = image("rgb.png");
    var overloads = "js_cocos2dx_TextureCache_addImage : wrong number of arguments";
    var byPath = own.addImage("rgba.png");
    assert(byPath instanceof cc.Texture2D, "the path form");
    assertEq(byPath.getPixelsWide(), 4);
    assertEq(own.addImage("rgba.png"), byPath, "cached under its full path");
    assertEq(own.getTextureForKey("rgba.png"), byPath, "found by the name too");
    assertEq(own.getTextureForKey(fu.fullPathForFilename("rgba.png")), byPath);
    var byImage = own.addImage(img, "my key");
    assert(byImage instanceof cc.Texture2D && byImage !== byPath, "the image form");
    assertEq(own.getTextureForKey("my key"), byImage);
    assertEq(own.getTextureFilePath(byImage), "my key");
    assertEq(own.getTextureFilePath(null), "");
    // [arguments, result]
    [[["missing.png"], null], [["truncated.png"], null], [[null, "k"], null]].forEach(function (r) {
        assertEq(own.addImage.apply(own, r[0]), r[1], JSON.stringify(r[0]));
    });
    assertAllThrow([
        [function () { own.addImage(img); }, overloads],
        [function () { own.addImage(); }, overloads],
        [function () { own.addImage(img, "k", 1); }, overloads],
        [function () { own.addImage({}, "k"); }, "Invalid Native Object"],
    ]);
    assertEq(cache.getTextureForKey("my key"), null, "a new cache is apart from the director's");
    assertEq(own.getDescription(), "<TextureCache | Number of textures = 2>");
    assert(own.getCachedTextureInfo().indexOf("\"my key\"") >= 0, own.getCachedTextureInfo());
    assertEq(own.reloadTexture("rgba.png"), true);
    assertEq(own.reloadTexture("missing.png"), false);
    own.removeTextureForKey("my key");
    assertEq(own.getTextureForKey("my key"), null);
    own.removeTexture(byPath);
    assertEq(own.getTextureForKey("rgba.png"), null);
    own.removeTexture(null);
    own.addImage("rgb.png");
    own.addImage("grey.png").retain();
    own.removeUnusedTextures();
    assertEq(own.getTextureForKey("rgb.png"), null, "only the cache held it");
    var kept = own.getTextureForKey("grey.png");
    assert(kept !== null, "a script holds it");
    kept.release();
    own.removeAllTextures();
    assertEq(own.getDescription(), "<TextureCache | Number of textures = 0>");
    own.waitForQuit();
});

test("addImageAsync: its count, a path that does not convert, a callback that is no function", function () {
    var called = false;
    assertAllThrow([
        [function () { cache.addImageAsync("rgb.png"); },
         "js_cocos2dx_TextureCache_addImageAsync : wrong number of arguments: 1, was expecting 2"],
        [function () { cache.addImageAsync({}, function () { called = true; }); },
         "js_cocos2dx_TextureCache_addImageAsync : Error processing arguments"],
    ]);
    assertEq(cache.addImageAsync("grey.png", 5), undefined, "an empty callback, no error");
    assertEq(called, false);
});

// Three loads, a missing file, two callbacks for one path and an unbound
// one; answered in later frames, on the main thread, with the cache as
// `this` and the texture objects that getTextureForKey gives.
var FILES = ["rgba.png", "rgb.png", "grey.png"];
var answers = [];
var askedIn = cc.director.getTotalFrames();
function answer(tag) {
    return function (texture) {
        answers.push({tag: tag, texture: texture, self: this, frame: cc.director.getTotalFrames()});
    };
}
FILES.forEach(function (f) { cache.addImageAsync(f, answer(f)); });
cache.addImageAsync("rgba.png", answer("rgba.png again"));
cache.addImageAsync("missing.png", answer("missing.png"));
var own = new cc.TextureCache();
own.addImageAsync("rgb.png", answer("dropped"));
own.unbindImageAsync("rgb.png");
cache.addImageAsync("rgb.png", function () { throw new Error("thrown by a load callback"); });
test("nothing is answered in the frame that asked", function () { assertEq(answers.length, 0); });

var scene = new cc.Scene();
var waited = 0;
scene.schedule(function () {
    if (answers.length < 5 && ++waited < 1200) return;
    scene.unscheduleAllCallbacks();
    test("every load is answered in a later frame, with the objects getTextureForKey gives", function () {
        assertEq(answers.map(function (a) { return a.tag; }).sort().join(),
                 ["grey.png", "missing.png", "rgb.png", "rgba.png", "rgba.png again"].join());
        answers.forEach(function (a) {
            assert(a.frame > askedIn, a.tag + " answered later");
            assertEq(a.self, cache, a.tag + ": the cache is this");
            if (a.tag === "missing.png") {
                assertEq(a.texture, null);
                return;
            }
            var file = a.tag.split(" ")[0];
            assert(a.texture instanceof cc.Texture2D, a.tag);
            assertEq(cache.getTextureForKey(file), a.texture, a.tag);
            assert(a.texture.getName() > 0, a.tag + " uploaded");
        });
        var twice = answers.filter(function (a) { return a.tag.indexOf("rgba.png") === 0; });
        assertEq(twice[0].texture, twice[1].texture, "one load served both");
        assertEq(cache.getTextureForKey("grey.png").getPixelsWide(), 5);
    });
    done();
});
cc.director.runWithScene(scene);

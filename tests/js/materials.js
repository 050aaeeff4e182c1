// cc.RenderState, cc.Material, cc.Technique and cc.Pass: a material file
// read into techniques and passes, the derived classes answering the
// render-state rows, the rows that give null, overloads and messages.

var IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
var NO_CONSTRUCTOR = "Constructor for the requested class is not available, please refer to the API reference.";

var rock = cc.Material.createWithFilename("rock.material");

// Each row: [call, message]
function assertAllThrow(rows) {
    rows.forEach(function (r) { assertThrows(r[0], r[1], r[0].toString()); });
}
function techniqueNames(m) { return m.getTechniques().map(function (t) { return t.getName(); }).join(); }

test("the classes: constructors, parents and shadowing rows", function () {
    [cc.RenderState, cc.Material, cc.Technique, cc.Pass].forEach(function (C) {
        assertThrows(function () { new C(); }, NO_CONSTRUCTOR);
    });
    initializing = true;
    try {
        var bare = new cc.Material();
    } finally {
        initializing = false;
    }
    assert(bare instanceof cc.Material && bare instanceof cc.RenderState, "a bare material");
    assertEq(__isObjectValid(bare), false);
    [cc.Material, cc.Technique, cc.Pass].forEach(function (C) {
        assertEq(Object.getPrototypeOf(C.prototype), cc.RenderState.prototype, C.prototype.constructor.name);
    });
    // [prototype, row, whether it is the class's own]
    [[cc.Material.prototype, "getName", true], [cc.Technique.prototype, "getName", true],
     [cc.Pass.prototype, "getName", false], [cc.Pass.prototype, "bind", true],
     [cc.Material.prototype, "bind", false], [cc.Material.prototype, "setTexture", false]].forEach(function (r) {
        assertEq(Object.prototype.hasOwnProperty.call(r[0], r[1]), r[2], r[1]);
        assertEq(typeof r[0][r[1]], "function", r[1]);
    });
    assertEq(cc.RenderState.initialize(), undefined);
    assertEq(cc.RenderState.finalize(), undefined);
});

test("a material file gives techniques of passes", function () {
    assert(rock instanceof cc.Material, "read");
    assertEq(rock.getName(), "rock");
    assertEq(rock.getTechniqueCount(), 2);
    assertEq(techniqueNames(rock), "normal,plain");
    var normal = rock.getTechniqueByIndex(0);
    assertEq(rock.getTechniqueByIndex("1"), rock.getTechniqueByName("plain"), "a numeric string is an index");
    assertEq(rock.getTechniques()[0], normal, "one object per technique");
    assertEq(rock.getTechnique(), normal, "the first is current");
    assertEq(rock.getTechniqueByIndex(2), null);
    assertEq(rock.getTechniqueByIndex(-1), null);
    assertEq(rock.getTechniqueByName("nope"), null);
    assertEq(normal.getPassCount(), 1);
    assertEq(rock.getTechniqueByName("plain").getPassCount(), 2);
    var pass = normal.getPassByIndex(0);
    assert(pass instanceof cc.Pass, "a pass");
    assertEq(normal.getPasses()[0], pass);
    assertEq(normal.getPassByIndex(1), null);
    var state = pass.getGLProgramState();
    assert(state instanceof cc.GLProgramState, "the shader built");
    assert(state.getGLProgram().getProgram() > 0, "linked");
    assertEq(rock.getTechniqueByName("plain").getPassByIndex(0).getGLProgramState(), null, "a pass without a shader");
    assertEq(pass.getTopmost(null), rock, "a pass draws over its technique over its material");
    assertEq(pass.getTopmost(normal), pass);
    assertEq(pass.getTopmost(rock), normal);
    assertEq(cc.Material.createWithFilename("nope.material"), null);
    assertEq(cc.Material.createWithProperties(null), null, "no properties: no material");
    var bare = cc.Material.createWithProperties(cc.Properties.createNonRefCounted("bare.material"));
    assertEq(bare.getName(), "bare");
    assertEq(JSON.stringify(bare.getTechniques()), "[]", "no techniques: an empty array");
    assertEq(bare.getTechnique(), null);
});

test("choosing, adding and cloning", function () {
    var m = rock.clone();
    assert(m instanceof cc.Material && m !== rock, "a new material");
    assertEq([m.getName(), techniqueNames(m)].join(), "rock,normal,plain");
    assert(m.getTechnique() !== rock.getTechnique(), "techniques cloned too");
    m.setTechnique("plain");
    assertEq(m.getTechnique().getName(), "plain");
    m.setTechnique("nope");
    assertEq(m.getTechnique().getName(), "plain", "another name changes nothing");
    assertEq(rock.getTechnique().getName(), "normal", "the original keeps its own");
    assertEq(m.clone().getTechnique().getName(), "plain", "a clone keeps the current technique");
    m.setName(7);
    assertEq(m.getName(), "7");
    var t = cc.Technique.create(m);
    assertEq([t.getPassCount(), t.getName(), t.getTopmost(null) === m].join(), "0,,true");
    t.addPass(cc.Pass.create(null));
    t.addPass(null);
    assertEq(t.getPassCount(), 1);
    assertEq(t.getPassByIndex(0).getTopmost(null), m, "an added pass draws over its technique");
    assertEq(t.clone().getPassCount(), 1);
    m.addTechnique(t);
    assertEq(m.getTechniqueCount(), 3);
    var state = rock.getTechnique().getPassByIndex(0).getGLProgramState();
    var single = cc.Material.createWithGLStateProgram(state);
    assertEq(single.getTechniqueCount(), 1);
    assertEq(single.getTechnique().getPassByIndex(0).getGLProgramState(), state);
    assertEq(cc.Material.createWithGLStateProgram(null), null);
    var p = cc.Pass.createWithGLProgramState(t, state);
    assertEq(p.getGLProgramState(), state);
    assertEq(p.clone().getGLProgramState() instanceof cc.GLProgramState, true);
    assertEq(typeof p.getHash(), "number");
    assertEq(p.getHash(), p.clone().getHash(), "a clone draws the same way");
    assertEq(cc.Technique.createWithGLProgramState(null, state).getPassCount(), 1);
    assertEq(cc.Technique.createWithGLProgramState(m, null), null);
    assertEq(cc.Pass.createWithGLProgramState(null, null), null);
});

test("render-state rows on the derived classes", function () {
    var m = rock.clone();
    var texture = new cc.Texture2D();
    assertEq(m.setTexture(texture), undefined);
    assertEq(m.getTexture(), texture, "a material acts as a render state");
    assertEq(cc.RenderState.prototype.getTexture.call(m), texture);
    m.setTexture(null);
    assertEq(m.getTexture(), null);
    assertEq(m.getName(), "rock", "the material's own row");
    assertEq(cc.RenderState.prototype.getName.call(m), "", "the render state's row on the same object");
    var pass = m.getTechnique().getPassByIndex(0);
    assertEq(m.getStateBlock(), null, "a state block the file set: still null");
    assertEq(pass.getStateBlock(), null);
    assertEq(cc.Pass.create(null).getStateBlock(), null);
    assertEq(pass.getVertexAttributeBinding(), null);
    assertEq(pass.setVertexAttribBinding(null), undefined);
    assertEq(pass.getVertexAttributeBinding(), null);
    assertEq(cc.RenderState.prototype.bind.call(m, pass), undefined);
    assertEq(m.bind(null), undefined);
    m.setParent(pass);
    assertEq(m.getTopmost(null), m, "a parent that draws over the state is refused");
    var other = cc.Pass.create(null);
    pass.setParent(other);
    assertEq(pass.getTopmost(null), other);
    assertEq(pass.bind(IDENTITY), undefined);
    assertEq(pass.bind(IDENTITY, false), undefined);
    assertEq(pass.unbind(), undefined);
});

test("messages", function () {
    var pass = rock.getTechnique().getPassByIndex(0);
    var node = new cc.Node();
    assertAllThrow([
        [function () { rock.getTechniqueByIndex("one"); }, "js_cocos2dx_Material_getTechniqueByIndex : Error processing arguments"],
        [function () { rock.getTechniqueByIndex(); }, "js_cocos2dx_Material_getTechniqueByIndex : wrong number of arguments: 0, was expecting 1"],
        [function () { pass.bind(IDENTITY, true, 3); }, "js_cocos2dx_Pass_bind : wrong number of arguments"],
        [function () { pass.bind(); }, "js_cocos2dx_Pass_bind : wrong number of arguments"],
        [function () { pass.bind("x"); }, "js_cocos2dx_Pass_bind : wrong number of arguments"],
        [function () { cc.Pass.createWithGLProgramState(5, {}); }, "Invalid Native Object"],
        [function () { cc.Technique.createWithGLProgramState(5, {}); }, "Invalid Native Object"],
        [function () { cc.Pass.createWithGLProgramState(5, null); }, "js_cocos2dx_Pass_createWithGLProgramState : Error processing arguments"],
        [function () { cc.Technique.createWithGLProgramState(null, 5); }, "js_cocos2dx_Technique_createWithGLProgramState : Error processing arguments"],
        [function () { cc.Pass.createWithGLProgramState(null); }, "js_cocos2dx_Pass_createWithGLProgramState : wrong number of arguments"],
        [function () { cc.Material.createWithProperties(5); }, "js_cocos2dx_Material_createWithProperties : Error processing arguments"],
        [function () { cc.Material.createWithProperties(node); }, "js_cocos2dx_Material_createWithProperties : Error processing arguments"],
        [function () { rock.setTexture(node); }, "js_cocos2dx_RenderState_setTexture : Error processing arguments"],
        [function () { rock.setParent({}); }, "Invalid Native Object"],
        [function () { pass.setVertexAttribBinding(node); }, "js_cocos2dx_Pass_setVertexAttribBinding : Error processing arguments"],
        [function () { cc.Material.prototype.getName.call(pass); }, "js_cocos2dx_Material_getName : Invalid Native Object"],
        [function () { cc.RenderState.initialize(1); }, "js_cocos2dx_RenderState_initialize : wrong number of arguments"],
    ]);
});

done();

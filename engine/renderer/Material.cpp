/*
 * Builds a tree of material, techniques and passes, either from a parsed properties tree or around
 * one ready program state. Loading runs from createWithFilename through createWithProperties to
 * readMaterial, which walks the nested namespaces and hands each level to the helpers for render
 * states, shaders and uniform values. A texture, uniform or shader that cannot be used is logged
 * and loading goes on, so a material can come back with gaps. Properties objects keep a read
 * position, so the helpers rewind them before and after a walk.
 */
#include "renderer/Material.h"

#include <GL/glew.h>

#include <cstring>

#include "2d/Director.h"
#include "base/Console.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
#include "platform/Properties.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Pass.h"
#include "renderer/Technique.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// The nested namespaces of `parent` called `name`, in file order.
std::vector<Properties*> namespacesNamed(Properties* parent, const char* name) {
    // The matches are gathered before any is used, because the walk moves a position kept in
    // `parent` and callers go on to read the same object. The vector does not own the children:
    // they last only as long as the properties tree.
    std::vector<Properties*> found;
    parent->rewind();
    while (Properties* child = parent->getNextNamespace())
        if (std::strcmp(child->getNamespace(), name) == 0) found.push_back(child);
    parent->rewind();
    return found;
}

// The state blocks of a material, technique or pass, and the texture it
// names ("texture = fire.png").
void readRenderState(RenderState* target, Properties* owner) {
    // Several renderState namespaces of one owner fill the same block, so a later one overrides
    // the settings it repeats. The block is made only inside the loop: an owner without the
    // namespace gets none and leaves its parents' settings alone when bound.
    for (Properties* renderState : namespacesNamed(owner, "renderState"))
        target->getStateBlock()->setProperties(renderState);
    if (const char* path = owner->getString("texture")) {
        if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path))
            target->setTexture(texture);
        else
            log("Material: no texture \"%s\"", path);
    }
}

// Gives the uniform `name` the value written for it, as its GL type reads it.
void setUniformValue(GLProgramState* state, Properties* shader, const char* name) {
    Uniform* uniform = state->getGLProgram()->getUniform(name);
    if (!uniform) {
        log("Material: the shader has no uniform \"%s\"", name);
        return;
    }
    Vec2 v2;
    Vec3 v3;
    Vec4 v4;
    Mat4 m;
    bool ok = true;
    // The type the shader declares picks the reader, not the look of the text: `u_tint = 1, 0.5,
    // 0.5, 1` goes through getVec4 only if u_tint is a vec4. When a vector or matrix reader fails,
    // the uniform is left unset and the log below names it. A type without a case, such as an
    // ivec2, ends the same way.
    switch (uniform->type) {
        case GL_FLOAT: state->setUniformFloat(name, shader->getFloat(name)); break;
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D: state->setUniformInt(name, shader->getInt(name)); break;
        case GL_FLOAT_VEC2:
            if ((ok = shader->getVec2(name, &v2))) state->setUniformVec2(name, v2);
            break;
        case GL_FLOAT_VEC3:
            if ((ok = shader->getVec3(name, &v3))) state->setUniformVec3(name, v3);
            break;
        case GL_FLOAT_VEC4:
            if ((ok = shader->getVec4(name, &v4))) state->setUniformVec4(name, v4);
            break;
        case GL_FLOAT_MAT4:
            if ((ok = shader->getMat4(name, &m))) state->setUniformMat4(name, m);
            break;
        default: ok = false; break;
    }
    if (!ok) log("Material: cannot read \"%s = %s\" for its uniform", name, shader->getString(name, ""));
}

// The program state a "shader" namespace describes; null when it does not
// build.
GLProgramState* readShader(Properties* shader) {
    const char* vertex = shader->getString("vertexShader");
    const char* fragment = shader->getString("fragmentShader");
    if (!vertex || !fragment) {
        log("Material: a shader needs vertexShader and fragmentShader");
        return nullptr;
    }
    GLProgram* program = GLProgram::createWithFilenames(vertex, fragment, shader->getString("defines", ""));
    // A null program skips the creation of a state, so both failures meet in the one check below.
    GLProgramState* state = program ? GLProgramState::create(program) : nullptr;
    if (!state) {
        log("Material: the shader of \"%s\" and \"%s\" does not build", vertex, fragment);
        return nullptr;
    }
    shader->rewind();
    while (const char* name = shader->getNextProperty()) {
        // These three names configure the program itself. Passed on as uniforms, they would each
        // be looked up in the shader and logged as missing.
        if (std::strcmp(name, "vertexShader") != 0 && std::strcmp(name, "fragmentShader") != 0 &&
            std::strcmp(name, "defines") != 0)
            setUniformValue(state, shader, name);
    }
    shader->rewind();
    // The id of a sampler namespace is the name of the uniform: `sampler u_detail` sets u_detail.
    // A missing path and an image that does not load both leave `texture` null, which costs only
    // that sampler.
    for (Properties* sampler : namespacesNamed(shader, "sampler")) {
        const char* path = sampler->getString("path");
        Texture2D* texture = path ? Director::getInstance()->getTextureCache()->addImage(path) : nullptr;
        if (texture)
            state->setUniformTexture(sampler->getId(), texture);
        else
            log("Material: no texture for the sampler \"%s\"", sampler->getId());
    }
    return state;
}

} // namespace

Material* Material::createWithFilename(const std::string& path) {
    // `file` owns the whole tree and frees it on return, so everything the material needs must be
    // read before createWithProperties returns.
    std::unique_ptr<Properties> file = Properties::read(path);
    return file ? createWithProperties(file.get()) : nullptr;
}

Material* Material::createWithGLStateProgram(GLProgramState* state) {
    // The technique is made without a parent because the material does not exist yet; addTechnique
    // links the two. Creating it first means a refused state leaves no half-made material behind.
    Technique* technique = Technique::createWithGLProgramState(nullptr, state);
    if (!technique) return nullptr;
    auto* material = new Material();
    material->autorelease();
    material->addTechnique(technique);
    return material;
}

Material* Material::createWithProperties(Properties* materialProperties) {
    if (!materialProperties) return nullptr;
    Properties* material = materialProperties;
    // The argument may be the material namespace itself or a tree around it. Only direct children
    // are searched, and when several are materials the first is taken and the others are ignored.
    if (std::strcmp(material->getNamespace(), "material") != 0) {
        std::vector<Properties*> found = namespacesNamed(materialProperties, "material");
        if (found.empty()) {
            log("Material: no material namespace");
            return nullptr;
        }
        material = found.front();
    }
    auto* result = new Material();
    result->autorelease();
    result->readMaterial(material);
    return result;
}

void Material::readMaterial(Properties* material) {
    _name = material->getId();
    readRenderState(this, material);
    // File order matters here: addTechnique makes the first technique current, so the first one in
    // the file is what a freshly loaded material draws with.
    for (Properties* techniqueProperties : namespacesNamed(material, "technique")) {
        Technique* technique = Technique::create(this);
        technique->setName(techniqueProperties->getId());
        readRenderState(technique, techniqueProperties);
        for (Properties* passProperties : namespacesNamed(techniqueProperties, "pass")) {
            Pass* pass = Pass::create(technique);
            readRenderState(pass, passProperties);
            // With several shader namespaces the last one that builds wins, since each call
            // replaces the program state before it. If none builds, the pass is still added and
            // binds just its render states.
            for (Properties* shader : namespacesNamed(passProperties, "shader"))
                if (GLProgramState* state = readShader(shader)) pass->setGLProgramState(state);
            technique->addPass(pass);
        }
        addTechnique(technique);
    }
}

void Material::addTechnique(Technique* technique) {
    if (!technique) return;
    // The vector's reference is what keeps the technique alive; `_currentTechnique` is a plain
    // pointer and must point at an element of `_techniques`.
    _techniques.pushBack(technique);
    technique->setParent(this);
    if (!_currentTechnique) _currentTechnique = technique;
}

Technique* Material::getTechniqueByIndex(ssize_t index) const {
    // With two techniques, 0 and 1 reach the vector while -1 and 2 give null.
    return index >= 0 && index < _techniques.size() ? _techniques.at(index) : nullptr;
}

Technique* Material::getTechniqueByName(const std::string& name) const {
    for (Technique* technique : _techniques)
        if (technique->getName() == name) return technique;
    return nullptr;
}

void Material::setTechnique(const std::string& techniqueName) {
    if (Technique* technique = getTechniqueByName(techniqueName)) _currentTechnique = technique;
}

Material* Material::clone() const {
    auto* copy = new Material();
    copy->autorelease();
    // cloneInto copies the texture and state block but no name, so the name is copied here.
    copy->_name = _name;
    cloneInto(copy);
    for (Technique* technique : _techniques) {
        Technique* techniqueCopy = technique->clone();
        copy->addTechnique(techniqueCopy);
        // addTechnique has already made the first clone current; this moves the choice to the
        // matching clone. With three techniques and the second current, the copy points at clone
        // one, then at clone two, and the third round changes nothing.
        if (technique == _currentTechnique) copy->_currentTechnique = techniqueCopy;
    }
    return copy;
}

} // namespace cocos2d

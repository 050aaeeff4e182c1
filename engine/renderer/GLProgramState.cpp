/*
 * Keeps the values a shader program is drawn with and hands them to GL when a draw is about to
 * happen. Setters look an entry up by name or location in tables made from the program's uniforms
 * and attributes, and only store there; apply then makes the program current, points the
 * attributes at the bound buffer and sends the uniforms. The tables belong to one link of the
 * program: lookups and applying first compare link counts and rebuild by name when they differ, so
 * a pointer to an entry is for immediate use. Callbacks run in the middle of applying and may
 * change or release the state, which is why the loops hold references and read the tables anew. A
 * cache shares one state per program, and a process-wide list of resolvers fills in auto-bound
 * uniforms.
 */
#include "renderer/GLProgramState.h"

#include <GL/glew.h>

#include <algorithm>

#include "2d/Node.h"
#include "base/Console.h"
#include "renderer/GLProgramCache.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {

// The list is built on first use, so a resolver that is itself a static object can register
// whatever the order in which files are initialised. It is complete before such a resolver's
// constructor ends, so it is also destroyed after that resolver has removed itself.
std::vector<GLProgramState::AutoBindingResolver*>& resolvers() {
    static std::vector<GLProgramState::AutoBindingResolver*> list;
    return list;
}

GLProgramStateCache* s_stateCache = nullptr;

} // namespace

// UniformValue

UniformValue::UniformValue(const Uniform& uniform) : _uniform(uniform) {}

// Assignment can do the whole copy because the members' default initialisers have already run:
// _texture is null, so there is no old texture to release.
UniformValue::UniformValue(const UniformValue& other) { *this = other; }

UniformValue& UniformValue::operator=(const UniformValue& other) {
    if (this == &other) return *this;
    // The new texture is retained before the old one is released. When both values hold the same
    // texture its count only rises and falls back, and never dips on the way.
    if (other._texture) other._texture->retain();
    dropTexture();
    _uniform = other._uniform;
    _kind = other._kind;
    _int = other._int;
    std::copy(std::begin(other._values), std::end(other._values), std::begin(_values));
    _array = other._array;
    _count = other._count;
    _callback = other._callback;
    _textureUnit = other._textureUnit;
    _textureId = other._textureId;
    _texture = other._texture;
    return *this;
}

UniformValue::~UniformValue() { dropTexture(); }

void UniformValue::dropTexture() { safeRelease(_texture); }

// The setters come through here before they store. Old numbers and array elements are left in
// place, since apply reads only the fields that belong to _kind; a texture or callback is let go
// because it would keep other objects alive.
void UniformValue::becomes(Kind kind) {
    dropTexture();
    _callback.reset();
    _kind = kind;
}

void UniformValue::setFloat(float value) {
    becomes(Kind::Float);
    _values[0] = value;
}

// The integer has a field of its own because a float cannot hold every int: 16777217 would come
// back as 16777216.
void UniformValue::setInt(int value) {
    becomes(Kind::Int);
    _int = value;
}

void UniformValue::setVec2(const Vec2& value) {
    becomes(Kind::Vec2);
    _values[0] = value.x;
    _values[1] = value.y;
}

void UniformValue::setVec3(const Vec3& value) {
    becomes(Kind::Vec3);
    _values[0] = value.x;
    _values[1] = value.y;
    _values[2] = value.z;
}

void UniformValue::setVec4(const Vec4& value) {
    becomes(Kind::Vec4);
    _values[0] = value.x;
    _values[1] = value.y;
    _values[2] = value.z;
    _values[3] = value.w;
}

// A matrix fills all 16 floats of _values, in the order in which m holds them.
void UniformValue::setMat4(const Mat4& value) {
    becomes(Kind::Mat4);
    std::copy(std::begin(value.m), std::end(value.m), std::begin(_values));
}

// Copies of this value, such as those made by clone, share the one callable and therefore any
// state inside it. An empty callback is stored too and counts as a value for hasValue.
void UniformValue::setCallback(const Callback& callback) {
    becomes(Kind::Callback);
    _callback = std::make_shared<const Callback>(callback);
}

// Only the GL name is stored and nothing is retained, so the caller must keep that texture alive
// for as long as the value may be applied.
void UniformValue::setTexture(GLuint textureId, GLuint unit) {
    becomes(Kind::Texture);
    _textureId = textureId;
    _textureUnit = unit;
}

void UniformValue::setTexture(Texture2D* texture, GLuint unit) {
    // This must come before becomes. If the same texture is set again and this value holds its
    // last reference, the count goes 1, 2, 1; releasing first would take it to 0 and destroy the
    // texture about to be stored.
    if (texture) texture->retain();
    becomes(Kind::Texture);
    _texture = texture;
    // With a null texture apply falls back to _textureId, so zero here makes it bind no texture
    // instead of an id set earlier.
    _textureId = 0;
    _textureUnit = unit;
}

// An empty or null array leaves the previous value and its kind untouched. Otherwise the count is
// cut to the uniform's size: 10 Vec3 given to a uniform of 4 elements store 4 * 3 = 12 floats and
// a _count of 4. The count is in elements, the stored array in floats.
void UniformValue::setArray(Kind kind, int components, ssize_t size, const float* values) {
    if (size <= 0 || !values) return;
    // GL sets no more elements than the uniform has.
    ssize_t count = std::min<ssize_t>(size, std::max<GLint>(_uniform.size, 1));
    becomes(kind);
    _array.assign(values, values + count * components);
    _count = static_cast<GLsizei>(count);
}

// The vector types are plain runs of floats.
static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float) &&
              sizeof(Vec4) == 4 * sizeof(float));

void UniformValue::setFloatv(ssize_t size, const float* pointer) { setArray(Kind::Floatv, 1, size, pointer); }

void UniformValue::setVec2v(ssize_t size, const Vec2* pointer) {
    setArray(Kind::Vec2v, 2, size, reinterpret_cast<const float*>(pointer));
}

void UniformValue::setVec3v(ssize_t size, const Vec3* pointer) {
    setArray(Kind::Vec3v, 3, size, reinterpret_cast<const float*>(pointer));
}

void UniformValue::setVec4v(ssize_t size, const Vec4* pointer) {
    setArray(Kind::Vec4v, 4, size, reinterpret_cast<const float*>(pointer));
}

// The switch picks the GL call from the kind last set, not from the type the shader declares, so a
// caller has to use the setter that matches the declaration. A value that was never set sends
// nothing, and the uniform keeps what the program already has.
void UniformValue::apply(GLProgram* program) const {
    GLint location = _uniform.location;
    const float* v = _values;
    switch (_kind) {
    case Kind::None: break;
    case Kind::Float: program->setUniformLocationWith1f(location, v[0]); break;
    case Kind::Int: program->setUniformLocationWith1i(location, _int); break;
    case Kind::Vec2: program->setUniformLocationWith2f(location, v[0], v[1]); break;
    case Kind::Vec3: program->setUniformLocationWith3f(location, v[0], v[1], v[2]); break;
    case Kind::Vec4: program->setUniformLocationWith4f(location, v[0], v[1], v[2], v[3]); break;
    case Kind::Mat4: program->setUniformLocationWithMatrix4fv(location, v, 1); break;
    case Kind::Floatv: program->setUniformLocationWith1fv(location, _array.data(), _count); break;
    case Kind::Vec2v: program->setUniformLocationWith2fv(location, _array.data(), _count); break;
    case Kind::Vec3v: program->setUniformLocationWith3fv(location, _array.data(), _count); break;
    case Kind::Vec4v: program->setUniformLocationWith4fv(location, _array.data(), _count); break;
    case Kind::Texture:
        // The texture object's name is asked for at each apply, so a texture that has been given a
        // new GL name since it was set is still found. The sampler itself receives the unit
        // number, not the texture's name.
        GL::bindTexture2DN(_textureUnit, _texture ? _texture->getName() : _textureId);
        program->setUniformLocationWith1i(location, static_cast<GLint>(_textureUnit));
        break;
    case Kind::Callback: {
        // The callback may replace this value, or the state's whole table:
        // it runs on copies and nothing of this is read after it.
        std::shared_ptr<const Callback> callback = _callback;
        // The callback gets the address of this local copy, so whatever it writes to the Uniform
        // is lost when it returns.
        Uniform uniform = _uniform;
        if (callback && *callback) (*callback)(program, &uniform);
        break;
    }
    }
}

// VertexAttribValue

VertexAttribValue::VertexAttribValue(const VertexAttrib& attrib) : _attrib(attrib) {}

// Replaces a callback set earlier. Nothing is sent to GL yet: the buffer that the offset refers to
// is the one bound when apply runs, not the one bound now.
void VertexAttribValue::setPointer(GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLvoid* pointer) {
    _useCallback = false;
    _callback.reset();
    _size = size;
    _type = type;
    _normalized = normalized;
    _stride = stride;
    _offset = reinterpret_cast<std::uintptr_t>(pointer);
    _enabled = true;
}

void VertexAttribValue::setCallback(const Callback& callback) {
    _useCallback = true;
    _callback = std::make_shared<const Callback>(callback);
    _enabled = true;
}

// The result decides whether applyAttributes sets this attribute's bit, so false must be returned
// whenever no pointer was set.
bool VertexAttribValue::apply() const {
    if (!_enabled) return false;
    if (_useCallback) {
        // As for uniform callbacks: copies, and nothing of this afterwards.
        std::shared_ptr<const Callback> callback = _callback;
        VertexAttrib attrib = _attrib;
        if (!callback || !*callback) return false;
        (*callback)(&attrib);
        // Returned whatever the callback did, so the callback is responsible for having set a
        // pointer for this attribute.
        return true;
    }
    // The pointer is an offset into the bound buffer, never an address: with
    // no buffer, or an offset past its end, the attribute stays off.
    GLint buffer = 0, bufferSize = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    if (buffer == 0) return false;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bufferSize);
    // An offset equal to the size is refused as well: in a buffer of 96 bytes the last byte is at
    // 95, and 96 is already outside.
    if (_offset >= static_cast<std::uintptr_t>(bufferSize)) return false;
    glVertexAttribPointer(_attrib.index, _size, _type, _normalized, _stride, reinterpret_cast<const void*>(_offset));
    return true;
}

// GLProgramState

GLProgramState::AutoBindingResolver::AutoBindingResolver() { resolvers().push_back(this); }

GLProgramState::AutoBindingResolver::~AutoBindingResolver() {
    auto& list = resolvers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The result of init needs no check, since it fails only for a null program and that was turned
// away above. The caller must retain the state to keep it beyond the current autorelease pool.
GLProgramState* GLProgramState::create(GLProgram* glprogram) {
    if (!glprogram) return nullptr;
    auto* state = new GLProgramState();
    state->init(glprogram);
    state->autorelease();
    return state;
}

// Everyone who asks for the same program gets the same object, so a uniform set on it changes the
// drawing of all its users. Use create or clone for values of one's own.
GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* glprogram) {
    if (!glprogram) return nullptr;
    return GLProgramStateCache::getInstance()->getGLProgramState(glprogram);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName) {
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(glProgramName));
}

GLProgramState* GLProgramState::getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                       const std::string& compileTimeDefines) {
    // No file name holds a NUL, so no two triples share a key.
    std::string key = vertexShader;
    // For "a.vert", "b.frag" and "X" the key is a.vert, NUL, b.frag, NUL, X. With plain joining,
    // "ab" with "c" and "a" with "bc" would become the same key.
    key.append(1, '\0').append(fragShader).append(1, '\0').append(compileTimeDefines);
    GLProgramCache* programs = GLProgramCache::getInstance();
    GLProgram* program = programs->getGLProgram(key);
    if (!program) {
        // A program that fails to build is not entered in the cache, so the next call with the
        // same names tries to build it again.
        program = GLProgram::createWithFilenames(vertexShader, fragShader, compileTimeDefines);
        if (!program) return nullptr;
        programs->addGLProgram(program, key);
    }
    return getOrCreateWithGLProgram(program);
}

bool GLProgramState::init(GLProgram* program) {
    setGLProgram(program);
    return _glprogram != nullptr;
}

GLProgramState::~GLProgramState() {
    // The node was given the address of this state's own _nodeBinding member, which is about to
    // vanish, so the registration must be withdrawn first.
    if (_nodeBinding) _nodeBinding->removeBackReference(&_nodeBinding);
    // Values first: a texture they hold may be the last thing keeping
    // anything else alive.
    _uniforms.clear();
    _attributes.clear();
    safeRelease(_glprogram);
}

// Copying the uniform table retains the textures in it, so either state can drop or replace its
// textures without affecting the other.
GLProgramState* GLProgramState::clone() const {
    // Brings the tables up to the current link first, so that the tables and the link count copied
    // below agree.
    refresh();
    auto* state = new GLProgramState();
    state->_glprogram = _glprogram;
    if (_glprogram) _glprogram->retain();
    state->_linkCount = _linkCount;
    state->_uniforms = _uniforms;
    state->_attributes = _attributes;
    // The unit numbers are copied with the textures that use them. A sampler set later on the
    // clone continues from the same next unit and does not collide with those already given out.
    state->_boundTextureUnits = _boundTextureUnits;
    state->_textureUnitIndex = _textureUnitIndex;
    state->_autoBindings = _autoBindings;
    // The bindings are copied as they stand: nothing is resolved again.
    if (_nodeBinding) {
        state->_nodeBinding = _nodeBinding;
        // The address registered is the clone's own member, so each state's pointer is tracked
        // separately.
        _nodeBinding->addBackReference(&state->_nodeBinding);
    }
    state->autorelease();
    return state;
}

// Setting the program already held changes nothing, not even the values. For another program the
// auto-bindings and the bound node stay recorded, but no auto-binding is resolved here.
void GLProgramState::setGLProgram(GLProgram* glprogram) {
    if (glprogram == _glprogram) return;
    if (glprogram) glprogram->retain();
    // The tables must be empty before rebuild, which carries values over by name; otherwise a
    // uniform of the new program would inherit the old program's value of the same name.
    _uniforms.clear();
    _attributes.clear();
    _boundTextureUnits.clear();
    _textureUnitIndex = 1;
    safeRelease(_glprogram);
    _glprogram = glprogram;
    rebuild();
}

// It is const so that getters and clone can call it, which is why the tables are mutable. When
// nothing was linked since, it costs one comparison.
void GLProgramState::refresh() const {
    if (_glprogram && _glprogram->getLinkCount() != _linkCount) rebuild();
}

// Builds new tables beside the old ones, because the old ones are searched for values to keep.
// Matching is by name, since a new link may give a uniform another location or an attribute
// another index.
void GLProgramState::rebuild() const {
    if (!_glprogram) return;
    _linkCount = _glprogram->getLinkCount();
    std::vector<UniformValue> uniforms;
    uniforms.reserve(_glprogram->getUniforms().size());
    for (const Uniform& uniform : _glprogram->getUniforms()) {
        auto kept = std::find_if(_uniforms.begin(), _uniforms.end(),
                                 [&](const UniformValue& v) { return v._uniform.name == uniform.name; });
        if (kept == _uniforms.end()) {
            uniforms.emplace_back(uniform);
            continue;
        }
        uniforms.push_back(*kept);
        UniformValue& value = uniforms.back();
        // The kept value takes over the new location and size. If an array went from 8 elements to
        // 3, _count drops from 8 to 3 while _array still holds all 8, so apply sends the first 3.
        value._uniform = uniform;
        // An array that shrank is applied for as many elements as it has now.
        value._count = std::min<GLsizei>(value._count, std::max<GLint>(uniform.size, 1));
    }
    std::vector<VertexAttribValue> attributes;
    attributes.reserve(_glprogram->getVertexAttribs().size());
    for (const VertexAttrib& attrib : _glprogram->getVertexAttribs()) {
        auto kept = std::find_if(_attributes.begin(), _attributes.end(),
                                 [&](const VertexAttribValue& v) { return v._attrib.name == attrib.name; });
        attributes.push_back(kept == _attributes.end() ? VertexAttribValue(attrib) : *kept);
        attributes.back()._attrib = attrib;
    }
    // After the swap the locals hold the old tables, which are destroyed on return and release
    // their textures. A kept texture was already retained by its copy, so it survives.
    _uniforms.swap(uniforms);
    _attributes.swap(attributes);
}

// The pointer is good only until the tables are next rebuilt or cleared. The setters use it at
// once and do not store it.
UniformValue* GLProgramState::uniformNamed(const std::string& name) {
    refresh();
    for (UniformValue& value : _uniforms)
        if (value._uniform.name == name) return &value;
    log("GLProgramState: the program has no uniform named \"%s\"", name.c_str());
    return nullptr;
}

// Locations are those of the current link, so a number remembered from before a relink may miss or
// find a different uniform; names do not have this problem.
UniformValue* GLProgramState::uniformAt(GLint location) {
    refresh();
    for (UniformValue& value : _uniforms)
        if (value._uniform.location == location) return &value;
    log("GLProgramState: the program has no uniform at location %d", location);
    return nullptr;
}

VertexAttribValue* GLProgramState::attribNamed(const std::string& name) {
    refresh();
    for (VertexAttribValue& value : _attributes)
        if (value._attrib.name == name) return &value;
    log("GLProgramState: the program has no attribute named \"%s\"", name.c_str());
    return nullptr;
}

// Serves both texture objects and GL names; the overload of UniformValue::setTexture is chosen by
// the argument's type. With no uniform or no unit left, the value held before stays.
template <typename Texture>
void GLProgramState::setTexture(UniformValue* value, Texture texture) {
    int unit = value ? textureUnitFor(value->_uniform.name) : -1;
    if (unit >= 0) value->setTexture(texture, static_cast<GLuint>(unit));
}

// Units are tied to names, so setting another texture on a sampler reuses its unit. With 16 units,
// samplers get 1 to 15, and a further one finds _textureUnitIndex at 16 and is refused. A reported
// maximum of zero or less means no limit is checked.
int GLProgramState::textureUnitFor(const std::string& uniformName) {
    auto found = _boundTextureUnits.find(uniformName);
    if (found != _boundTextureUnits.end()) return static_cast<int>(found->second);
    int units = GL::maxTextureUnits();
    if (units > 0 && _textureUnitIndex >= static_cast<GLuint>(units)) {
        log("GLProgramState: no texture unit is left for \"%s\"", uniformName.c_str());
        return -1;
    }
    _boundTextureUnits.emplace(uniformName, _textureUnitIndex);
    return static_cast<int>(_textureUnitIndex++);
}

// Applying.

void GLProgramState::apply(const Mat4& modelView) {
    // Callbacks may release this state.
    retain();
    // The program must be current before any uniform is sent. All three steps are also callable on
    // their own, which is why each of them refreshes the tables itself.
    applyGLProgram(modelView);
    applyAttributes();
    applyUniforms();
    release();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    refresh();
    if (!_glprogram) return;
    _glprogram->use();
    _glprogram->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags) {
    refresh();
    if (!_glprogram || !GL::contextId()) return;
    // Callbacks may release this state or change its program; what they
    // change is read again after each one.
    GLProgram* program = _glprogram;
    // Both references are needed: a callback may drop the last outside reference to the state, or
    // give the state another program and so release this one.
    retain();
    program->retain();
    uint32_t on = 0;
    // The size is read again on every pass and entries are reached by index, because a callback
    // that causes a rebuild would invalidate iterators. The loop ends as soon as the state has
    // another program.
    for (std::size_t i = 0; i < _attributes.size() && _glprogram == program; ++i) {
        GLuint index = _attributes[i]._attrib.index;
        // The index was read beforehand because the entry may be gone once apply returns.
        // Attributes 0 and 2 with data give 1 + 4 = 5. The limit of 32 guards the shift, which is
        // undefined beyond the width of the mask.
        if (_attributes[i].apply() && index < 32) on |= 1u << index;
    }
    if (applyAttribFlags) GL::enableVertexAttribs(on);
    program->release();
    // This may destroy the state, so no member may be touched after it.
    release();
}

void GLProgramState::applyUniforms() {
    refresh();
    if (!_glprogram) return;
    GLProgram* program = _glprogram;
    retain();
    program->retain();
    // Made current again, since this method can be called without applyGLProgram and an attribute
    // callback may have switched programs in between.
    program->use();
    // Values are read as the loop reaches them: a callback that sets a uniform further on in the
    // table affects this pass, while one set earlier in the table waits for the next.
    for (std::size_t i = 0; i < _uniforms.size() && _glprogram == program; ++i) _uniforms[i].apply(program);
    program->release();
    release();
}

// Attributes.

uint32_t GLProgramState::getVertexAttribsFlags() const {
    refresh();
    // The mask tells what has been configured, not what will be drawn with: an attribute with a
    // pointer is counted here even if applyAttributes later leaves it off for want of a bound
    // buffer.
    uint32_t flags = 0;
    for (const VertexAttribValue& value : _attributes)
        if (value._enabled && value._attrib.index < 32) flags |= 1u << value._attrib.index;
    return flags;
}

ssize_t GLProgramState::getVertexAttribCount() const {
    refresh();
    return static_cast<ssize_t>(_attributes.size());
}

void GLProgramState::setVertexAttribCallback(const std::string& name, const VertexAttribValue::Callback& callback) {
    if (VertexAttribValue* value = attribNamed(name)) value->setCallback(callback);
}

void GLProgramState::setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                            GLsizei stride, GLvoid* pointer) {
    if (VertexAttribValue* value = attribNamed(name)) value->setPointer(size, type, normalized, stride, pointer);
}

// Uniforms.

ssize_t GLProgramState::getUniformCount() const {
    refresh();
    return static_cast<ssize_t>(_uniforms.size());
}

// Like the other setters, this stores the value for the next applyUniforms and makes no GL uniform
// call. An unknown name is logged and changes nothing.
void GLProgramState::setUniformInt(const std::string& uniformName, int value) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setInt(value);
}

void GLProgramState::setUniformFloat(const std::string& uniformName, float value) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setFloat(value);
}

void GLProgramState::setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setFloatv(size, pointer);
}

void GLProgramState::setUniformVec2(const std::string& uniformName, const Vec2& value) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setVec2(value);
}

// The size counts vectors, not floats: 3 Vec2 are passed as 3 and stored as 6 floats.
void GLProgramState::setUniformVec2v(const std::string& uniformName, ssize_t size, const Vec2* pointer) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setVec2v(size, pointer);
}

void GLProgramState::setUniformVec3(const std::string& uniformName, const Vec3& value) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setVec3(value);
}

void GLProgramState::setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setVec3v(size, pointer);
}

void GLProgramState::setUniformVec4(const std::string& uniformName, const Vec4& value) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setVec4(value);
}

void GLProgramState::setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setVec4v(size, pointer);
}

void GLProgramState::setUniformMat4(const std::string& uniformName, const Mat4& value) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setMat4(value);
}

// The callback runs on every applyUniforms, so it suits values that change from draw to draw.
void GLProgramState::setUniformCallback(const std::string& uniformName, const UniformValue::Callback& callback) {
    if (UniformValue* v = uniformNamed(uniformName)) v->setCallback(callback);
}

void GLProgramState::setUniformTexture(const std::string& uniformName, Texture2D* texture) {
    setTexture(uniformNamed(uniformName), texture);
}

// The texture is not retained, unlike with the overload that takes a texture object.
void GLProgramState::setUniformTexture(const std::string& uniformName, GLuint textureId) {
    setTexture(uniformNamed(uniformName), textureId);
}

void GLProgramState::setUniformInt(GLint uniformLocation, int value) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setInt(value);
}

void GLProgramState::setUniformFloat(GLint uniformLocation, float value) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setFloat(value);
}

void GLProgramState::setUniformFloatv(GLint uniformLocation, ssize_t size, const float* pointer) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setFloatv(size, pointer);
}

void GLProgramState::setUniformVec2(GLint uniformLocation, const Vec2& value) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setVec2(value);
}

void GLProgramState::setUniformVec2v(GLint uniformLocation, ssize_t size, const Vec2* pointer) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setVec2v(size, pointer);
}

void GLProgramState::setUniformVec3(GLint uniformLocation, const Vec3& value) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setVec3(value);
}

void GLProgramState::setUniformVec3v(GLint uniformLocation, ssize_t size, const Vec3* pointer) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setVec3v(size, pointer);
}

void GLProgramState::setUniformVec4(GLint uniformLocation, const Vec4& value) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setVec4(value);
}

void GLProgramState::setUniformVec4v(GLint uniformLocation, ssize_t size, const Vec4* pointer) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setVec4v(size, pointer);
}

void GLProgramState::setUniformMat4(GLint uniformLocation, const Mat4& value) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setMat4(value);
}

void GLProgramState::setUniformCallback(GLint uniformLocation, const UniformValue::Callback& callback) {
    if (UniformValue* v = uniformAt(uniformLocation)) v->setCallback(callback);
}

void GLProgramState::setUniformTexture(GLint uniformLocation, Texture2D* texture) {
    setTexture(uniformAt(uniformLocation), texture);
}

void GLProgramState::setUniformTexture(GLint uniformLocation, GLuint textureId) {
    setTexture(uniformAt(uniformLocation), textureId);
}

// Node binding and auto-binding.

void GLProgramState::setNodeBinding(Node* node) {
    // Binding the node that is already bound returns here, so its auto-bindings are not resolved
    // again.
    if (node == _nodeBinding) return;
    // The old registration must go while _nodeBinding still points to the old node; after the
    // assignment there would be no way to reach it.
    if (_nodeBinding) _nodeBinding->removeBackReference(&_nodeBinding);
    _nodeBinding = node;
    if (_nodeBinding) _nodeBinding->addBackReference(&_nodeBinding);
    // Resolvers may change the bindings: they work from a copy.
    auto bindings = _autoBindings;
    // The map has no fixed order, so no auto-binding may depend on another having been resolved
    // first. This also runs when the node was set to null, so resolvers must be ready for a null
    // node.
    for (const auto& [uniformName, autoBinding] : bindings) applyAutoBinding(uniformName, autoBinding);
}

void GLProgramState::applyAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    // A copy, so that a resolver made during the loop does not invalidate it; the new one is asked
    // from the next call on. The first resolver to return true ends the search.
    auto list = resolvers();
    for (AutoBindingResolver* resolver : list)
        if (resolver->resolveAutoBinding(this, _nodeBinding, uniformName, autoBinding)) return;
    log("GLProgramState: nothing binds \"%s\" to \"%s\"", uniformName.c_str(), autoBinding.c_str());
}

// The pair is recorded before it is tried, so one that no resolver accepts now gets another chance
// when a different node is bound. A second call for the same uniform replaces the first.
void GLProgramState::setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding) {
    _autoBindings[uniformName] = autoBinding;
    applyAutoBinding(uniformName, autoBinding);
}

// GLProgramStateCache

GLProgramStateCache* GLProgramStateCache::getInstance() {
    if (!s_stateCache) s_stateCache = new GLProgramStateCache();
    return s_stateCache;
}

// States that others have retained outlive the cache. A later getInstance starts with a new, empty
// one.
void GLProgramStateCache::destroyInstance() {
    delete s_stateCache;
    s_stateCache = nullptr;
}

GLProgramStateCache::~GLProgramStateCache() { removeAllGLProgramState(); }

// A new state has a count of 1, the cache's own, which is what removeUnusedGLProgramState looks
// for. The program is held twice, once by the state and once as the key.
GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program) {
    if (!program) return nullptr;
    auto found = _states.find(program);
    if (found != _states.end()) return found->second;
    // Held by the cache alone, not by the frame's pool as well. The key is
    // held too: a state's program may change, and a freed key's address may
    // come back as another program's.
    auto* state = new GLProgramState();
    state->init(program);
    program->retain();
    _states.emplace(program, state);
    return state;
}

void GLProgramStateCache::removeUnusedGLProgramState() {
    for (auto it = _states.begin(); it != _states.end();) {
        if (it->second->getReferenceCount() == 1) {
            // The two pointers are copied out because erase destroys the entry, and erase also
            // supplies the iterator to go on with.
            auto [program, state] = *it;
            it = _states.erase(it);
            state->release();
            program->release();
        } else {
            ++it;
        }
    }
}

void GLProgramStateCache::removeAllGLProgramState() {
    // The entries are moved out first, so that anything a destructor does to the cache during the
    // releases meets an empty map and not one being walked. The clear is there because a
    // moved-from map is not guaranteed to be empty.
    auto states = std::move(_states);
    _states.clear();
    for (auto& [program, state] : states) {
        state->release();
        program->release();
    }
}

} // namespace cocos2d

#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "math/Geometry.h"
#include "renderer/GLProgram.h"

namespace cocos2d {

class Node;
class Texture2D;

// The value a program state gives one uniform of its program.
class UniformValue {
public:
    using Callback = std::function<void(GLProgram*, Uniform*)>;

    explicit UniformValue(const Uniform& uniform);
    UniformValue(const UniformValue& other);
    UniformValue& operator=(const UniformValue& other);
    ~UniformValue();

    void setFloat(float value);
    void setInt(int value);
    void setVec2(const Vec2& value);
    void setVec3(const Vec3& value);
    void setVec4(const Vec4& value);
    void setMat4(const Mat4& value);
    // Arrays are copied, at most as many elements as the uniform has.
    void setFloatv(ssize_t size, const float* pointer);
    void setVec2v(ssize_t size, const Vec2* pointer);
    void setVec3v(ssize_t size, const Vec3* pointer);
    void setVec4v(ssize_t size, const Vec4* pointer);
    // Called with the program and the uniform when the value is applied; an
    // empty callback applies nothing.
    void setCallback(const Callback& callback);
    // The sampler reads texture unit `unit`, to which apply binds the texture
    // (by its GL name, or the texture object's, which is retained).
    void setTexture(GLuint textureId, GLuint unit);
    void setTexture(Texture2D* texture, GLuint unit);

    const Uniform& getUniform() const { return _uniform; }
    bool hasValue() const { return _kind != Kind::None; }

    // Sets the uniform on `program`, the current GL program.
    void apply(GLProgram* program) const;

private:
    friend class GLProgramState;
    enum class Kind { None, Float, Int, Vec2, Vec3, Vec4, Mat4, Floatv, Vec2v, Vec3v, Vec4v, Callback, Texture };

    // Each setter replaces whatever kind of value was held.
    void becomes(Kind kind);
    void setArray(Kind kind, int components, ssize_t size, const float* values);
    void dropTexture();

    Uniform _uniform;
    Kind _kind = Kind::None;
    int _int = 0;
    float _values[16] = {};
    std::vector<float> _array;
    GLsizei _count = 0;
    // Shared, so that a callback that replaces itself runs to its end.
    std::shared_ptr<const Callback> _callback;
    GLuint _textureUnit = 0;
    GLuint _textureId = 0;
    Texture2D* _texture = nullptr;
};

// The data a program state feeds one vertex attribute of its program.
class VertexAttribValue {
public:
    using Callback = std::function<void(VertexAttrib*)>;

    explicit VertexAttribValue(const VertexAttrib& attrib);

    // `pointer` is a byte offset into the vertex buffer bound when the
    // value is applied; with none bound the attribute stays off.
    void setPointer(GLint size, GLenum type, GLboolean normalized, GLsizei stride, GLvoid* pointer);
    // Called with the attribute when the value is applied, to set its
    // pointer itself.
    void setCallback(const Callback& callback);

    const VertexAttrib& getVertexAttrib() const { return _attrib; }
    bool isEnabled() const { return _enabled; }

    // Sets the attribute's pointer, or runs the callback; false when the
    // attribute must stay off.
    bool apply() const;

private:
    friend class GLProgramState;

    VertexAttrib _attrib;
    bool _enabled = false;
    bool _useCallback = false;
    std::shared_ptr<const Callback> _callback;
    GLint _size = 0;
    GLenum _type = 0;
    GLboolean _normalized = 0;
    GLsizei _stride = 0;
    std::uintptr_t _offset = 0;
};

// A program with the values of its uniforms and attributes, applied together
// before a draw. Values go to the program's active uniforms and attributes,
// found by name or location; others are refused with a log line. When the
// program links again the values are kept for the uniforms and attributes
// of the same names.
class GLProgramState : public Ref {
public:
    // Resolves auto-bindings (a uniform name with the name of a value the
    // engine supplies, such as a matrix of the bound node). Resolvers are
    // asked in the order they were made; each is registered while it lives.
    class AutoBindingResolver {
    public:
        AutoBindingResolver();
        virtual ~AutoBindingResolver();
        AutoBindingResolver(const AutoBindingResolver&) = delete;
        AutoBindingResolver& operator=(const AutoBindingResolver&) = delete;
        // True when it set a value (or callback) for the uniform on `state`.
        virtual bool resolveAutoBinding(GLProgramState* state, Node* node, const std::string& uniformName,
                                        const std::string& autoBinding) = 0;
    };

    // A new state for the program, autoreleased; null for a null program.
    static GLProgramState* create(GLProgram* glprogram);
    // The one state the state cache keeps for the program (not autoreleased:
    // the cache holds it); null for a null program.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* glprogram);
    // The same for the program cache's program of that key; null when the
    // key holds none.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);
    // The same for a program made from two shader files and the defines,
    // kept in the program cache under the three names; null when it does not
    // compile or link.
    static GLProgramState* getOrCreateWithShaders(const std::string& vertexShader, const std::string& fragShader,
                                                  const std::string& compileTimeDefines);

    ~GLProgramState() override;

    // A new state with the same program, values, texture units, auto-bindings
    // and node binding, autoreleased.
    GLProgramState* clone() const;

    // applyGLProgram, applyAttributes and applyUniforms.
    void apply(const Mat4& modelView);
    // Makes the program current and sets its built-in uniforms.
    void applyGLProgram(const Mat4& modelView);
    // Sets the attributes' pointers and runs their callbacks; with
    // `applyAttribFlags` also switches on exactly the attribute arrays that
    // have data (GL::enableVertexAttribs).
    void applyAttributes(bool applyAttribFlags = true);
    // Sets the uniforms' values and runs their callbacks.
    void applyUniforms();

    // Starts afresh with the program's uniforms and attributes; the values
    // and texture units held are dropped.
    void setGLProgram(GLProgram* glprogram);
    GLProgram* getGLProgram() const { return _glprogram; }

    // The attributes that have a pointer or callback, one bit per index.
    uint32_t getVertexAttribsFlags() const;
    // The program's active attributes.
    ssize_t getVertexAttribCount() const;
    void setVertexAttribCallback(const std::string& name, const VertexAttribValue::Callback& callback);
    // `pointer` is a byte offset into the vertex buffer that is bound when
    // the attributes are applied; with none bound the attribute stays off.
    void setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                GLvoid* pointer);

    // The program's active uniforms, built-in ones apart.
    ssize_t getUniformCount() const;
    void setUniformInt(const std::string& uniformName, int value);
    void setUniformFloat(const std::string& uniformName, float value);
    void setUniformFloatv(const std::string& uniformName, ssize_t size, const float* pointer);
    void setUniformVec2(const std::string& uniformName, const Vec2& value);
    void setUniformVec2v(const std::string& uniformName, ssize_t size, const Vec2* pointer);
    void setUniformVec3(const std::string& uniformName, const Vec3& value);
    void setUniformVec3v(const std::string& uniformName, ssize_t size, const Vec3* pointer);
    void setUniformVec4(const std::string& uniformName, const Vec4& value);
    void setUniformVec4v(const std::string& uniformName, ssize_t size, const Vec4* pointer);
    void setUniformMat4(const std::string& uniformName, const Mat4& value);
    void setUniformCallback(const std::string& uniformName, const UniformValue::Callback& callback);
    // The texture goes to a texture unit of the uniform's own, from 1 up
    // (unit 0 is the node's texture), kept while the state lives.
    void setUniformTexture(const std::string& uniformName, Texture2D* texture);
    void setUniformTexture(const std::string& uniformName, GLuint textureId);

    void setUniformInt(GLint uniformLocation, int value);
    void setUniformFloat(GLint uniformLocation, float value);
    void setUniformFloatv(GLint uniformLocation, ssize_t size, const float* pointer);
    void setUniformVec2(GLint uniformLocation, const Vec2& value);
    void setUniformVec2v(GLint uniformLocation, ssize_t size, const Vec2* pointer);
    void setUniformVec3(GLint uniformLocation, const Vec3& value);
    void setUniformVec3v(GLint uniformLocation, ssize_t size, const Vec3* pointer);
    void setUniformVec4(GLint uniformLocation, const Vec4& value);
    void setUniformVec4v(GLint uniformLocation, ssize_t size, const Vec4* pointer);
    void setUniformMat4(GLint uniformLocation, const Mat4& value);
    void setUniformCallback(GLint uniformLocation, const UniformValue::Callback& callback);
    void setUniformTexture(GLint uniformLocation, Texture2D* texture);
    void setUniformTexture(GLint uniformLocation, GLuint textureId);

    // The node whose values auto-bindings use; not retained, and forgotten
    // when the node goes. Setting it resolves the auto-bindings again.
    Node* getNodeBinding() const { return _nodeBinding; }
    void setNodeBinding(Node* node);
    // Asks the resolvers to bind the uniform to the named value.
    void applyAutoBinding(const std::string& uniformName, const std::string& autoBinding);
    // Keeps the auto-binding (resolved again when the node binding changes)
    // and applies it.
    void setParameterAutoBinding(const std::string& uniformName, const std::string& autoBinding);

protected:
    GLProgramState() = default;
    bool init(GLProgram* program);

private:
    friend class GLProgramStateCache;

    // Rebuilds the tables when the program linked since they were made.
    void refresh() const;
    // The tables from the program, keeping the values of the names that
    // remain.
    void rebuild() const;
    UniformValue* uniformNamed(const std::string& name);
    UniformValue* uniformAt(GLint location);
    VertexAttribValue* attribNamed(const std::string& name);
    // The texture unit of a sampler uniform, given on first use; -1 when
    // none is left.
    int textureUnitFor(const std::string& uniformName);
    template <typename Texture>
    void setTexture(UniformValue* value, Texture texture);

    GLProgram* _glprogram = nullptr;
    // The tables follow the program's links.
    mutable unsigned int _linkCount = 0;
    mutable std::vector<UniformValue> _uniforms;
    mutable std::vector<VertexAttribValue> _attributes;
    std::unordered_map<std::string, GLuint> _boundTextureUnits;
    GLuint _textureUnitIndex = 1;
    std::unordered_map<std::string, std::string> _autoBindings;
    Node* _nodeBinding = nullptr;
};

// One program state per program, for getOrCreateWithGLProgram; the cache
// holds both.
class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    static void destroyInstance();
    ~GLProgramStateCache();

    GLProgramState* getGLProgramState(GLProgram* program);
    // Drops the states nothing but the cache holds.
    void removeUnusedGLProgramState();
    void removeAllGLProgramState();

private:
    GLProgramStateCache() = default;

    std::unordered_map<GLProgram*, GLProgramState*> _states;
};

} // namespace cocos2d

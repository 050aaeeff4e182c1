#pragma once

#include <string>
#include <unordered_set>

#include "base/Ref.h"
#include "base/Types.h"

namespace cocos2d {

class Pass;
class Properties;
class Texture2D;

// The GL state that a material, technique or pass sets before drawing. A
// pass draws with its own state over its technique's over its material's:
// each state names its parent, and the topmost state is bound first.
class RenderState : public Ref {
public:
    // The fixed-function settings a state sets when it is bound.
    class StateBlock : public Ref {
    public:
        // What a state block of nobody's sets: blending off, depth test off,
        // depth writes on, no face culled. Null until initialize.
        static StateBlock* getDefault() { return s_defaultState; }

        void setBlend(bool enabled) { _blend = enabled; }
        void setBlendFunc(const BlendFunc& func) { _blendFunc = func; }
        void setDepthTest(bool enabled) { _depthTest = enabled; }
        void setDepthWrite(bool enabled) { _depthWrite = enabled; }
        void setCullFace(bool enabled) { _cullFace = enabled; }
        bool getBlend() const { return _blend; }
        const BlendFunc& getBlendFunc() const { return _blendFunc; }
        bool getDepthTest() const { return _depthTest; }
        bool getDepthWrite() const { return _depthWrite; }
        bool getCullFace() const { return _cullFace; }

        // Reads "blend", "blendSrc", "blendDst" (GL_ONE, GL_SRC_ALPHA, ...),
        // "depthTest", "depthWrite" and "cullFace" from a renderState
        // namespace; other names are logged and skipped.
        void setProperties(Properties* renderState);

        // Sets GL to these settings (nothing without a GL context).
        void bind() const;
        // Folded into a pass's hash.
        unsigned int getHash() const;

    private:
        friend class RenderState;
        bool _blend = false;
        BlendFunc _blendFunc = BlendFunc::DISABLE;
        bool _depthTest = false;
        bool _depthWrite = true;
        bool _cullFace = false;
        static StateBlock* s_defaultState;
    };

    // Makes and drops the default state block that passes return to when
    // they unbind (an unbind makes it when it is missing).
    static void initialize();
    static void finalize();

    ~RenderState() override;

    // The texture drawn to unit 0, retained; null for none.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }

    // The state this one draws over; not retained, forgotten when it goes.
    // A parent that is this state or draws over it is refused.
    void setParent(RenderState* parent);
    RenderState* getParent() const { return _parent; }
    // Up the parents from this state: the last one before `below` (the root
    // when `below` is not among them).
    RenderState* getTopmost(RenderState* below);

    // This state's own name ("" unless a derived class gives one).
    std::string getName() const { return _name; }

    // The settings this state sets; made on first use.
    StateBlock* getStateBlock();

    // Binds the states from the topmost one down to this one, each texture
    // and state block over the last, for drawing `pass` (nothing for a null
    // pass).
    void bind(Pass* pass);

protected:
    RenderState() = default;
    // Copies texture and state block settings into `target`.
    void cloneInto(RenderState* target) const;

    std::string _name;
    Texture2D* _texture = nullptr;
    StateBlock* _state = nullptr;

private:
    void bindOwn() const;

    RenderState* _parent = nullptr;
    // The states whose parent this is, told when it goes. A set: a material
    // of many passes lets go of each in turn, which a list would search.
    std::unordered_set<RenderState*> _children;
};

} // namespace cocos2d

#pragma once

#include <string>

#include "base/Vector.h"
#include "renderer/RenderState.h"

namespace cocos2d {

class GLProgramState;
class Material;
class Pass;

// One way of drawing a material, made of passes drawn in order.
class Technique : public RenderState {
public:
    // A technique without passes drawing over `parent` (may be null),
    // autoreleased.
    static Technique* create(Material* parent);
    // The same with one pass drawing with `state`; null for a null state.
    static Technique* createWithGLProgramState(Material* parent, GLProgramState* state);

    // Retains the pass and makes this technique its parent; null is ignored.
    void addPass(Pass* pass);
    ssize_t getPassCount() const { return _passes.size(); }
    // Null for an index outside the passes.
    Pass* getPassByIndex(ssize_t index) const;
    const Vector<Pass*>& getPasses() const { return _passes; }

    std::string getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // A new technique with the same name, texture, settings and clones of
    // the passes, drawing over the same parent; autoreleased.
    Technique* clone() const;

private:
    Technique() = default;

    std::string _name;
    Vector<Pass*> _passes;
};

} // namespace cocos2d

/*
 * Builds autoreleased techniques and copies them pass by pass; both paths go through create and
 * addPass, so a stored pass gets its technique as parent.
 */
#include "renderer/Technique.h"

#include "renderer/Material.h"
#include "renderer/Pass.h"

namespace cocos2d {

Technique* Technique::create(Material* parent) {
    auto* technique = new Technique();
    technique->setParent(parent);
    technique->autorelease();
    return technique;
}

Technique* Technique::createWithGLProgramState(Material* parent, GLProgramState* state) {
    // The pass is made first, so a refused state returns null before a technique exists; addPass
    // then replaces the null parent given here.
    Pass* pass = Pass::createWithGLProgramState(nullptr, state);
    if (!pass) return nullptr;
    Technique* technique = create(parent);
    technique->addPass(pass);
    return technique;
}

void Technique::addPass(Pass* pass) {
    if (!pass) return;
    _passes.pushBack(pass);
    pass->setParent(this);
}

Pass* Technique::getPassByIndex(ssize_t index) const {
    return index >= 0 && index < _passes.size() ? _passes.at(index) : nullptr;
}

Technique* Technique::clone() const {
    Technique* copy = create(nullptr);
    copy->setParent(getParent());
    copy->_name = _name;
    cloneInto(copy);
    for (Pass* pass : _passes) copy->addPass(pass->clone());
    return copy;
}

} // namespace cocos2d

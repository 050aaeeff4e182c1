#pragma once

#include <jsapi.h>

#include <memory>
#include <string>

#include "2d/Component.h"

namespace cocos2d {

// The host's own component, whose behaviour is a script file. Made, it runs
// the file; the value the file ends with is a class (a constructor, as
// `extend` makes one), and the component's script object is a new object
// with that class's "prototype". The script object is the component's JS
// object, what scripts get for it, and the one that receives its "onEnter",
// "onExit" and "update" calls. A file that does not run, or that ends with no
// object, leaves the component without script object: it does nothing.
class ComponentJS : public Component {
public:
    // Null when no memory is left.
    static ComponentJS* create(const std::string& scriptFileName);

    explicit ComponentJS(const std::string& scriptFileName);
    ~ComponentJS() override;

    const std::string& getScriptFileName() const { return _scriptFileName; }
    // Null when the script did not load, or its runtime has gone since.
    JSObject* getScriptObject() const;

    // Each calls the script object's method of that name, if it has one, and
    // not the base's hook: the script object hears of it once.
    void update(float delta) override;
    void onEnter() override;
    void onExit() override;

private:
    class ScriptObject;
    void load();
    void callScript(const char* name, const JS::Value& argument);

    std::string _scriptFileName;
    std::unique_ptr<ScriptObject> _scriptObject;
};

} // namespace cocos2d

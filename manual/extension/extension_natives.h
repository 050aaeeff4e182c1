#pragma once

#include <jsapi.h>

#include <optional>

#include "base/Ref.h"
#include "binder/errors.h"
#include "extension/Extension.h"
#include "host/script_holder.h"

// Publishes the hand-written extension natives: the scroll and table views'
// delegates and data source, cc.TableView.create and _init, the controls'
// event targets, and retain and release of the assets manager and manifest.
void js_cocos2dx_extension_manual_registerAll(JSContext* cx, JS::HandleObject global);

// The source file the hand-written extension natives' log lines name.
inline constexpr char kExtensionManualSource[] = "..\\manual\\extension\\jsb_cocos2dx_extension_manual";

// Hand-written natives fail with the bare texts, logged under their own name.
constexpr jsb::Site extensionSite(const char* native) { return {native, "", kExtensionManualSource}; }

// The script object an adapter calls. One paired strongly with an engine
// object lives as long as that pairing and is reached through it (no root,
// no bare JSObject*), that pairing and no other: once the engine object goes,
// a new one made at its address is not it. Any other object is rooted here.
// Cleared when the runtime goes.
class ScriptDelegateObject {
public:
    void set(JSContext* cx, JS::HandleObject object);
    // The object, or null when it is gone (its pairing ended, the runtime
    // restarted).
    JSObject* get() const;
    bool isRooted() const { return _root.has_value(); }
    void reset();

private:
    std::optional<JS::PersistentRootedObject> _root;
    // The engine object of a strong pairing, and that pairing's serial.
    void* _pairedNative = nullptr;
    uint64_t _pairing = 0;
};

// An engine adapter interface answered by one script object, which the
// adapter drops when the runtime goes.
template <class Interface>
class ScriptAdapter : public cocos2d::Ref, public Interface, public ScriptHolder {
public:
    void setJSDelegate(JSContext* cx, JS::HandleObject object) { _delegate.set(cx, object); }
    const ScriptDelegateObject& jsDelegate() const { return _delegate; }

protected:
    ScriptDelegateObject _delegate;

private:
    void disarm() override { _delegate.reset(); }
};

// Tells the script object of a scroll view's (or table view's) moves and
// zooms: calls its "scrollViewDidScroll" and "scrollViewDidZoom" where it has
// them.
template <class Interface>
class ScrollAdapter : public ScriptAdapter<Interface> {
public:
    void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;
};

// A scroll view's delegate. The view's user object holds it.
class JSB_ScrollViewDelegate : public ScrollAdapter<cocos2d::extension::ScrollViewDelegate> {};

// Tells a script object of a table view's scrolling and of its cells'
// touches and recycling. The table's user-object dictionary holds it under
// "TableViewDelegate".
class JSB_TableViewDelegate : public ScrollAdapter<cocos2d::extension::TableViewDelegate> {
public:
    void tableCellTouched(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellHighlight(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellUnhighlight(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
};

// Answers a table view's questions with a script object's
// "numberOfCellsInTableView", "tableCellSizeForIndex" (else
// "cellSizeForTable") and "tableCellAtIndex". The table's user-object
// dictionary holds it under "TableViewDataSource".
class JSB_TableViewDataSource : public ScriptAdapter<cocos2d::extension::TableViewDataSource> {
public:
    const ScriptDelegateObject& jsDataSource() const { return jsDelegate(); }

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

private:
    // Calls `method` with (table object, idx), or with the table object alone
    // for a negative idx, when the data source has it. Whether it was called
    // (and, with an index, succeeded).
    bool callJSDataSource(JSContext* cx, cocos2d::extension::TableView* table, ssize_t idx, const char* method,
                          JS::MutableHandleValue result);
};

// The builder module's classes: the animation manager of a loaded document
// and the document reader.
#include "jsb_cocos2dx_builder_auto.h"

#include <new>

#include "class_tables.h"

using namespace cocosbuilder;

namespace {

struct AnimationManagerTable : jsb::Table<CCBAnimationManager, jsb::builder::prefix<"CCBAnimationManager">> {
    JSB_METHOD_ROWS(
        JSB_METHODS(moveAnimationsFromNode, setAutoPlaySequenceId, getDocumentCallbackNames, actionForSoundChannel,
                    setBaseValue, getDocumentOutletNodes, getLastCompletedSequenceName, setRootNode,
                    runAnimationsForSequenceNamedTweenDuration, addDocumentOutletName, getRootContainerSize,
                    setDocumentControllerName, setObject, getContainerSize, actionForCallbackChannel,
                    getDocumentOutletNames, addDocumentCallbackControlEvents, init, getKeyframeCallbacks,
                    getDocumentCallbackControlEvents, setRootContainerSize, runAnimationsForSequenceIdTweenDuration,
                    getRunningSequenceName, getAutoPlaySequenceId, addDocumentCallbackName, getRootNode,
                    addDocumentOutletNode, setDelegate, getSequenceDuration, addDocumentCallbackNode,
                    runAnimationsForSequenceNamed, getSequenceId, setCallFunc, getDocumentCallbackNodes, setSequences,
                    debug, getDocumentControllerName));
};

// `new cc._Reader(...)` by count: none, the default reader; one, a copy of
// the reader given (null: a default reader); two to four, the reader over a
// node-loader library, member-variable assigner, selector resolver and
// node-loader listener, the ones left out null. Both one-argument engine
// forms take an engine object, and scripts have no node-loader library to
// give, so the one argument is a reader.
template <jsb::Name N>
bool readerConstructor(JSContext* cx, unsigned argc, JS::Value* vp) {
    if (argc != 1)
        return jsb::overloadedConstructor<
            N, CCBReader, jsb::TypeList<>, jsb::TypeList<NodeLoaderLibrary*, CCBMemberVariableAssigner*>,
            jsb::TypeList<NodeLoaderLibrary*, CCBMemberVariableAssigner*, CCBSelectorResolver*>,
            jsb::TypeList<NodeLoaderLibrary*, CCBMemberVariableAssigner*, CCBSelectorResolver*, NodeLoaderListener*>>(
            cx, argc, vp);
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    jsb::Call call{cx, args.thisv()};
    CCBReader* source = nullptr;
    switch (jsb::Arg<CCBReader*>::from(call, args[0], source)) {
        case jsb::Conv::InvalidObject: return jsb::invalidNative(cx, jsb::bareSiteOf<N>);
        case jsb::Conv::Failed: return jsb::wrongCount(cx, jsb::siteOf<N>);
        case jsb::Conv::Ok: break;
    }
    CCBReader* reader = source ? new (std::nothrow) CCBReader(*source) : new (std::nothrow) CCBReader();
    if (!reader) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    reader->autorelease();
    return jsb::finishConstruction(cx, args, reader, typeid(CCBReader), nullptr, N.text);
}

struct ReaderTable : jsb::Table<CCBReader, jsb::builder::prefix<"CCBReader">> {
    static constexpr JSNative constructorNative = &readerConstructor<nameOf<"constructor">>;
    JSB_METHOD_ROWS(
        JSB_METHODS(getAnimationManager, setAnimationManager, addOwnerOutletName, getOwnerCallbackNames,
                    addDocumentCallbackControlEvents, setCCBRootPath, addOwnerOutletNode, getOwnerCallbackNodes,
                    readSoundKeyframesForSeq, getCCBRootPath, getOwnerCallbackControlEvents, getOwnerOutletNodes,
                    readUTF8, addOwnerCallbackControlEvents, getOwnerOutletNames, readCallbackKeyframesForSeq,
                    getAnimationManagersForNodes, getNodesWithAnimationManagers));
    JSB_STATIC_ROWS(JSB_STATIC(setResolutionScale));
};

}  // namespace

const jsb::ClassTables js_cocos2dx_builder_CCBAnimationManager_tables = jsb::tablesOf<AnimationManagerTable>();
const jsb::ClassTables js_cocos2dx_builder_CCBReader_tables = jsb::tablesOf<ReaderTable>();

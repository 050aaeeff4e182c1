// The builder module's classes: the animation manager of a loaded document
// and the document reader.
#include "jsb_cocos2dx_builder_auto.h"

#include <new>

using namespace cocosbuilder;

namespace {

struct AnimationManagerTable : jsb::Table<CCBAnimationManager, jsb::builder::prefix<"CCBAnimationManager">> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(moveAnimationsFromNode),
        JSB_METHOD(setAutoPlaySequenceId),
        JSB_METHOD(getDocumentCallbackNames),
        JSB_METHOD(actionForSoundChannel),
        JSB_METHOD(setBaseValue),
        JSB_METHOD(getDocumentOutletNodes),
        JSB_METHOD(getLastCompletedSequenceName),
        JSB_METHOD(setRootNode),
        JSB_METHOD(runAnimationsForSequenceNamedTweenDuration),
        JSB_METHOD(addDocumentOutletName),
        JSB_METHOD(getRootContainerSize),
        JSB_METHOD(setDocumentControllerName),
        JSB_METHOD(setObject),
        JSB_METHOD(getContainerSize),
        JSB_METHOD(actionForCallbackChannel),
        JSB_METHOD(getDocumentOutletNames),
        JSB_METHOD(addDocumentCallbackControlEvents),
        JSB_METHOD(init),
        JSB_METHOD(getKeyframeCallbacks),
        JSB_METHOD(getDocumentCallbackControlEvents),
        JSB_METHOD(setRootContainerSize),
        JSB_METHOD(runAnimationsForSequenceIdTweenDuration),
        JSB_METHOD(getRunningSequenceName),
        JSB_METHOD(getAutoPlaySequenceId),
        JSB_METHOD(addDocumentCallbackName),
        JSB_METHOD(getRootNode),
        JSB_METHOD(addDocumentOutletNode),
        JSB_METHOD(setDelegate),
        JSB_METHOD(getSequenceDuration),
        JSB_METHOD(addDocumentCallbackNode),
        JSB_METHOD(runAnimationsForSequenceNamed),
        JSB_METHOD(getSequenceId),
        JSB_METHOD(setCallFunc),
        JSB_METHOD(getDocumentCallbackNodes),
        JSB_METHOD(setSequences),
        JSB_METHOD(debug),
        JSB_METHOD(getDocumentControllerName),
        JS_FS_END};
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
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(getAnimationManager),
        JSB_METHOD(setAnimationManager),
        JSB_METHOD(addOwnerOutletName),
        JSB_METHOD(getOwnerCallbackNames),
        JSB_METHOD(addDocumentCallbackControlEvents),
        JSB_METHOD(setCCBRootPath),
        JSB_METHOD(addOwnerOutletNode),
        JSB_METHOD(getOwnerCallbackNodes),
        JSB_METHOD(readSoundKeyframesForSeq),
        JSB_METHOD(getCCBRootPath),
        JSB_METHOD(getOwnerCallbackControlEvents),
        JSB_METHOD(getOwnerOutletNodes),
        JSB_METHOD(readUTF8),
        JSB_METHOD(addOwnerCallbackControlEvents),
        JSB_METHOD(getOwnerOutletNames),
        JSB_METHOD(readCallbackKeyframesForSeq),
        JSB_METHOD(getAnimationManagersForNodes),
        JSB_METHOD(getNodesWithAnimationManagers),
        JS_FS_END};
    static constexpr JSFunctionSpec statics[] = {JSB_STATIC(setResolutionScale), JS_FS_END};
};

}  // namespace

const jsb::ClassTables js_cocos2dx_builder_CCBAnimationManager_tables = jsb::tablesOf<AnimationManagerTable>();
const jsb::ClassTables js_cocos2dx_builder_CCBReader_tables = jsb::tablesOf<ReaderTable>();

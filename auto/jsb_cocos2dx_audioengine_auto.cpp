#include "jsb_cocos2dx_audioengine_auto.h"

#include "cocos2d_specifics.h"
#include "jsb_errors.h"

using cocos2d::experimental::AudioEngine;
using cocos2d::experimental::AudioProfile;

namespace {

// The source file this module's log lines name.
constexpr char kSourceFile[] = "jsb_cocos2dx_audioengine_auto";

// --- jsb.AudioEngine ---

// play2d's defaults for what a script leaves out: no loop, full volume, the
// default profile.
int play2d(const std::string& path, std::optional<bool> loop, std::optional<float> volume,
           std::optional<const AudioProfile*> profile) {
    return AudioEngine::play2d(path, loop.value_or(false), volume.value_or(1.0f), profile.value_or(nullptr));
}

struct AudioEngineTable : jsb::Table<AudioEngine, jsb::Name{"js_cocos2dx_audioengine_AudioEngine", kSourceFile}> {
    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(lazyInit),
        JSB_STATIC(setCurrentTime),
        JSB_STATIC(getVolume),
        JSB_STATIC(uncache),
        JSB_STATIC(resumeAll),
        JSB_STATIC(stopAll),
        JSB_STATIC(pause),
        JSB_STATIC(end),
        JSB_STATIC(getMaxAudioInstance),
        JSB_STATIC(getCurrentTime),
        JSB_STATIC(setMaxAudioInstance),
        JSB_STATIC(isLoop),
        JSB_STATIC(pauseAll),
        JSB_STATIC(uncacheAll),
        JSB_STATIC(setVolume),
        JSB_STATIC_OVERLOADS(preload, void(const std::string&),
                             void(const std::string&, std::function<void(bool)>)),
        JSB_STATIC(play2d, &play2d),
        JSB_STATIC(getState),
        JSB_STATIC(resume),
        JSB_STATIC(stop),
        JSB_STATIC(getDuration),
        JSB_STATIC(setLoop),
        JSB_STATIC(getDefaultProfile),
        JSB_STATIC(setFinishCallback),
        // A number is a name first: the string reading accepts it.
        JSB_STATIC_OVERLOADS(getProfile, AudioProfile*(const std::string&), AudioProfile*(int)),
        JS_FS_END,
    };
};

// The module's own `new` for a class scripts may not make, and its own
// `__nativeObj` getter.
bool abstract_class_constructor_cocos2dx_audioengine(JSContext* cx, unsigned argc, JS::Value* vp) {
    return refuseConstruction(cx, argc, vp, "abstract_class_constructor_cocos2dx_audioengine");
}

bool js_cocos2dx_audioengine_nativeObjGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsb::js_cocos2dx_nativeObjGetter(cx, argc, vp);
}

const JSPropertySpec kAudioEngineProperties[] = {
    JS_PSG("__nativeObj", js_cocos2dx_audioengine_nativeObjGetter, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END,
};

// --- jsb.AudioProfile ---

constexpr JSNative js_cocos2dx_audioengine_AudioProfile_constructor =
    jsb::constructor<jsb::Name{"js_cocos2dx_audioengine_AudioProfile_constructor", kSourceFile}, AudioProfile>;

bool invalidProfile(JSContext* cx, const char* native) {
    return JSB_ERROR(cx, kSourceFile, native, "%s : Invalid Native Object", native);
}

// The profile behind `this`; null, with the failure reported, when none.
AudioProfile* thisProfile(JSContext* cx, const JS::CallArgs& args, const char* native) {
    AudioProfile* profile = jsb::thisNative<AudioProfile>(args);
    if (!profile) invalidProfile(cx, native);
    return profile;
}

// A field of the profile behind `this`, read and written through the field
// type's one conversion.
template <jsb::Name N, auto Field>
bool getField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AudioProfile* profile = thisProfile(cx, args, N.text);
    if (!profile) return false;
    using T = std::remove_cvref_t<decltype(profile->*Field)>;
    args.rval().set(jsb::Result<T>::to(cx, profile->*Field));
    return true;
}

template <jsb::Name N, auto Field>
bool setField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AudioProfile* profile = thisProfile(cx, args, N.text);
    if (!profile) return false;
    using T = std::remove_cvref_t<decltype(profile->*Field)>;
    typename jsb::Arg<T>::Storage value{};
    jsb::Call call{cx, args.thisv()};
    if (jsb::Arg<T>::from(call, args.get(0), value) != jsb::Conv::Ok || JS_IsExceptionPending(cx))
        return JSB_ERROR(cx, kSourceFile, N.text, "%s : Error processing new value", N.text);
    // The conversion may have run a script that ended the engine, and with it
    // the profile.
    if (!jsb::stillThis(args, profile)) return invalidProfile(cx, N.text);
    profile->*Field = jsb::Arg<T>::pass(value);
    args.rval().setUndefined();
    return true;
}

#define JSB_PROFILE_FIELD(field)                                                                              \
    JS_PSGS(#field, (getField<"js_cocos2dx_audioengine_AudioProfile_get_" #field, &AudioProfile::field>),     \
            (setField<"js_cocos2dx_audioengine_AudioProfile_set_" #field, &AudioProfile::field>),              \
            JSPROP_ENUMERATE | JSPROP_PERMANENT)

const JSPropertySpec kAudioProfileProperties[] = {
    JS_PSG("__nativeObj", js_cocos2dx_audioengine_nativeObjGetter, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JSB_PROFILE_FIELD(name),
    JSB_PROFILE_FIELD(maxInstances),
    JSB_PROFILE_FIELD(minDelay),
    JS_PS_END,
};

#undef JSB_PROFILE_FIELD

}  // namespace

void js_cocos2dx_audioengine_AudioProfile_register(JSContext* cx, JS::HandleObject ns) {
    static const JSClass jsClass = {"AudioProfile", kBoundClassFlags, &kBoundClassOps};
    jsb::registerClass<AudioProfile, void, jsb::Ownership::Owned>(
        cx, ns,
        {&jsClass, js_cocos2dx_audioengine_AudioProfile_constructor, jsb::kNoFunctions, nullptr, nullptr,
         kAudioProfileProperties});
}

void js_cocos2dx_audioengine_AudioEngine_register(JSContext* cx, JS::HandleObject ns) {
    static const JSClass jsClass = {"AudioEngine", kBoundClassFlags, &kBoundClassOps};
    static constexpr jsb::ClassTables tables = jsb::tablesOf<AudioEngineTable>();
    jsb::registerClass<AudioEngine>(cx, ns,
                                    {&jsClass, abstract_class_constructor_cocos2dx_audioengine, tables.methods,
                                     tables.statics, nullptr, kAudioEngineProperties});
}

void js_cocos2dx_audioengine_registerAll(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject ns(cx);
    getOrCreateNamespaceObject(cx, global, "jsb", &ns);
    if (!ns) return;
    js_cocos2dx_audioengine_AudioProfile_register(cx, ns);
    js_cocos2dx_audioengine_AudioEngine_register(cx, ns);
}

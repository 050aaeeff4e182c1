/*
 * Builds the script tables of AudioEngine and AudioProfile, then registers their module.
 * AudioEngine is published through static functions, AudioProfile through a getter and setter for
 * each listed field. Both accessors first resolve the native profile behind `this` and fail if
 * there is none. A setter then converts the new value and looks the profile up a second time
 * before it writes, because the conversion can run script code.
 */
#include "jsb_cocos2dx_audioengine_auto.h"

#include <type_traits>
#include <utility>

#include "class_tables.h"
#include "cocos2d/cocos2d_specifics.h"
#include "binder/errors.h"

using cocos2d::experimental::AudioEngine;
using cocos2d::experimental::AudioProfile;

namespace {

using Module = jsb::modules::js_cocos2dx_audioengine;
// The source file this module's log lines name.
constexpr const char* kSourceFile = Module::source;

// --- jsb.AudioEngine ---

// play2d's defaults for what a script leaves out: no loop, full volume, the
// default profile.
int play2d(const std::string& path, std::optional<bool> loop, std::optional<float> volume,
           std::optional<const AudioProfile*> profile) {
    // Each missing argument is filled in on its own: play2d("a.mp3", true) reaches the engine as
    // ("a.mp3", true, 1.0f, nullptr).
    return AudioEngine::play2d(path, loop.value_or(false), volume.value_or(1.0f), profile.value_or(nullptr));
}

struct AudioEngineTable : jsb::Table<AudioEngine, Module::classPrefix<"AudioEngine">> {
    JSB_STATIC_ROWS(
        JSB_STATICS(lazyInit, setCurrentTime, getVolume, uncache, resumeAll, stopAll, pause, end, getMaxAudioInstance,
                    getCurrentTime, setMaxAudioInstance, isLoop, pauseAll, uncacheAll, setVolume),
        JSB_STATIC_OVERLOADS(preload, void(const std::string&),
                             void(const std::string&, std::function<void(bool)>)),
        JSB_STATIC(play2d, &play2d),
        JSB_STATICS(getState, resume, stop, getDuration, setLoop, getDefaultProfile, setFinishCallback),
        // A number is a name first: the string reading accepts it.
        JSB_STATIC_OVERLOADS(getProfile, AudioProfile*(const std::string&), AudioProfile*(int)));
};

// The module's own `__nativeObj` getter.
bool js_cocos2dx_audioengine_nativeObjGetter(JSContext* cx, unsigned argc, JS::Value* vp) {
    return jsb::js_cocos2dx_nativeObjGetter(cx, argc, vp);
}

// JS_PS_END must stay last, since the engine reads the array up to it. JSPROP_PERMANENT keeps
// scripts from deleting the property, and without a setter they cannot assign to it.
const JSPropertySpec kAudioEngineProperties[] = {
    JS_PSG("__nativeObj", js_cocos2dx_audioengine_nativeObjGetter, JSPROP_ENUMERATE | JSPROP_PERMANENT),
    JS_PS_END,
};

// --- jsb.AudioProfile ---

bool invalidProfile(JSContext* cx, const char* native) {
    return jsb::invalidNative(cx, {native, native, kSourceFile});
}

// The profile behind `this`; null, with the failure reported, when none.
AudioProfile* thisProfile(JSContext* cx, const JS::CallArgs& args, const char* native) {
    // The error is already reported when this returns null, so a caller just returns false and
    // must not report again.
    AudioProfile* profile = jsb::thisNative<AudioProfile>(args);
    if (!profile) invalidProfile(cx, native);
    return profile;
}

// A field of the profile behind `this`, read and written through the field
// type's one conversion.
template <auto Field>
using FieldType = std::remove_cvref_t<decltype(std::declval<AudioProfile&>().*Field)>;

// One getter is instantiated for each pair of name and field. The member pointer picks the field,
// while the name is used for error messages.
template <jsb::Name N, auto Field>
bool getField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AudioProfile* profile = thisProfile(cx, args, N.text);
    if (!profile) return false;
    // The converter is chosen by the field's type, so this one body serves fields of different
    // types.
    args.rval().set(jsb::Result<FieldType<Field>>::to(cx, profile->*Field));
    return true;
}

// The new value goes into a local first and reaches the field in the last step, so a failed
// conversion leaves the profile as it was.
template <jsb::Name N, auto Field>
bool setField(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    AudioProfile* profile = thisProfile(cx, args, N.text);
    if (!profile) return false;
    using T = FieldType<Field>;
    typename jsb::Arg<T>::Storage value{};
    jsb::Call call{cx, args.thisv()};
    // Both tests are needed: a conversion may report Ok while a script exception is pending, and a
    // native must not return true in that state. With no argument, args.get(0) gives undefined.
    if (jsb::Arg<T>::from(call, args.get(0), value) != jsb::Conv::Ok || JS_IsExceptionPending(cx))
        return jsb::fail(cx, {N.text, N.text, kSourceFile}, "Error processing new value");
    // The conversion may have run a script that ended the engine, and with it
    // the profile.
    if (!jsb::stillThis(args, profile)) return invalidProfile(cx, N.text);
    profile->*Field = jsb::Arg<T>::pass(value);
    args.rval().setUndefined();
    return true;
}

// The parentheses around each accessor keep the comma between its template arguments from
// splitting the macro's arguments. For the field maxInstances the getter's name becomes
// "js_cocos2dx_audioengine_AudioProfile_get_maxInstances".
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

// The places are methods, statics and properties, in that order. A profile has neither methods nor
// statics, so its script side is its properties.
const jsb::ClassTables js_cocos2dx_audioengine_AudioProfile_tables = {jsb::kNoFunctions, nullptr,
                                                                       kAudioProfileProperties};
const jsb::ClassTables js_cocos2dx_audioengine_AudioEngine_tables = {
    jsb::kNoFunctions, AudioEngineTable::statics, kAudioEngineProperties};

// register_module.inc reads these two macros, so they have to be defined ahead of it.
#define JSB_MODULE_ID js_cocos2dx_audioengine
#define JSB_MODULE_CLASSES "audioengine_classes.inc"
#include "register_module.inc"

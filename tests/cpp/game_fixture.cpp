/*
 * Runs script tests against the real application delegate, with a temporary folder as the working
 * directory. SetUp fills that folder before launch(), since the start-up scripts are copied there
 * for the launch to use. After that eval() and evalValue() run source in the script engine, and
 * expectFailure() builds on eval() to check both the error and what was logged. TearDown works in
 * the opposite order: the script engine goes first, then the director. A listener registered at
 * load time drops the file look-up after each test, so that the next one starts from its own
 * folder.
 */
#include "game_fixture.h"

#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/SourceText.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/Touch.h"
#include "build_paths.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The old working directory is saved before it changes, for the destructor to go back to. mkdtemp
// writes the folder's final name over the six X characters, so it needs a writable string. On
// failure the process aborts, because the tests would otherwise write into the directory they were
// started from.
GameFolder::GameFolder() : _previous(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "quillomar-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    _root = pattern;
    fs::current_path(_root);
}

// Steps out of the folder before deleting it. The error_code overload keeps a failed removal from
// throwing out of a destructor.
GameFolder::~GameFolder() {
    fs::current_path(_previous);
    std::error_code ec;
    fs::remove_all(_root, ec);
}

void GameFolder::write(const std::string& relativePath, const std::string& text) const {
    fs::path file = _root / relativePath;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void GameFolder::remove(const std::string& relativePath) const { fs::remove(_root / relativePath); }

void HostTest::SetUp() {
    const fs::path sample = build_paths::sampleDir;
    game.write("script/jsb_prepare.js", readFile(sample / "script/jsb_prepare.js"));
    game.write("script/jsb_boot.js", readFile(sample / "script/jsb_boot.js"));
    game.write("main.js", "");
    // What the game stores (local storage, files under the writable path)
    // stays in the game folder, never in the user's.
    fs::create_directories(game.path("data"));
    cocos2d::FileUtils::getInstance()->setWritablePath(game.path("data").string());
}

void HostTest::TearDown() {
    app.reset();  // destroys the script engine and with it the runtime
    // end() only asks for the shutdown; the next mainLoop() carries it out, hence the extra call.
    if (cocos2d::Director* director = cocos2d::Director::getInstanceIfAlive()) {
        director->end();
        director->mainLoop();
    }
    cocos2d::FileUtils::getInstance()->setWritablePath("");
}

void HostTest::launch() {
    app = std::make_unique<AppDelegate>();
    app->setupGLContextAttributes();
    ASSERT_TRUE(app->launch());
}

void HostTest::frame() { cocos2d::Director::getInstance()->mainLoop(); }

void HostTest::expectFailure(const std::string& call, const std::string& message, const char* logName) {
    // The capture must be read back before the first EXPECT, or the failure report would be
    // captured too. googletest allows one stdout capture at a time, so callers must not have one
    // open.
    testing::internal::CaptureStdout();
    std::string result = eval(call);
    std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, "<exception: Error: " + message + ">") << call;
    if (logName) {
        EXPECT_NE(logged.find("jsb: ERROR: File "), std::string::npos) << call;
        // The message must follow the function's line directly: for js_CCNode_schedule the log
        // holds "Function: js_CCNode_schedule", then "Invalid Native Object" on the next line.
        EXPECT_NE(logged.find(std::string("Function: ") + logName + "\n" + message + "\n"), std::string::npos)
            << call << "\n"
            << logged;
    } else {
        EXPECT_EQ(logged, "") << call;
    }
}

std::string HostTest::eval(const std::string& source) {
    JSContext* context = cx();
    JS::RootedObject global(context, host()->mainGlobal());
    JSAutoRealm realm(context, global);
    JS::CompileOptions options(context);
    options.setFileAndLine("test", 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    JS::RootedValue result(context);
    if (!text.init(context, source.data(), source.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(context, options, text, &result)) {
        JS::RootedValue exception(context);
        // Evaluation that fails with nothing pending was terminated rather than thrown out of.
        if (!JS_GetPendingException(context, &exception)) return "<uncatchable>";
        // Cleared before the conversion below, which can itself run script. An Error becomes
        // "Error: boom", so the result reads "<exception: Error: boom>", the form expectFailure()
        // compares with.
        JS_ClearPendingException(context);
        JS::RootedString message(context, JS::ToString(context, exception));
        JS::UniqueChars utf8 = message ? JS_EncodeStringToUTF8(context, message) : nullptr;
        return std::string("<exception: ") + (utf8 ? utf8.get() : "?") + ">";
    }
    JS::RootedString string(context, JS::ToString(context, result));
    if (!string) return "<unconvertible>";
    JS::UniqueChars utf8 = JS_EncodeStringToUTF8(context, string);
    return utf8 ? utf8.get() : "<unconvertible>";
}

bool HostTest::evalValue(const std::string& source, JS::MutableHandleValue result) {
    JSContext* context = cx();
    JS::RootedObject global(context, host()->mainGlobal());
    std::optional<JSAutoRealm> realm;
    // A realm the caller has entered is kept, so the source then runs in that realm's global.
    if (!JS::GetCurrentRealmOrNull(context)) realm.emplace(context, global);
    JS::CompileOptions options(context);
    options.setFileAndLine("test", 1);
    JS::SourceText<mozilla::Utf8Unit> text;
    if (!text.init(context, source.data(), source.size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(context, options, text, result)) {
        JS_ClearPendingException(context);
        return false;
    }
    return true;
}

void TouchSceneTest::SetUp() {
    ScriptSceneTest::SetUp();
    touch = new cocos2d::Touch();
    touch->setTouchInfo(1, 200, 200);
    cocos2d::Vec2 at = touch->getLocation();
    eval("var scene = new cc.Scene(); function place(w) { w.ignoreContentAdaptWithSize(false);"
         " w.setContentSize({width: 40, height: 40}); w.setAnchorPoint({x: 0.5, y: 0.5});"
         " w.setPosition({x: " + std::to_string(at.x) + ", y: " + std::to_string(at.y) +
         "}); scene.addChild(w); return w; }");
    // A scene made with `new` belongs to the autorelease pool, so it is retained before runScene()
    // runs a frame.
    keep({"scene"});
    runScene("scene");
}

void TouchSceneTest::TearDown() {
    touch->release();
    ScriptSceneTest::TearDown();
}

void TouchSceneTest::send(cocos2d::EventTouch::EventCode code, float dx, float dy) {
    // View coordinates grow downwards.
    touch->setTouchInfo(1, 200 + dx, 200 - dy);
    // Offsets count from (200, 200), not from the last event: dy = 10 puts the touch at view y
    // 190.
    cocos2d::EventTouch event;
    event.setEventCode(code);
    event.setTouches({touch});
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    // Resumes after the whole match, so "aa" occurs twice in "aaaa". `part` must not be empty, as
    // the search would then never advance.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

namespace {

// Each test runs in a working directory of its own (GameFolder), and the file
// look-up reads the working directory once for its set-up: what one test set
// up (its folder as the root, search paths, a writable path) must not reach
// the next one when the tests share a process.
class FreshFileLookup : public testing::EmptyTestEventListener {
    // googletest calls this after the test object is destroyed, so TearDown has already used the
    // old instance.
    void OnTestEnd(const testing::TestInfo&) override { cocos2d::FileUtils::destroyInstance(); }
};

// The constant exists for its initialiser, which registers the listener before main() runs. The
// listener list takes ownership of the object.
const bool kFreshFileLookup = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFileLookup);
    return true;
}();

}  // namespace

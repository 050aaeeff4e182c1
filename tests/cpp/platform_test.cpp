// The platform services of the engine stand-in: the view's design resolution
// under each policy (headless) and the director's sizes that follow it, the
// locale's language, opening addresses through `xdg-open`, the device and
// the configuration store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "2d/Director.h"
#include "engine_fixture.h"
#include "game_fixture.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/GLViewImpl.h"
#include "renderer/Configuration.h"

using namespace cocos2d;
namespace fs = std::filesystem;

namespace {

// --- design resolution ----------------------------------------------------------

struct PolicyCase {
    // The row's input is the frame and the requested design size; everything from the scales down
    // is what the view must report. A new row needs its expected values worked out by hand,
    // because nothing here computes them.
    Size frame;
    Size design;
    std::optional<ResolutionPolicy> policy;  // none: no design resolution set
    // Frame pixels per design unit on each axis. For 960x540 and 480x320 the raw ratios are
    // 960/480 = 2 and 540/320 = 1.6875: EXACT_FIT keeps both, NO_BORDER takes the larger for both
    // axes and SHOW_ALL the smaller.
    float scaleX, scaleY;
    // This differs from the requested design only where a fixed-side policy derives the other
    // side. FIXED_HEIGHT on 960x540 gives 960/1.6875 = 568.9, which is rounded up to 569.
    Size designInEffect;
    Size visible;
    // The lower left corner of the visible part in design units. NO_BORDER at scale 2 shows 540/2
    // = 270 of 320 units, so (320 - 270)/2 = 25 are cut off at the bottom.
    Vec2 origin;
    // In frame pixels, centred in the frame, and negative where the scaled design overhangs it.
    // NO_BORDER has 320*2 = 640 pixels of height in 540, so y is -50. The rounded-up 569 above
    // makes a width of 960.1875, hence x = -0.09375.
    Rect viewPort;
};

// The same table drives tests/js/platform.js under the virtual display.
const PolicyCase kPolicyCases[] = {
    {{960, 540}, {}, std::nullopt, 1, 1, {960, 540}, {960, 540}, {0, 0}, {0, 0, 960, 540}},
    {{960, 540}, {480, 320}, ResolutionPolicy::EXACT_FIT, 2, 1.6875f, {480, 320}, {480, 320}, {0, 0}, {0, 0, 960, 540}},
    {{960, 540}, {480, 320}, ResolutionPolicy::NO_BORDER, 2, 2, {480, 320}, {480, 270}, {0, 25}, {0, -50, 960, 640}},
    {{960, 540}, {480, 320}, ResolutionPolicy::SHOW_ALL, 1.6875f, 1.6875f, {480, 320}, {480, 320}, {0, 0}, {75, 0, 810, 540}},
    {{960, 540}, {480, 320}, ResolutionPolicy::FIXED_HEIGHT, 1.6875f, 1.6875f, {569, 320}, {569, 320}, {0, 0},
     {-0.09375f, 0, 960.1875f, 540}},
    {{960, 540}, {480, 320}, ResolutionPolicy::FIXED_WIDTH, 2, 2, {480, 270}, {480, 270}, {0, 0}, {0, 0, 960, 540}},
    {{600, 800}, {480, 320}, ResolutionPolicy::NO_BORDER, 2.5f, 2.5f, {480, 320}, {240, 320}, {120, 0}, {-300, 0, 1200, 800}},
    {{600, 800}, {480, 320}, ResolutionPolicy::SHOW_ALL, 1.25f, 1.25f, {480, 320}, {480, 320}, {0, 0}, {0, 200, 600, 400}},
    {{600, 800}, {480, 320}, ResolutionPolicy::FIXED_HEIGHT, 2.5f, 2.5f, {240, 320}, {240, 320}, {0, 0}, {0, 0, 600, 800}},
    {{600, 800}, {480, 320}, ResolutionPolicy::FIXED_WIDTH, 1.25f, 1.25f, {480, 640}, {480, 640}, {0, 0}, {0, 0, 600, 800}},
};

// Labels a failure with the row's input, since the checks are shared by every row. A policy of -1
// stands for a row that sets none.
std::string describe(const PolicyCase& c) {
    std::ostringstream out;
    out << "frame " << c.frame.width << "x" << c.frame.height << ", design " << c.design.width << "x"
        << c.design.height << ", policy " << (c.policy ? static_cast<int>(*c.policy) : -1);
    return out.str();
}

// The float comparison allows for rounding in the last places, which the divided scales need. The
// checks are non-fatal, so one run reports both sides when both are wrong.
void expectSize(const Size& actual, const Size& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// Compares a view with a row, then asks the director the same questions. The director answers for
// the view installed in it, so the view passed here must be the one from the latest openView call.
void expectViewMatches(GLView* view, const PolicyCase& c) {
    std::string what = describe(c);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << what;
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << what;
    expectSize(view->getDesignResolutionSize(), c.designInEffect, what + ": design");
    expectSize(view->getVisibleSize(), c.visible, what + ": visible size");
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().x, c.origin.x) << what;
    EXPECT_FLOAT_EQ(view->getVisibleOrigin().y, c.origin.y) << what;
    Rect visible = view->getVisibleRect();
    // This goes through the vector's own equality, not the float tolerance used above. The
    // expected origins are whole numbers such as 25 and 120, which a float holds exactly.
    EXPECT_EQ(visible.origin, c.origin) << what;
    expectSize(visible.size, c.visible, what + ": visible rect");
    const Rect& viewPort = view->getViewPortRect();
    EXPECT_FLOAT_EQ(viewPort.origin.x, c.viewPort.origin.x) << what;
    EXPECT_FLOAT_EQ(viewPort.origin.y, c.viewPort.origin.y) << what;
    expectSize(viewPort.size, c.viewPort.size, what + ": viewport");

    Director* director = Director::getInstance();
    expectSize(director->getWinSize(), c.designInEffect, what + ": director's window size");
    expectSize(director->getVisibleSize(), c.visible, what + ": director's visible size");
    EXPECT_EQ(director->getVisibleOrigin(), c.origin) << what;
}

class ViewTest : public EngineTest {
protected:
    // Makes a view of the given frame size and installs it in the director. Each call replaces the
    // director's view, so the tests go on with the pointer from the newest call and drop earlier
    // ones.
    GLViewImpl* openView(const Size& frame) {
        GLViewImpl* view = GLViewImpl::createWithRect("view test", Rect(Vec2::ZERO, frame));
        EXPECT_TRUE(view->isHeadless());
        Director::getInstance()->setOpenGLView(view);
        return view;
    }
};

TEST_F(ViewTest, PoliciesGiveScaleVisibleAreaAndOrigin) {
    for (const PolicyCase& c : kPolicyCases) {
        GLViewImpl* view = openView(c.frame);
        // The row without a policy skips this call, so it checks a view as created: the design
        // equals the frame, the scale is 1 and the policy reads UNKNOWN.
        if (c.policy) view->setDesignResolutionSize(c.design.width, c.design.height, *c.policy);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy.value_or(ResolutionPolicy::UNKNOWN)) << describe(c);
        expectViewMatches(view, c);
    }
}

// A resized frame keeps the design resolution asked for: the fixed-side
// policies derive their design size from it again rather than from the
// size they derived before.
TEST_F(ViewTest, ResizedFrameKeepsTheDesignResolution) {
    // EXACT_FIT is left out because the table has no 600x800 row for it. The policies listed have
    // a row for both frame sizes, so every resize below finds expected values.
    for (ResolutionPolicy policy : {ResolutionPolicy::SHOW_ALL, ResolutionPolicy::FIXED_HEIGHT,
                                    ResolutionPolicy::FIXED_WIDTH, ResolutionPolicy::NO_BORDER}) {
        GLViewImpl* view = openView({960, 540});
        view->setDesignResolutionSize(480, 320, policy);
        // The view starts at 960x540, and the sequence goes away, back and away again. Returning
        // to a size must give the same numbers as the first time, which shows that no resize
        // leaves a trace in the next one.
        for (const Size& frame : {Size(600, 800), Size(960, 540), Size(600, 800)}) {
            view->setFrameSize(frame.width, frame.height);
            expectSize(view->getFrameSize(), frame, "frame");
            // Finds the expected row by policy and frame instead of by index. The row without a
            // policy never matches, as an empty optional is unequal to any value.
            for (const PolicyCase& c : kPolicyCases)
                if (c.policy == policy && c.frame.equals(frame)) expectViewMatches(view, c);
        }
    }
    // Without a design resolution the design size follows the frame.
    GLViewImpl* view = openView({960, 540});
    view->setFrameSize(600, 800);
    expectViewMatches(view, {{600, 800}, {}, std::nullopt, 1, 1, {600, 800}, {600, 800}, {0, 0}, {0, 0, 600, 800}});
}

TEST_F(ViewTest, RefusedSizesPoliciesAndFactorsChangeNothing) {
    GLViewImpl* view = openView({960, 540});
    // Puts the view in the state of kPolicyCases[3], the 960x540 SHOW_ALL row. The checks below
    // use that index, so reordering the table means changing it here too.
    view->setDesignResolutionSize(480, 320, ResolutionPolicy::SHOW_ALL);
    // NaN needs its own cases because every ordered comparison with it is false: a bare test for
    // "zero or less" would let it through. Infinity passes such a test as well.
    const float nan = std::nanf(""), inf = INFINITY;
    const struct {
        float width, height;
        // Held as an int so that values outside the enumeration can be listed. The first four rows
        // pair one bad dimension with policy 2, the last three pair a good size with a bad policy,
        // so each row has a single reason to be refused.
        int policy;
    } refused[] = {
        {0, 320, 2},   {480, -1, 2}, {nan, 320, 2}, {480, inf, 2},
        {480, 320, 5}, {480, 320, 7}, {480, 320, -1},
    };
    for (const auto& r : refused) {
        view->setDesignResolutionSize(r.width, r.height, static_cast<ResolutionPolicy>(r.policy));
        // Checked after each refused call and not once at the end, so a failure points at the call
        // that changed the view.
        expectViewMatches(view, kPolicyCases[3]);
        EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    }
    for (const Size& frame : {Size(0, 540), Size(960, -2), Size(nan, 1), Size(1, inf)}) {
        view->setFrameSize(frame.width, frame.height);
        expectViewMatches(view, kPolicyCases[3]);
    }
    for (float zoom : {0.0f, -1.0f, nan, inf}) {
        view->setFrameZoomFactor(zoom);
        // A new view has zoom 1, and since no refused value may replace it, that is still the
        // answer after each call.
        EXPECT_EQ(view->getFrameZoomFactor(), 1.0f);
    }
    // Unlike the setters above, this one reports refusal through its result. The accepted 2.0
    // further down shows that false is not simply its answer to everything.
    for (float factor : {0.0f, -1.0f, nan, inf}) EXPECT_FALSE(view->setContentScaleFactor(factor));
    EXPECT_EQ(view->getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(view->setContentScaleFactor(2.0f));
    EXPECT_EQ(view->getContentScaleFactor(), 2.0f);
}

// The headless view keeps what a window would show.
TEST_F(ViewTest, HeadlessViewKeepsItsState) {
    GLViewImpl* view = openView({960, 540});
    view->setViewName("renamed");
    view->setCursorVisible(false);
    view->setIMEKeyboardState(true);
    view->setScissorInPoints(1, 2, 3, 4);
    view->setFrameZoomFactor(1.5f);
    EXPECT_EQ(view->getViewName(), "renamed");
    EXPECT_FALSE(view->isCursorVisible());
    EXPECT_TRUE(view->isIMEKeyboardOpen());
    // No design resolution is set, so points and frame pixels coincide and the rectangle comes
    // back with the numbers given. Setting it does not switch the scissor test on, as the next
    // check shows.
    EXPECT_EQ(view->getScissorRect(), Rect(1, 2, 3, 4));
    EXPECT_FALSE(view->isScissorEnabled());
    EXPECT_EQ(view->getFrameZoomFactor(), 1.5f);
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_FALSE(view->isRetinaDisplay());
    EXPECT_EQ(view->getRetinaFactor(), 1);
}

// --- language -----------------------------------------------------------------------

// Sets the locale variables for a test and puts them back after it.
class LocaleVariables {
public:
    // The order is the lookup priority, highest first, and the index is shared: set() and _saved
    // use the same positions. Another name needs the array size and both loop bounds raised as
    // well.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The value is copied into a string because the pointer from getenv may not outlive a later
    // setenv. A variable that is not set stays an empty optional, which is different from one set
    // to an empty string.
    LocaleVariables() {
        for (int i = 0; i < 3; ++i)
            if (const char* v = std::getenv(kNames[i])) _saved[i] = v;
    }
    // Restoring in the destructor also covers a test that leaves early. Variables that did not
    // exist before are removed again, not left behind as empty ones.
    ~LocaleVariables() {
        for (int i = 0; i < 3; ++i) set(i, _saved[i] ? _saved[i]->c_str() : nullptr);
    }
    // A null value removes the variable and an empty string sets it to nothing. The language cases
    // need both, since an empty variable must be passed over like an absent one.
    static void set(int i, const char* value) {
        if (value)
            setenv(kNames[i], value, 1);
        else
            unsetenv(kNames[i]);
    }

private:
    std::optional<std::string> _saved[3];
};

TEST(ApplicationLanguage, ComesFromTheLocaleVariablesInTheirOrder) {
    // Must come before the first set() call, as it records the variables as they are at this
    // point.
    LocaleVariables restore;
    // The code and the type are expected separately because they can part ways: "fil_PH" keeps its
    // own code "fil" but has no language type, so the type falls back to ENGLISH. "ZH_cn" shows
    // that case is ignored, and "12_34" that a name without letters gives "en".
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
        LanguageType type;
    } cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "fr", LanguageType::FRENCH},
        {"de_DE", "ja_JP", "fr_FR", "de", LanguageType::GERMAN},
        {"", "ja_JP.UTF-8", "fr_FR", "ja", LanguageType::JAPANESE},
        {nullptr, "", "pt_BR", "pt", LanguageType::PORTUGUESE},
        {nullptr, nullptr, "ZH_cn", "zh", LanguageType::CHINESE},
        {nullptr, nullptr, "de@euro", "de", LanguageType::GERMAN},
        {nullptr, nullptr, "nn_NO", "nn", LanguageType::NORWEGIAN},
        {nullptr, nullptr, "fil_PH", "fil", LanguageType::ENGLISH},
        {nullptr, nullptr, "C", "en", LanguageType::ENGLISH},
        {nullptr, nullptr, "C.UTF-8", "en", LanguageType::ENGLISH},
        {nullptr, nullptr, "POSIX", "en", LanguageType::ENGLISH},
        {nullptr, nullptr, "12_34", "en", LanguageType::ENGLISH},
        {nullptr, nullptr, nullptr, "en", LanguageType::ENGLISH},
    };
    // The smallest concrete application. One object answers for all the rows, so the language has
    // to be read from the environment at each call; a value cached from the first row would fail
    // the second.
    struct Game : Application {
        bool launch() override { return true; }
        void enterBackground() override {}
        void enterForeground() override {}
    } app;
    for (const auto& c : cases) {
        // All three variables are set for each row, nulls included, so nothing of the previous row
        // can decide this one.
        LocaleVariables::set(0, c.lcAll);
        LocaleVariables::set(1, c.lcMessages);
        LocaleVariables::set(2, c.lang);
        std::string what = std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                           (c.lang ? c.lang : "-");
        EXPECT_STREQ(app.getCurrentLanguageCode(), c.code) << what;
        EXPECT_EQ(app.getCurrentLanguage(), c.type) << what;
    }
}

// --- opening addresses -------------------------------------------------------------

// A recording `xdg-open` first on PATH. Each run writes its argument count,
// whether it holds the descriptor named by $HELD_FD, and its first argument
// to opened.<pid> in the game folder.
class OpenURLTest : public LaunchedHostTest {
protected:
    void SetUp() override {
        LaunchedHostTest::SetUp();
        // Copied before the change so that TearDown can put it back. If PATH was not set, the
        // saved string stays empty.
        if (const char* path = std::getenv("PATH")) _savedPath = path;
        // The record is written under a .part name and then renamed, so a reader finds either no
        // record or a complete one. The shell's $$ names the file, which tells the test the
        // process id to look for later. The held field means something only while HELD_FD is set.
        game.write("bin/xdg-open",
                   "#!/bin/sh\n"
                   "out=\"$(dirname \"$0\")/../opened.$$\"\n"
                   "held=closed; [ -e \"/proc/$$/fd/$HELD_FD\" ] && held=open\n"
                   "{ printf '%s\\n%s\\n' \"$#\" \"$held\"; printf '%s' \"$1\"; } > \"$out.part\"\n"
                   "mv \"$out.part\" \"$out\"\n");
        fs::permissions(game.path("bin/xdg-open"), fs::perms::owner_all);
        usePath(game.path("bin").string() + ":" + _savedPath);
    }
    void TearDown() override {
        usePath(_savedPath);
        LaunchedHostTest::TearDown();
    }
    static void usePath(const std::string& path) { setenv("PATH", path.c_str(), 1); }

    // openURL called from a script, with the address as a script string.
    std::string openFromScript(const std::string& url) {
        // The address is handed over as a property of the global object and not pasted into the
        // source, so quotes, backticks and line breaks need no escaping. The values are rooted
        // because creating strings and setting properties can run the garbage collector.
        JS::RootedString text(cx(), JS_NewStringCopyN(cx(), url.data(), url.size()));
        JS::RootedValue value(cx(), JS::StringValue(text));
        JS::RootedObject global(cx(), host()->mainGlobal());
        JS_SetProperty(cx(), global, "address", value);
        return eval("cc.Application.getInstance().openURL(address)");
    }

    // The records of the runs so far: (pid, file contents).
    std::vector<std::pair<int, std::string>> records() const {
        std::vector<std::pair<int, std::string>> found;
        for (const auto& entry : fs::directory_iterator(game.path())) {
            std::string name = entry.path().filename().string();
            // Skips the rest of the game folder and records still being written, which end in
            // .part.
            if (name.rfind("opened.", 0) != 0 || name.find(".part") != std::string::npos) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // The seven characters of "opened." are cut off, so "opened.4321" gives process id
            // 4321. Directory order is unspecified, so callers may rely on an index only when
            // there is a single record.
            found.emplace_back(std::stoi(name.substr(7)), text.str());
        }
        return found;
    }

    // The opener runs as a process of its own, so its effects show up some time after openURL has
    // returned. This polls every 10 ms and returns as soon as the condition holds; the 20 seconds
    // are only the limit for giving up.
    template <class Condition>
    static bool waitFor(Condition condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::string _savedPath;
};

TEST_F(OpenURLTest, WebAddressReachesTheOpenerAsOneArgumentUnchanged) {
    // Refused first: anything they started would be on record by the time
    // the accepted one is.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https:no-slashes", "-h", "ftp://host/",
                                "", "https://host/a\nb", "mailto:x@example.com"})
        EXPECT_EQ(openFromScript(refused), "false") << refused;
    // Script strings end at a NUL; a native caller's may hold one.
    EXPECT_FALSE(app->openURL(std::string("https://host/\0x", 15))) << "a NUL inside";

    // A descriptor the game holds open without close-on-exec stays with it
    // (numbered high, clear of the ones the shell takes for itself).
    int held[2];
    ASSERT_EQ(pipe(held), 0);
    // F_DUPFD returns the lowest free descriptor from 200 up, with close-on-exec cleared on the
    // copy. A child would therefore inherit it unless the launching code closes it.
    int high = fcntl(held[1], F_DUPFD, 200);
    ASSERT_GE(high, 200);
    // Set before the launch, because the opener's script reads it from the environment it
    // inherits.
    setenv("HELD_FD", std::to_string(high).c_str(), 1);
    // If a shell ever read this address, the substitutions, the pipe or the redirection would
    // create one of the made files. The spaces and quotes would also split it or change its text.
    const std::string url = "https://example.com/a b?q=1&r=$(touch made1);`touch made2`|true>made3 'x' \"y\" *";
    EXPECT_EQ(openFromScript(url), "true");
    for (int fd : {held[0], held[1], high}) close(fd);
    unsetenv("HELD_FD");
    // A fatal check, as are the next two: found[0] is read below and must exist.
    ASSERT_TRUE(waitFor([&] { return !records().empty(); })) << "the opener did not run";
    auto found = records();
    ASSERT_EQ(found.size(), 1u) << "only the web address was opened";
    // The record in full: one argument, the descriptor closed in the opener, and the address byte
    // for byte. The script adds no newline after the address, so none is expected.
    EXPECT_EQ(found[0].second, "1\nclosed\n" + url);
    for (const char* made : {"made1", "made2", "made3"}) EXPECT_FALSE(fs::exists(game.path(made))) << made;
    // The finished opener is reaped: no zombie stays behind.
    int pid = found[0].first;
    // A process that has ended but was not waited for still has its /proc entry, so the entry
    // disappearing is the proof that it was reaped. This can come later than the record, hence the
    // wait.
    EXPECT_TRUE(waitFor([&] { return !fs::exists("/proc/" + std::to_string(pid)); })) << "pid " << pid;

    EXPECT_EQ(openFromScript("HTTP://EXAMPLE.COM/"), "true") << "schemes are case-insensitive";
    EXPECT_TRUE(waitFor([&] { return records().size() == 2; }));
}

TEST_F(OpenURLTest, NoOpenerOnPathIsFalse) {
    // Writing a file is what creates the folder. PATH then names a folder that exists but holds no
    // opener, and the failed lookup must reach the script as false and not as an exception.
    game.write("empty/.keep", "");
    usePath(game.path("empty").string());
    EXPECT_EQ(openFromScript("https://example.com/"), "false");
}

// --- device -------------------------------------------------------------------------

TEST_F(ViewTest, DeviceKeepsItsSettingsAndHasDefaultDPIHeadless) {
    // Asked before openView on purpose, as the answer without any view is a case of its own.
    EXPECT_EQ(Device::getDPI(), 96) << "no view";
    openView({960, 540});
    EXPECT_EQ(Device::getDPI(), 96) << "headless view";
    Device::setAccelerometerEnabled(true);
    Device::setAccelerometerInterval(0.25f);
    Device::setKeepScreenOn(true);
    // There is no state to read back for this one; the call only has to return without a device to
    // vibrate.
    Device::vibrate(0.5f);
    EXPECT_TRUE(Device::isAccelerometerEnabled());
    EXPECT_EQ(Device::getAccelerometerInterval(), 0.25f);
    EXPECT_TRUE(Device::isKeepScreenOn());
    // Checks the way back to off. The settings are static and outlive the test, so this also keeps
    // the two switches from staying on for later tests.
    Device::setAccelerometerEnabled(false);
    Device::setKeepScreenOn(false);
    EXPECT_FALSE(Device::isAccelerometerEnabled());
    EXPECT_FALSE(Device::isKeepScreenOn());
}

// --- configuration ------------------------------------------------------------------

class ConfigurationTest : public ::testing::Test {
protected:
    // The configuration is one shared instance. Destroying it after each test makes the next one
    // start from the built-in values.
    void TearDown() override { Configuration::destroyInstance(); }
    // Fetches the instance anew on each use. A pointer kept across destroyInstance would dangle.
    Configuration* config() { return Configuration::getInstance(); }
    GameFolder game;
};

TEST_F(ConfigurationTest, WithoutAContextEveryAnswerIsNoneAndOneLineSaysSo) {
    // Plants a stale fact for the last check of this test. It also creates the instance before the
    // capture begins, so the captured text holds only what gatherGPUInfo prints.
    config()->setValue("gl.vendor", Value("left over"));
    testing::internal::CaptureStdout();
    config()->gatherGPUInfo();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Configuration: no GL context, so no GL capabilities\n");
    Configuration* c = config();
    for (bool answer : {c->supportsNPOT(), c->supportsPVRTC(), c->supportsETC(), c->supportsS3TC(), c->supportsATITC(),
                        c->supportsBGRA8888(), c->supportsDiscardFramebuffer(), c->supportsShareableVAO(),
                        c->checkForGLExtension("GL_ARB_texture_non_power_of_two")})
        EXPECT_FALSE(answer);
    for (int limit : {c->getMaxTextureSize(), c->getMaxTextureUnits(), c->getMaxModelviewStackDepth()})
        EXPECT_EQ(limit, 0);
    EXPECT_TRUE(c->getValue("gl.vendor").isNull()) << "facts of an earlier context are dropped";
}

TEST_F(ConfigurationTest, StoreAnswersWithTheValueOrTheDefault) {
    EXPECT_TRUE(config()->getValue("missing").isNull());
    // The default applies only to a missing key. Once "name" is stored, the same default of 7 is
    // ignored, even though the stored value has another type.
    EXPECT_EQ(config()->getValue("missing", Value(7)).asInt(), 7);
    config()->setValue("name", Value("quill"));
    EXPECT_EQ(config()->getValue("name", Value(7)).asString(), "quill");
    EXPECT_FALSE(config()->getValue("cocos2d.x.version").asString().empty());

    // Stored in reverse order of name, so output in insertion order would fail the comparison
    // below.
    config()->setValue("b.second", Value(2));
    config()->setValue("a.first", Value(true));
    std::string info = config()->getInfo();
    std::size_t a = info.find("a.first: true\n"), b = info.find("b.second: 2\n"), v = info.find("cocos2d.x.version: ");
    // Tested before the positions are compared, because npos is the largest value of its type and
    // a missing line could otherwise look like a late one.
    EXPECT_TRUE(a != std::string::npos && b != std::string::npos && v != std::string::npos) << info;
    EXPECT_TRUE(a < b && b < v) << "by name: " << info;
}

TEST_F(ConfigurationTest, ThreeDimensionalSettingsReadTheStoreWithDefaults) {
    using Q = Configuration::Animate3DQuality;
    EXPECT_EQ(config()->getAnimate3DQuality(), Q::QUALITY_LOW);
    EXPECT_EQ(config()->getMaxSupportDirLightInShader(), 1);
    EXPECT_EQ(config()->getMaxSupportPointLightInShader(), 1);
    EXPECT_EQ(config()->getMaxSupportSpotLightInShader(), 1);
    // One stored number drives both kinds of setting. 3 is no known quality and falls back to LOW,
    // yet is a valid count of 3 lights; -1 falls back in both, to LOW and 1. 0 is kept as it is
    // and not taken for a missing value.
    const struct {
        int stored;
        Q quality;
        int lights;
    } cases[] = {{0, Q::QUALITY_NONE, 0}, {2, Q::QUALITY_HIGH, 2}, {3, Q::QUALITY_LOW, 3}, {-1, Q::QUALITY_LOW, 1}};
    for (const auto& c : cases) {
        config()->setValue("cocos2d.x.3d.animate_quality", Value(c.stored));
        for (const char* key : {"cocos2d.x.3d.max_dir_light_in_shader", "cocos2d.x.3d.max_point_light_in_shader",
                                "cocos2d.x.3d.max_spot_light_in_shader"})
            config()->setValue(key, Value(c.stored));
        EXPECT_EQ(config()->getAnimate3DQuality(), c.quality) << c.stored;
        EXPECT_EQ(config()->getMaxSupportDirLightInShader(), c.lights) << c.stored;
        EXPECT_EQ(config()->getMaxSupportPointLightInShader(), c.lights) << c.stored;
        EXPECT_EQ(config()->getMaxSupportSpotLightInShader(), c.lights) << c.stored;
    }
}

// Builds a configuration file with the given format number. The data goes in as raw XML, so
// callers pass complete key and value elements with any special characters already escaped.
std::string configPlist(int format, const std::string& data) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>metadata</key><dict><key>format</key><integer>" +
           std::to_string(format) + "</integer></dict><key>data</key><dict>" + data + "</dict></dict></plist>\n";
}

TEST_F(ConfigurationTest, ConfigFileMergesItsDataOrChangesNothing) {
    // The two seeds separate merging from replacing: the file names "replaced" but not "kept", so
    // only the former may change from 1 to 2.
    config()->setValue("kept", Value(1));
    config()->setValue("replaced", Value(1));
    game.write("config.plist", configPlist(1,
                                           "<key>replaced</key><integer>2</integer>"
                                           "<key>added</key><string>yes</string>"
                                           "<key>cocos2d.x.3d.max_dir_light_in_shader</key><integer>4</integer>"));
    config()->loadConfigFile("config.plist");
    EXPECT_EQ(config()->getValue("kept").asInt(), 1);
    EXPECT_EQ(config()->getValue("replaced").asInt(), 2);
    EXPECT_EQ(config()->getValue("added").asString(), "yes");
    EXPECT_EQ(config()->getMaxSupportDirLightInShader(), 4);

    // Each file fails for a different reason: a format other than 1, the right format but no data
    // dictionary, and no file at all. The first two carry a 9 for "kept", which would show up if
    // anything were merged before the check.
    game.write("other.plist", configPlist(2, "<key>kept</key><integer>9</integer>"));
    game.write("nodata.plist", "<plist><dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
                               "</dict><key>kept</key><integer>9</integer></dict></plist>");
    for (const char* file : {"other.plist", "nodata.plist", "missing.plist"}) {
        testing::internal::CaptureStdout();
        config()->loadConfigFile(file);
        // The capture ends before the checks, so that a failure message is printed and not
        // swallowed by it.
        std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_NE(logged.find(std::string("Configuration: ") + file + " is no configuration file of format 1"),
                  std::string::npos)
            << logged;
        EXPECT_EQ(config()->getValue("kept").asInt(), 1) << file;
    }
}

TEST_F(ConfigurationTest, DestroyedInstanceIsReplacedByAFreshOne) {
    config()->setValue("name", Value("old"));
    Configuration::destroyInstance();
    EXPECT_TRUE(config()->getValue("name").isNull());
    // The built-in entries belong to a new instance from the start, with no file loaded or value
    // set.
    EXPECT_FALSE(config()->getValue("cocos2d.x.version").isNull());
}

}  // namespace

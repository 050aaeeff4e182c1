// Every file reader against a few hundred mutants of the project's own
// files (tests/cpp/file_mutator.h): cut short, bytes flipped, numbers at
// their edges, records repeated and nested deep, length fields changed. A
// mutant may be taken or refused; it may not crash the reader, hang it, or
// make it take memory far beyond the mutant's size. The mutants are read in
// a child process (MutantReader), so that a fault is caught and named
// (reader, mutant index and kind, the seed) and the mutant kept under the
// build's Testing/mutants/. QUILLOMAR_MUTANT=<index> reads that one mutant
// in the test's own process instead, for a debugger.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "2d/AnimationCache.h"
#include "2d/LabelAtlas.h"
#include "2d/LabelFonts.h"
#include "2d/ParticleSystemQuad.h"
#include "2d/SpriteFrameCache.h"
#include "2d/TMXTiledMap.h"
#include "2d/TileMapAtlas.h"
#include "3d/Animation3D.h"
#include "3d/ObjReader.h"
#include "3d/PUParticleSystem3D.h"
#include "3d/Terrain.h"
#include "build_paths.h"
#include "cocosbuilder/CCBReader.h"
#include "cocostudio/ArmatureFileReader.h"
#include "cocostudio/Components.h"
#include "cocostudio/UIActions.h"
#include "engine_fixture.h"
#include "extension/AssetsManagerEx.h"
#include "file_mutator.h"
#include "navmesh/NavMesh.h"
#include "platform/Image.h"
#include "platform/Plist.h"
#include "platform/Properties.h"
#include "renderer/Material.h"
#include "renderer/TextureCube.h"
#include "spine/Atlas.h"
#include "spine/SkeletonJson.h"

using namespace cocos2d;
using file_mutator::Format;
using file_mutator::Kind;
namespace fs = std::filesystem;

namespace {

// A reader: the files whose mutants it reads (each beside the files of its
// own folder, copied with it) and the call that reads one, true when the
// file is taken.
struct ReaderRow {
    const char* name;  // the test suite is <name>MutantTest
    Format format;
    std::vector<std::string> fixtures;
    std::function<bool(const std::string& path)> read;
    std::vector<Kind> kinds = {};  // empty: every kind the format has
    int mutants = 300;
};

std::string source(const std::string& relative) { return std::string(build_paths::sourceDir) + "/" + relative; }
std::string jsFiles(const std::string& relative) { return source("tests/js/" + relative); }

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string beside(const std::string& path, const std::string& name) {
    return (fs::path(path).parent_path() / name).string();
}

const std::vector<ReaderRow>& readerRows() {
    static const std::vector<ReaderRow> rows = {
        {"ArmatureFile", Format::Json,
         {jsFiles("armatures.files/armature/hero.json"), jsFiles("armature_data.files/armature/other.json")},
         [](const std::string& path) {
             cocostudio::ArmatureFileContents contents;
             return cocostudio::readArmatureFile(path, &contents);
         }},
        {"UIActionFile", Format::Json, {jsFiles("studio_ui_actions.files/ui/panel.json")},
         [](const std::string& path) {
             // The text as initWithDictionaryEx takes it from a script.
             const std::string text = fileText(path);
             rapidjson::Document document;
             document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
             Node* root = Node::create();
             for (const char* name : {"button", "label"}) {
                 Node* child = Node::create();
                 child->setName(name);
                 root->addChild(child);
             }
             auto* manager = cocostudio::ActionManagerEx::getInstance();
             manager->initWithDictionary("panel.json", document, root);
             for (const char* action : {"slide", "blink", "still"})
                 if (manager->getActionByName("panel.json", action)) return true;
             return false;
         }},
        {"BuilderDocument", Format::Json,
         {jsFiles("builder_documents.files/hero.json"), jsFiles("builder_documents.files/loop.json")},
         [](const std::string& path) {
             auto* reader = new cocosbuilder::CCBReader();
             const bool taken = reader->readNodeGraphFromFile(path.c_str()) != nullptr;
             reader->release();
             return taken;
         }},
        {"Skeleton", Format::Json,
         {source("tests/fixtures/spine/walker.json"), jsFiles("spine_skeleton.files/still.json")},
         [](const std::string& path) {
             auto atlas = spine::Atlas::createFromFile(source("tests/fixtures/spine/walker.atlas"));
             return spine::SkeletonJson::readFile(path, atlas) != nullptr;
         }},
        {"SkeletonAtlas", Format::Lines, {source("tests/fixtures/spine/walker.atlas")},
         [](const std::string& path) { return spine::Atlas::createFromFile(path) != nullptr; }},
        {"ObjModel", Format::Lines,
         {jsFiles("sprite3d.files/two_meshes.obj"), jsFiles("sprite3d.files/cube.obj"),
          source("tests/fixtures/navmesh_plane/plane_wall.obj")},
         [](const std::string& path) {
             MeshDatas meshes;
             MaterialDatas materials;
             NodeDatas nodes;
             return readObj(path, &meshes, &materials, &nodes);
         }},
        {"MtlMaterials", Format::Lines, {jsFiles("sprite3d.files/two_meshes.mtl")},
         [](const std::string& path) {
             MeshDatas meshes;
             MaterialDatas materials;
             NodeDatas nodes;
             return readObj(beside(path, "two_meshes.obj"), &meshes, &materials, &nodes);
         }},
        {"Animation3DClips", Format::Json, {jsFiles("animate3d.files/hero.clips")},
         [](const std::string& path) {
             // The first clip, and a later one by name.
             bool taken = true;
             for (const char* name : {"", "short"}) {
                 Animation3DData data;
                 auto* clip = new Animation3D();
                 taken = Animation3D::readClip(path, name, &data) && clip->init(data) && taken;
                 clip->release();
             }
             return taken;
         }},
        {"ParticleSystem3D", Format::Json, {jsFiles("particles3d.files/fire.json")},
         [](const std::string& path) {
             return PUParticleSystem3D::create(path, beside(path, "fire.material")) != nullptr;
         }},
        {"MaterialFile", Format::Braces,
         {jsFiles("materials.files/rock.material"), jsFiles("particles3d.files/fire.material")},
         [](const std::string& path) { return Material::createWithFilename(path) != nullptr; }},
        {"PropertiesFile", Format::Braces, {jsFiles("properties.files/game.properties")},
         [](const std::string& path) { return Properties::read(path) != nullptr; }},
        {"TerrainHeightMap", Format::Png, {jsFiles("terrain.files/ramp.png")},
         [](const std::string& path) {
             auto* terrain = new Terrain();
             const bool taken = terrain->initHeightMap(path);
             terrain->release();
             return taken;
         }},
        {"TextureCubeFace", Format::Png, {jsFiles("scene3d.files/face.png")},
         [](const std::string& path) {
             const std::string face = jsFiles("scene3d.files/face.png");
             return TextureCube::create(path, face, face, face, face, face) != nullptr;
         }},
        {"NavMeshFile", Format::NavMesh, {std::string(build_paths::navmeshDir) + "/plane.navmesh"},
         [](const std::string& path) {
             return NavMesh::create(path, std::string(build_paths::navmeshDir) + "/plane.json") != nullptr;
         }},
        {"NavMeshSettings", Format::Json, {std::string(build_paths::navmeshDir) + "/plane.json"},
         [](const std::string& path) {
             return NavMesh::create(std::string(build_paths::navmeshDir) + "/plane.navmesh", path) != nullptr;
         }},
        {"AssetsManifest", Format::Json, {source("tests/fixtures/manifest/project.manifest")},
         [](const std::string& path) {
             const std::string text = fileText(path);
             extension::Manifest().parseVersion(text);
             return extension::Manifest().parse(text);
         }},
        {"TmxMap", Format::Xml, {jsFiles("tile_maps.files/map.tmx"), source("sample/res/meadow.tmx")},
         [](const std::string& path) { return TMXTiledMap::create(path) != nullptr; }},
        {"Plist", Format::Xml,
         {jsFiles("file_utils.files/data.plist"), jsFiles("file_utils.files/keys.plist"),
          jsFiles("file_utils.files/list.plist"), jsFiles("file_utils.files/lookup.plist")},
         [](const std::string& path) {
             const std::string text = fileText(path);
             return !plist::read(text.data(), text.size()).isNull();
         }},
        {"SpriteSheetPlist", Format::Xml,
         {jsFiles("sprites.files/sheet.plist"), source("sample/res/blocks.plist"),
          jsFiles("animations.files/frames.plist")},
         [](const std::string& path) {
             SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
             return SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(path);
         }},
        {"AnimationPlist", Format::Xml, {jsFiles("animations.files/animations.plist")},
         [](const std::string& path) {
             AnimationCache::getInstance()->addAnimationsWithFile(path);
             return AnimationCache::getInstance()->getAnimation("walk") != nullptr;
         }},
        {"ParticlePlist", Format::Xml, {jsFiles("particles.files/fire.plist")},
         [](const std::string& path) { return ParticleSystemQuad::create(path) != nullptr; }},
        {"CharMapPlist", Format::Xml, {jsFiles("labels.files/digits.plist")},
         [](const std::string& path) { return LabelAtlas::create("0123", path) != nullptr; }},
        {"BitmapFont", Format::Lines, {jsFiles("labels.files/font.fnt")},
         [](const std::string& path) { return loadBMFont(path, Vec2::ZERO) != nullptr; }},
        {"PngImage", Format::Png,
         {jsFiles("textures.files/rgba.png"), jsFiles("textures.files/grey.png"), jsFiles("textures.files/rgb.png"),
          source("sample/res/blocks.png")},
         [](const std::string& path) {
             Image image;
             return image.initWithImageFile(path);
         }},
        {"JpegImage", Format::Jpeg, {source("tests/peers/fixtures/blue.jpg")},
         [](const std::string& path) {
             Image image;
             return image.initWithImageFile(path);
         }},
        {"TgaTileMap", Format::Tga,
         {jsFiles("tile_maps.files/plain.tga"), jsFiles("tile_maps.files/rle.tga"),
          jsFiles("tile_maps.files/plain32_top.tga")},
         [](const std::string& path) {
             return TileMapAtlas::create(beside(path, "items.png"), path, 8, 8) != nullptr;
         }},
        {"StudioAttributes", Format::Json, {jsFiles("studio_components.files/attributes.json")},
         [](const std::string& path) { return cocostudio::ComAttribute::create()->parse(path); }},
    };
    return rows;
}

// The same seed every run, one per reader.
std::uint32_t seedOf(const char* name) {
    std::uint32_t h = 2166136261u;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    return h;
}

// Memory: a mutant may take its original's peak and this much more, growing
// with its size.
long allowanceKiB(std::size_t bytes) { return 64 * 1024 + 64 * static_cast<long>(bytes / 1024); }

// Time: a few seconds a mutant, stretched as the sanitizers slow code down.
constexpr int kSecondsPerMutant = 5 * QUILLOMAR_TEST_SLOWDOWN;

long residentKiB(const std::string& statm) {
    std::ifstream in(statm);
    long pages = 0, resident = -1;
    if (!(in >> pages >> resident)) return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

#ifdef __SANITIZE_ADDRESS__
}  // namespace
extern "C" {
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                              void (*onFree)(const volatile void*));
}
namespace {

// Under the sanitizers resident memory holds the shadow and the quarantine
// of freed blocks, up to hundreds of megabytes whatever was read: a read's
// memory is its peak of heap bytes in use instead, counted at each
// allocation and free once the reading process has started counting.
std::atomic<long> heapBytes{0}, heapPeak{0};

void countMalloc(const volatile void*, std::size_t size) {
    const long now = heapBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed) + static_cast<long>(size);
    long peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void countFree(const volatile void* p) {
    if (p) heapBytes.fetch_sub(static_cast<long>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

void startCounting() { __sanitizer_install_malloc_and_free_hooks(countMalloc, countFree); }

long memoryNowKiB() {
    heapPeak.store(heapBytes.load());
    return heapBytes.load() / 1024;
}

long memoryPeakKiB() { return heapPeak.load() / 1024; }

// A read that runs away is stopped once its resident memory passes this,
// the sanitizer's share allowed for.
long runawayKiB(long limitKiB) { return 4 * limitKiB + 256 * 1024; }
#else
void startCounting() {}

// Resident memory, its peak reset. A heap with more free memory than a
// read's fixed allowance gives it back first, or a read would fill it
// unseen: what the test program's earlier tests left (the process is a
// fork of it), or an earlier read. Only past that: giving back what every
// read frees makes the reads take twice as long.
long memoryNowKiB() {
    if (mallinfo2().fordblks > std::size_t{64} << 20) malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return residentKiB("/proc/self/statm");
}

long memoryPeakKiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
    return -1;
}

long runawayKiB(long limitKiB) { return limitKiB; }
#endif

// What a read left behind goes, as between two tests: autoreleased objects,
// the director with its caches (textures, sprite frames, animations), the
// UI actions.
void resetEngine() {
    cocostudio::ActionManagerEx::destroyInstance();
    ScriptEngineManager::destroyInstance();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Director::getInstance()->end();
    Director::getInstance()->mainLoop();
}

template <class T>
bool sendAll(int fd, const T& value) {
    return write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

struct Outcome {
    bool fault = false;
    bool taken = false;
    std::string what;  // the fault
    long growthKiB = 0;  // the read's peak memory over its start
};

// A child process that reads the files on request, one at a time, as the
// parent writes them: a mutant then costs its read, not a process. It
// reports each read's start and its end; a read that crashes, runs past the
// time limit or past its memory limit ends the process (killed when it does
// not end itself), and the next read starts another. Its standard output
// (the readers' log lines) is dropped, its standard error goes to a file.
class MutantReader {
public:
    MutantReader(const ReaderRow& row, std::vector<std::string> paths, std::string errors,
                 int seconds = kSecondsPerMutant)
        : _row(row), _paths(std::move(paths)), _errors(std::move(errors)), _seconds(seconds) {}
    ~MutantReader() { stop(); }
    MutantReader(const MutantReader&) = delete;
    MutantReader& operator=(const MutantReader&) = delete;

    Outcome read(std::uint32_t file, long limitKiB);
    // Reads its process made before the next one (0: the next starts one).
    int readsBefore() const { return _pid > 0 ? _reads : 0; }
    // The fault's report on standard error: the sanitizer's from its first
    // line, else the last lines.
    std::string errors() const;

private:
    struct Done {
        long taken;
        long growthKiB;
    };

    void start();
    [[noreturn]] void serve(int requests, int replies);
    // Ends the process; how it ended.
    std::string stop(bool kill = true);

    const ReaderRow& _row;
    std::vector<std::string> _paths;
    std::string _errors;
    int _seconds;  // the time limit of a read
    pid_t _pid = -1;
    int _pidfd = -1, _requests = -1, _replies = -1;
    int _reads = 0;
};

void MutantReader::start() {
    int requests[2], replies[2];
    if (pipe2(requests, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0) return;
    std::fflush(nullptr);
    _pid = fork();
    if (_pid < 0) {
        for (int fd : {requests[0], requests[1], replies[0], replies[1]}) close(fd);
        return;
    }
    if (_pid == 0) {
        close(requests[1]);
        close(replies[0]);
        serve(requests[0], replies[1]);
    }
    close(requests[0]);
    close(replies[1]);
    _requests = requests[1];
    _replies = replies[0];
    _pidfd = static_cast<int>(syscall(SYS_pidfd_open, _pid, 0));
    _reads = 0;
}

void MutantReader::serve(int requests, int replies) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
    dup2(open(_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    startCounting();
    std::uint32_t file;
    while (::read(requests, &file, sizeof file) == sizeof file && file < _paths.size()) {
        const long start = memoryNowKiB();
        // Resident memory for the parent to watch while it reads.
        if (!sendAll(replies, residentKiB("/proc/self/statm"))) break;
        const bool taken = _row.read(_paths[file]);
        const Done done{taken, memoryPeakKiB() - start};
        resetEngine();
        if (!sendAll(replies, done)) break;
    }
    _exit(0);
}

std::string MutantReader::stop(bool kill) {
    if (_pid <= 0) return "";
    if (kill) ::kill(_pid, SIGKILL);
    int status = 0;
    while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    for (int fd : {_pidfd, _requests, _replies})
        if (fd >= 0) close(fd);
    _pid = _pidfd = _requests = _replies = -1;
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    // The sanitizers end the process with status 1 after their report.
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

Outcome MutantReader::read(std::uint32_t file, long limitKiB) {
    if (_pid <= 0) start();
    if (_pid <= 0 || !sendAll(_requests, file)) return {true, false, "no process to read in: " + stop()};
    ++_reads;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(_seconds);
    const std::string statm = "/proc/" + std::to_string(_pid) + "/statm";
    long startKiB = -1;
    for (;;) {
        pollfd ready[2] = {{_replies, POLLIN, 0}, {_pidfd, POLLIN, 0}};
        poll(ready, 2, 5);
        if (ready[0].revents & POLLIN) {
            if (startKiB < 0) {
                if (::read(_replies, &startKiB, sizeof startKiB) != sizeof startKiB) startKiB = -1;
                continue;
            }
            Done done{};
            if (::read(_replies, &done, sizeof done) == sizeof done) {
                if (done.growthKiB > limitKiB)
                    return {true, false, "took " + std::to_string(done.growthKiB / 1024) + " MiB: " + stop()};
                return {false, done.taken != 0, "", done.growthKiB};
            }
        }
        if (ready[0].revents || ready[1].revents) return {true, false, stop(false)};
        // Sampled while it reads, so that a runaway read is stopped early.
        if (startKiB >= 0 && residentKiB(statm) - startKiB > runawayKiB(limitKiB))
            return {true, false, "took more than " + std::to_string(runawayKiB(limitKiB) / 1024) + " MiB: " + stop()};
        if (std::chrono::steady_clock::now() > deadline)
            return {true, false, "still reading after " + std::to_string(_seconds) + " s: " + stop()};
    }
}

std::string MutantReader::errors() const {
    std::vector<std::string> lines;
    std::ifstream in(_errors);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::size_t first = lines.size() > 12 ? lines.size() - 12 : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("ERROR: ") != std::string::npos || lines[i].find("runtime error:") != std::string::npos) {
            first = i;
            break;
        }
    }
    std::string text;
    for (std::size_t i = first; i < lines.size() && i < first + 24; ++i) text += "    " + lines[i] + "\n";
    return text;
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class FileMutantTest : public EngineTest {
public:
    explicit FileMutantTest(const ReaderRow& row) : _row(row) {}

    void TestBody() override;

protected:
    void SetUp() override {
        _work = fs::temp_directory_path() / ("file_mutants_" + std::to_string(::getpid()) + "_" + _row.name);
        fs::remove_all(_work);
        for (std::size_t i = 0; i < _row.fixtures.size(); ++i) {
            const fs::path file(_row.fixtures[i]);
            const fs::path folder = _work / std::to_string(i);
            fs::create_directories(folder);
            for (const auto& entry : fs::directory_iterator(file.parent_path()))
                if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
            _originals.push_back(fileText(file.string()));
            _paths.push_back((folder / file.filename()).string());
        }
    }
    void TearDown() override {
        fs::remove_all(_work);
        EngineTest::TearDown();
    }

private:
    std::string save(std::size_t index, std::uint32_t file, const std::string& bytes) const {
        const fs::path folder = build_paths::mutantDir;
        fs::create_directories(folder);
        const fs::path saved = folder / (std::string(_row.name) + "-" + std::to_string(index) + "-" +
                                         fs::path(_paths[file]).filename().string());
        writeFile(saved.string(), bytes);
        return saved.string();
    }

    const ReaderRow& _row;
    fs::path _work;
    std::vector<std::string> _originals;
    std::vector<std::string> _paths;  // the copies, each mutant written over its original's
};

void FileMutantTest::TestBody() {
    const ReaderRow& row = _row;
    const std::uint32_t seed = seedOf(row.name);
    const std::vector<Kind> kinds = row.kinds.empty() ? file_mutator::kindsOf(row.format) : row.kinds;
    const auto files = static_cast<std::uint32_t>(_paths.size());
    // The mutant `index`: the same every run.
    auto mutant = [&](std::size_t index, Kind* kind, std::uint32_t* file) {
        std::seed_seq seq{seed, static_cast<std::uint32_t>(index)};
        std::mt19937 random(seq);
        *kind = kinds[index % kinds.size()];
        *file = random() % files;
        return file_mutator::mutate(_originals[*file], row.format, *kind, random);
    };

    if (const char* only = std::getenv("QUILLOMAR_MUTANT")) {
        Kind kind;
        std::uint32_t file;
        const std::size_t index = std::strtoul(only, nullptr, 10);
        const std::string bytes = mutant(index, &kind, &file);
        writeFile(_paths[file], bytes);
        std::printf("%s: mutant %zu (%s, saved as %s)\n", row.name, index, file_mutator::kindName(kind),
                    save(index, file, bytes).c_str());
        std::printf("%s\n", row.read(_paths[file]) ? "taken" : "refused");
        return;
    }

    MutantReader reader(row, _paths, (_work / "stderr.txt").string());
    // Each original is taken, and sets the memory its mutants may add to
    // (the most of them, the first read's start-up included: a process
    // reads many).
    long baselineKiB = 0;
    for (std::uint32_t file = 0; file < files; ++file) {
        const Outcome o = reader.read(file, allowanceKiB(_originals[file].size()));
        ASSERT_FALSE(o.fault) << row.name << ": the original " << _paths[file] << " " << o.what << "\n"
                              << reader.errors();
        ASSERT_TRUE(o.taken) << row.name << ": the original " << _paths[file] << " is refused";
        baselineKiB = std::max(baselineKiB, o.growthKiB);
    }

    int taken = 0, faults = 0, slowest = 0, largest = 0;
    long most = 0;
    double slowestSeconds = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < row.mutants; ++i) {
        Kind kind;
        std::uint32_t file;
        const std::string bytes = mutant(i, &kind, &file);
        writeFile(_paths[file], bytes);
        const long limitKiB = baselineKiB + allowanceKiB(bytes.size());
        const int before = reader.readsBefore();
        const auto readStart = std::chrono::steady_clock::now();
        Outcome o = reader.read(file, limitKiB);
        const double readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - readStart).count();
        if (readSeconds > slowestSeconds) {
            slowestSeconds = readSeconds;
            slowest = i;
        }
        if (o.fault && before > 0) {
            // Read again in a process of its own: an earlier mutant may
            // have left the process broken.
            const std::string after = o.what;
            o = reader.read(file, limitKiB);
            if (!o.fault)
                o = {true, false, after + ", but only after the " + std::to_string(before) +
                                  " mutants before it in the same process (read alone it is " +
                                  (o.taken ? "taken" : "refused") + ")"};
        }
        if (o.growthKiB > most) {
            most = o.growthKiB;
            largest = i;
        }
        taken += o.taken;
        if (o.fault && ++faults <= 5) {
            ADD_FAILURE() << row.name << ": mutant " << i << " (" << file_mutator::kindName(kind) << " of "
                          << fs::path(_paths[file]).filename().string() << ", " << bytes.size() << " bytes, seed "
                          << seed << ") " << o.what << "; saved as " << save(i, file, bytes) << "\n"
                          << reader.errors();
        }
    }
    EXPECT_EQ(faults, 0) << row.name << ": mutants that crashed, hung or took too much memory";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ mutants  ] %s: %d mutants (seed %u) in %.1f s: %d taken, %d refused, %d faults; "
                "the slowest %d (%s) %.2f s, the most memory %d (%s) %.1f MiB\n",
                row.name, row.mutants, seed, seconds, taken, row.mutants - taken, faults, slowest,
                file_mutator::kindName(kinds[slowest % kinds.size()]), slowestSeconds, largest,
                file_mutator::kindName(kinds[largest % kinds.size()]), most / 1024.0);
}

// The reading process tells a read that crashes, hangs or takes too much
// memory from one that is taken or refused, and reads on after a fault.
TEST(MutantReaderTest, TellsFaultsFromReads) {
    const ReaderRow row{"fake", Format::Lines, {}, [](const std::string& what) {
                            if (what == "crash") {
                                // A fault, not a raised signal: once an earlier test in the
                                // process has started the JS engine, its handler takes a
                                // raised SIGSEGV and returns.
                                volatile int* volatile nowhere = nullptr;
                                *nowhere = 1;
                            }
                            if (what == "hang")
                                for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                            if (what == "memory") {
                                static std::vector<char> held;
                                held.assign(std::size_t{256} << 20, 1);
                            }
                            return what != "refused";
                        }};
    const std::string errors = (fs::temp_directory_path() / ("mutant_reader_" + std::to_string(::getpid()))).string();
    MutantReader reader(row, {"taken", "refused", "crash", "hang", "memory"}, errors, 2 * QUILLOMAR_TEST_SLOWDOWN);
    struct Case {
        std::uint32_t file;
        bool fault;
        bool taken;
        const char* what;  // in the fault's description
    };
    const Case cases[] = {
        {0, false, true, ""},
        {1, false, false, ""},
        {2, true, false, ""},
        {0, false, true, ""},
        {3, true, false, "still reading after"},
        {4, true, false, "took"},
        {1, false, false, ""},
    };
    for (const Case& c : cases) {
        const Outcome o = reader.read(c.file, allowanceKiB(1000));
        EXPECT_EQ(o.fault, c.fault) << c.file << ": " << o.what;
        EXPECT_EQ(o.taken, c.taken) << c.file;
        EXPECT_NE(o.what.find(c.what), std::string::npos) << c.file << ": " << o.what;
    }
    fs::remove(errors);
}

[[maybe_unused]] const bool kRegistered = [] {
    for (const ReaderRow& row : readerRows()) {
        testing::RegisterTest((std::string(row.name) + "MutantTest").c_str(), "SurvivesItsMutants", nullptr, nullptr,
                              __FILE__, __LINE__, [&row]() -> FileMutantTest* { return new FileMutantTest(row); });
    }
    return true;
}();

}  // namespace

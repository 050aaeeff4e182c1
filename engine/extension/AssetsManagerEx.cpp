/*
 * Updates a game's files from a server: it compares the local manifest's version with the remote
 * one, downloads the assets that differ, checks them against the manifest and moves them into a
 * storage folder that is searched first. Control runs from checkUpdate or update through the
 * downloader's callbacks to onVersion, onManifest and compareWithRemote, then circles through
 * startNextDownloads until finishUpdate saves the manifest. The state field decides which calls
 * are accepted, and results reach listeners as events. The queue, the running jobs and the failed
 * list point into the remote manifest, which must outlive them.
 */
#include "extension/AssetsManagerEx.h"

#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "base/JsonText.h"
#include "base/KeepAlive.h"
#include "network/Downloader.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace cocos2d {
namespace extension {

namespace {

// The fetches of the manifest files, among the asset ids (which never start
// with '@': see storedPathOf).
const char kVersionTask[] = "@version";
const char kManifestTask[] = "@manifest";
// The folder downloads go to before they are checked, in the storage folder;
// no asset may use the name.
const char kDownloadFolder[] = ".assets-download";
// Downloads at a time.
constexpr std::size_t kParallelDownloads = 8;

// False for an empty string too, so an empty version part, as in "1..2", is compared as text
// rather than as a number.
bool isDigits(const std::string& s) { return !s.empty() && std::all_of(s.begin(), s.end(), ::isdigit); }

// Gives one part more than there are separators, empty ones included: "a//b" split at '/' is "a",
// "", "b". An empty string gives one empty part, so callers may use front() without a test.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.find(separator, start);
        // When no separator is left, end is npos and the count is huge; substr cuts it at the end
        // of the string.
        parts.push_back(s.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The SHA-256 of a file in lower-case hex, and its size; false when it
// cannot be read.
bool hashFile(const std::string& path, std::string* hex, std::uint64_t* size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return false;
    std::vector<char> buffer(1 << 16);
    *size = 0;
    // Reads in blocks of 65536 bytes. A file of 100000 bytes gives 65536, then 34464 with the
    // stream at its end, which stops the loop; a file of exactly 65536 bytes stops at the next
    // read, which gets nothing.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize n = in.gcount();
        if (n <= 0) break;
        *size += static_cast<std::uint64_t>(n);
        if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(n)) != 1) return false;
    }
    // The end of the file also leaves the stream in a failed state; bad() singles out a real read
    // error, which would otherwise pass off a partial hash as the whole file's.
    if (in.bad()) return false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return false;
    static const char kHex[] = "0123456789abcdef";
    hex->clear();
    for (unsigned i = 0; i < length; ++i) {
        // The high four bits come first: the byte 0xa7 adds "a7". The 32 bytes of a SHA-256 thus
        // become 64 characters, the form Manifest::read demands.
        hex->push_back(kHex[digest[i] >> 4]);
        hex->push_back(kHex[digest[i] & 15]);
    }
    return true;
}

// Writes `text` to `path` through a temporary file beside it, so that a
// failed write leaves the old file.
bool writeFileAtomically(const std::string& path, const std::string& text) {
    const std::string part = path + ".part";
    {
        // The inner block closes the file before it is renamed. A stream that failed to open or to
        // write stays failed, so testing the flush covers those steps as well.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(part, path, error);
    if (error) fs::remove(part, error);
    return !error;
}

// Puts the storage folder, then the manifest's search paths below it (as
// `storedPathOf` gives them; empty ones are refused paths), before the file
// search paths there are: what updates stored is found first.
template <class StoredPathOf>
void putStoredPathsFirst(FileUtils* files, const std::string& storagePath, const std::vector<std::string>& searchPaths,
                         StoredPathOf&& storedPathOf) {
    // The storage folder itself leads, ahead of the manifest's own search paths, which keep their
    // order among themselves.
    std::vector<std::string> paths{storagePath};
    for (const std::string& p : searchPaths) {
        if (std::string full = storedPathOf(p); !full.empty()) paths.push_back(full + "/");
    }
    // Each of the others once, after them.
    const std::unordered_set<std::string> first(paths.begin(), paths.end());
    // This filter lets the function run again after each update without the list gaining
    // duplicates: with "S/" and "S/res/" put first, a current list of "S/", "S/res/", "app/" adds
    // just "app/".
    for (std::string& p : files->getSearchPaths()) {
        if (!first.count(p)) paths.push_back(std::move(p));
    }
    files->setSearchPaths(paths);
}

// A manifest file's text; empty (no manifest) when it is too large to be one,
// so that it is never read whole.
std::string manifestText(FileUtils* files, const std::string& path) {
    const long size = files->getFileSize(path);
    if (size < 0 || static_cast<unsigned long>(size) > Manifest::kMaxBytes) return "";
    return files->getStringFromFile(path);
}

// The view borrows the vector's bytes, so it must not be used after the vector is changed or
// destroyed.
std::string_view textOf(const std::vector<unsigned char>& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace

// --- the manifest --------------------------------------------------------------

bool Manifest::parse(std::string_view json) { return read(json, true); }
// Takes the version and the addresses but neither assets nor search paths. The manifest then
// counts as having its version loaded, not as loaded, so isLoaded-style checks must not be
// expected to pass after it.
bool Manifest::parseVersion(std::string_view json) { return read(json, false); }

// Everything is read into locals and stored in the members at the end, so a manifest that is
// refused halfway leaves the object as it was.
bool Manifest::read(std::string_view json, bool withAssets) {
    if (json.size() > kMaxBytes) return false;
    rapidjson::Document document;
    if (!parseJson(document, json) || !document.IsObject()) return false;
    // A missing key is accepted and leaves the output empty; a key with a value that is no string
    // refuses the whole manifest.
    auto text = [&](const char* key, std::string* out) {
        auto found = document.FindMember(key);
        if (found == document.MemberEnd()) return true;
        if (!found->value.IsString()) return false;
        out->assign(found->value.GetString(), found->value.GetStringLength());
        return true;
    };
    std::string packageUrl, manifestUrl, versionUrl, version;
    // Of the four texts only the version is required, since every decision to update rests on
    // comparing it.
    if (!text("packageUrl", &packageUrl) || !text("remoteManifestUrl", &manifestUrl) ||
        !text("remoteVersionUrl", &versionUrl) || !text("version", &version) || version.empty())
        return false;
    std::vector<std::string> searchPaths;
    Assets assets;
    if (withAssets) {
        if (auto found = document.FindMember("searchPaths"); found != document.MemberEnd()) {
            if (!found->value.IsArray() || found->value.Size() > kMaxSearchPaths) return false;
            for (const auto& path : found->value.GetArray()) {
                if (!path.IsString()) return false;
                searchPaths.emplace_back(path.GetString(), path.GetStringLength());
            }
        }
        auto found = document.FindMember("assets");
        if (found == document.MemberEnd() || !found->value.IsObject()) return false;
        for (const auto& entry : found->value.GetObject()) {
            const auto& value = entry.value;
            if (!value.IsObject()) return false;
            Asset asset;
            auto size = value.FindMember("size");
            // The size is required because progress is weighted by it and a finished download is
            // checked against it. Negative or fractional numbers are no Uint64 and are refused.
            if (size == value.MemberEnd() || !size->value.IsUint64()) return false;
            asset.size = size->value.GetUint64();
            if (auto hash = value.FindMember("sha256"); hash != value.MemberEnd()) {
                if (!hash->value.IsString() || hash->value.GetStringLength() != 64) return false;
                asset.sha256.assign(hash->value.GetString(), 64);
                // Hashes may be written in either case in the manifest; hashFile produces lower
                // case and the two are compared as plain strings.
                std::transform(asset.sha256.begin(), asset.sha256.end(), asset.sha256.begin(), ::tolower);
                if (asset.sha256.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
            }
            // At the end first: manifests are mostly written in path order.
            const std::size_t before = assets.size();
            assets.emplace_hint(assets.end(), std::piecewise_construct,
                                std::forward_as_tuple(entry.name.GetString(), entry.name.GetStringLength()),
                                std::forward_as_tuple(std::move(asset)));
            // The map does not grow when the id is there already, so an asset listed twice refuses
            // the manifest.
            if (assets.size() == before) return false;
        }
    }
    _text = json;
    _packageUrl = packageUrl;
    // Asset ids are appended to this address as they are: "files/v2" becomes "files/v2/", so that
    // "a.png" gives "files/v2/a.png". An empty address stays empty.
    if (!_packageUrl.empty() && _packageUrl.back() != '/') _packageUrl.push_back('/');
    _manifestUrl = manifestUrl;
    _versionUrl = versionUrl;
    _version = version;
    _searchPaths = std::move(searchPaths);
    _assets = std::move(assets);
    _versionLoaded = true;
    _loaded = withAssets;
    return true;
}

// Compares part by part and returns -1, 0 or 1. A missing part counts as "0", so "1.2" equals
// "1.2.0".
int Manifest::compareVersions(const std::string& a, const std::string& b) {
    const std::vector<std::string> left = split(a, '.'), right = split(b, '.');
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::string l = i < left.size() ? left[i] : "0";
        std::string r = i < right.size() ? right[i] : "0";
        // Number parts are compared by length once their leading zeros are gone: in "1.10" against
        // "1.9", "10" is longer than "9", so the first is newer. No conversion takes place, so
        // long numbers cannot overflow.
        if (isDigits(l) && isDigits(r)) {
            // As numbers of any length: without leading zeros, the longer is larger.
            l.erase(0, std::min(l.find_first_not_of('0'), l.size() - 1));
            // At least one digit is kept: for "000" the search finds nothing, the erase stops at
            // size minus one, and "0" remains.
            r.erase(0, std::min(r.find_first_not_of('0'), r.size() - 1));
            if (l.size() != r.size()) return l.size() < r.size() ? -1 : 1;
        }
        // Reached with digits of equal length, where text order is number order, or with a part
        // that is not all digits: "2b" sorts after "2".
        if (const int c = l.compare(r); c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

// --- the manager -------------------------------------------------------------------

const char* const AssetsManagerEx::kEventName = "__cc_assets_manager_event";
const char* const AssetsManagerEx::kManifestFileName = "project.manifest";

// The manager is autoreleased; a caller that wants it beyond the current pool has to retain it.
AssetsManagerEx* AssetsManagerEx::create(const std::string& manifestUrl, const std::string& storagePath) {
    auto* manager = new AssetsManagerEx(manifestUrl, storagePath);
    manager->autorelease();
    return manager;
}

AssetsManagerEx::AssetsManagerEx(const std::string& manifestUrl, const std::string& storagePath)
    : _manifestUrl(manifestUrl), _storagePath(storagePath) {
    // A path that does not start with '/' is taken as lying below the writable folder.
    if (_storagePath.empty() || _storagePath.front() != '/')
        _storagePath = FileUtils::getInstance()->getWritablePath() + _storagePath;
    // storedPathOf compares normalized paths with this one as a prefix, so it must be normalized
    // too. The closing slash matters there: without it "/data/up" would also match "/data/up2".
    _storagePath = fs::path(_storagePath).lexically_normal().string();
    if (_storagePath.back() != '/') _storagePath.push_back('/');
    std::error_code ignored;
    fs::create_directories(_storagePath, ignored);
    loadLocalManifest();
}

AssetsManagerEx::~AssetsManagerEx() {
    // Transfers in flight end here, before what their callbacks use.
    _downloader.reset();
    // After a finished update both pointers name the same manifest. Each holds a reference of its
    // own, so both are released.
    if (_localManifest) _localManifest->release();
    if (_remoteManifest) _remoteManifest->release();
}

// Reads the manifest that came with the game and the one saved by the last update, and keeps one
// of them. If neither parses, _localManifest is still set but not loaded, which checkUpdate and
// update report as an error.
void AssetsManagerEx::loadLocalManifest() {
    FileUtils* files = FileUtils::getInstance();
    auto* bundled = new Manifest();
    if (const std::string path = files->fullPathForFilename(_manifestUrl); !path.empty())
        bundled->parse(manifestText(files, path));
    auto* saved = new Manifest();
    const std::string savedPath = _storagePath + kManifestFileName;
    if (files->isFileExist(savedPath)) saved->parse(manifestText(files, savedPath));
    // The last update's manifest, unless the game came with a newer one.
    const bool useSaved = saved->isLoaded() && (!bundled->isLoaded() ||
                                                Manifest::compareVersions(saved->getVersion(), bundled->getVersion()) >= 0);
    // Both manifests start with one reference from new: the chosen one hands it to _localManifest,
    // the other gives it up here. At equal versions the saved one wins.
    _localManifest = useSaved ? saved : bundled;
    (useSaved ? bundled : saved)->release();
    if (useSaved) {
        // What earlier updates stored is found first.
        putStoredPathsFirst(files, _storagePath, _localManifest->getSearchPaths(),
                            [this](const std::string& p) { return storedPathOf(p); });
    }
}

// Turns an asset id or a search path from a manifest into a full path below the storage folder, or
// an empty string when it is refused. Manifests come from outside, so each path used for storing
// goes through here.
std::string AssetsManagerEx::storedPathOf(const std::string& assetPath) const {
    // The length 2 is given because the set holds a null character, at which a plain literal would
    // end. JSON strings can carry one, and file functions would cut the path there.
    if (assetPath.empty() || assetPath.front() == '/' || assetPath.find_first_of(std::string("\\\0", 2)) != std::string::npos)
        return "";
    const std::vector<std::string> parts = split(assetPath, '/');
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..") return "";
    }
    // The first folder must not be the download folder, since finishUpdate removes that with all
    // it holds.
    if (parts.front() == kDownloadFolder) return "";
    const std::string full = fs::path(_storagePath + assetPath).lexically_normal().string();
    // The result must start with the storage path and be longer than it, so that it names
    // something inside the folder and not the folder itself.
    if (full.compare(0, _storagePath.size(), _storagePath) != 0 || full.size() == _storagePath.size()) return "";
    return full;
}

std::string AssetsManagerEx::temporaryPathOf(const Job& job) const {
    // One flat name per asset of the round: its place in the round.
    return _storagePath + kDownloadFolder + "/" + std::to_string(job.place);
}

// Sends one event with the progress as it stands, so callers update the counters and the state
// first. Listeners run inside this call and may start another check or update, so the code after
// it must not rely on an unchanged state.
void AssetsManagerEx::dispatch(int code, const std::string& assetId, const std::string& message, int curle,
                               int curlm) {
    // With 3 of 4 files done this is 75. A round without files gives 0 rather than a division by
    // zero.
    const float byFile = _totalFiles ? 100.0f * static_cast<float>(_doneFiles) / static_cast<float>(_totalFiles) : 0;
    const float byBytes =
        _totalBytes ? std::min(100.0f, 100.0f * static_cast<float>(_doneBytes) / static_cast<float>(_totalBytes)) : byFile;
    // On the heap: a listener may keep the event.
    auto* event = new EventAssetsManagerEx(kEventName, this, static_cast<EventAssetsManagerEx::EventCode>(code),
                                           byBytes, byFile, assetId, message, curle, curlm);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(event);
    event->release();
}

network::Downloader& AssetsManagerEx::downloader() {
    if (!_downloader) _downloader = std::make_unique<network::Downloader>();
    // Set each time: a restart cancels every downloader and drops its callbacks.
    network::Downloader& d = *_downloader;
    d.onDataTaskSuccess = [this](const network::DownloadTask& task, std::vector<unsigned char>& data) {
        // Listeners run during the handlers below and may drop the last outside reference, so each
        // handler holds the manager until it returns.
        KeepAlive<AssetsManagerEx> keep(this);
        if (task.identifier == kVersionTask)
            onVersion(data);
        else
            onManifest(data);
    };
    d.onFileTaskSuccess = [this](const network::DownloadTask& task) {
        KeepAlive<AssetsManagerEx> keep(this);
        onAssetDownloaded(task.identifier);
        // A finished job has freed its place, so the next one is started here; this call also
        // notices the end of the round.
        startNextDownloads();
    };
    d.onTaskProgress = [this](const network::DownloadTask& task, int64_t, int64_t total, int64_t) {
        // Progress is counted for assets alone; the version and manifest fetches have names
        // starting with '@' and no entry among the running jobs.
        if (task.identifier.empty() || task.identifier.front() == '@') return;
        KeepAlive<AssetsManagerEx> keep(this);
        onAssetProgress(task.identifier, static_cast<std::uint64_t>(total));
    };
    d.onTaskError = [this](const network::DownloadTask& task, int, int internal, const std::string& why) {
        KeepAlive<AssetsManagerEx> keep(this);
        if (task.identifier == kVersionTask)
            fetchManifest();  // the manifest tells the version too
        else if (task.identifier == kManifestTask)
            onFetchError(internal, why);
        else {
            // A failed asset does not end the round: it is recorded for a retry, and the others go
            // on.
            onAssetFailed(task.identifier, why, internal);
            startNextDownloads();
        }
    };
    return d;
}

namespace {
// The states in which transfers may be under way. checkUpdate and update do nothing in them, so
// two rounds never share the queue and the counters.
bool busy(AssetsManagerEx::State state) {
    using State = AssetsManagerEx::State;
    return state == State::DOWNLOADING_VERSION || state == State::DOWNLOADING_MANIFEST || state == State::UPDATING;
}
}  // namespace

void AssetsManagerEx::checkUpdate() {
    if (busy(_state)) return;
    _updateAfterCheck = false;
    if (!_localManifest->isLoaded()) return dispatch(int(EventAssetsManagerEx::EventCode::ERROR_NO_LOCAL_MANIFEST));
    // The version file is the smaller fetch and can settle the matter alone; without an address
    // for it the manifest is fetched directly.
    if (!_localManifest->getVersionFileUrl().empty())
        fetchVersion();
    else
        fetchManifest();
}

void AssetsManagerEx::update() {
    if (busy(_state)) return;
    if (!_localManifest->isLoaded()) return dispatch(int(EventAssetsManagerEx::EventCode::ERROR_NO_LOCAL_MANIFEST));
    // A check has already found a newer manifest, so the download starts from it without another
    // fetch. compareWithRemote sees NEED_UPDATE and goes on to startUpdate.
    if (_state == State::NEED_UPDATE && _remoteManifest) return compareWithRemote(_remoteManifest->getVersion());
    checkUpdate();
    // Set after the call because checkUpdate clears it; compareWithRemote reads it when the remote
    // manifest has arrived.
    _updateAfterCheck = true;
}

// Retries just the assets the last round could not store, using the remote manifest still held.
// Does nothing unless the state is FAIL_TO_UPDATE and some asset is on the list.
void AssetsManagerEx::downloadFailedAssets() {
    if (_state != State::FAIL_TO_UPDATE || _failed.empty()) return;
    startUpdate(std::move(_failed));
}

void AssetsManagerEx::fetchVersion() {
    // The state is set before the task is created, so that another checkUpdate or update finds the
    // manager busy.
    _state = State::DOWNLOADING_VERSION;
    downloader().createDownloadDataTask(_localManifest->getVersionFileUrl(), kVersionTask);
}

void AssetsManagerEx::fetchManifest() {
    _state = State::DOWNLOADING_MANIFEST;
    downloader().createDownloadDataTask(_localManifest->getManifestFileUrl(), kManifestTask);
}

void AssetsManagerEx::onVersion(std::vector<unsigned char>& data) {
    Manifest version;
    // An unreadable version file is no error: the manifest holds the version too and decides in
    // its place.
    if (!version.parseVersion(textOf(data))) return fetchManifest();
    _state = State::VERSION_LOADED;
    if (Manifest::compareVersions(version.getVersion(), _localManifest->getVersion()) > 0) return fetchManifest();
    _state = State::UP_TO_DATE;
    dispatch(int(EventAssetsManagerEx::EventCode::ALREADY_UP_TO_DATE));
}

void AssetsManagerEx::onManifest(std::vector<unsigned char>& data) {
    auto* remote = new Manifest();
    if (!remote->parse(textOf(data))) {
        // The failed parse drops just the new object; an earlier remote manifest and the failed
        // list that points into it are kept.
        remote->release();
        _state = State::FAIL_TO_UPDATE;
        return dispatch(int(EventAssetsManagerEx::EventCode::ERROR_PARSE_MANIFEST), "",
                        data.size() > Manifest::kMaxBytes
                            ? "the remote manifest is larger than " + std::to_string(Manifest::kMaxBytes) + " bytes"
                            : "the remote manifest is no manifest");
    }
    // What failed before was of the manifest replaced.
    _failed.clear();
    // The failed list is emptied before this release, as its pointers would otherwise dangle.
    if (_remoteManifest) _remoteManifest->release();
    _remoteManifest = remote;
    _state = State::MANIFEST_LOADED;
    compareWithRemote(remote->getVersion());
}

void AssetsManagerEx::onFetchError(int curle, const std::string& why) {
    _state = State::FAIL_TO_UPDATE;
    dispatch(int(EventAssetsManagerEx::EventCode::ERROR_DOWNLOAD_MANIFEST), "", why, curle);
}

// Called when a manifest has arrived and again by update after NEED_UPDATE. It ends in one of
// three ways: up to date, a new version announced, or a download round started.
void AssetsManagerEx::compareWithRemote(const std::string& remoteVersion) {
    if (Manifest::compareVersions(remoteVersion, _localManifest->getVersion()) <= 0) {
        _state = State::UP_TO_DATE;
        return dispatch(int(EventAssetsManagerEx::EventCode::ALREADY_UP_TO_DATE));
    }
    // Read before the state changes: NEED_UPDATE here means that update was called after an
    // earlier check. A plain checkUpdate has neither condition and stops at announcing the
    // version.
    const bool updateNow = _updateAfterCheck || _state == State::NEED_UPDATE;
    _updateAfterCheck = false;
    if (!updateNow) {
        _state = State::NEED_UPDATE;
        return dispatch(int(EventAssetsManagerEx::EventCode::NEW_VERSION_FOUND));
    }
    // What is new or changed since the local manifest: both lists are in
    // path order, so one walk through both finds each asset's old entry.
    std::vector<const Entry*> changed;
    // With local a, c and remote a, b, c: a is compared with a; for b the walk stops at c, so b is
    // new; c then meets its old entry. An asset without a hash always counts as changed, since an
    // equal size does not show equal content. Entries found only in the local manifest are passed
    // over, and their files stay.
    const auto& local = _localManifest->getAssets();
    auto old = local.begin();
    for (const Entry& entry : _remoteManifest->getAssets()) {
        const auto& [id, asset] = entry;
        while (old != local.end() && old->first < id) ++old;
        if (old == local.end() || old->first != id || old->second.size != asset.size ||
            old->second.sha256 != asset.sha256 || asset.sha256.empty())
            changed.push_back(&entry);
    }
    startUpdate(std::move(changed));
}

// Begins a round, either with what changed or with what failed before. The list is taken by value,
// so clearing _failed does not touch a list that downloadFailedAssets moved out of it.
void AssetsManagerEx::startUpdate(std::vector<const Entry*> assets) {
    _state = State::UPDATING;
    ++_generation;
    _failed.clear();
    _running.clear();
    _queue = std::move(assets);
    std::reverse(_queue.begin(), _queue.end());  // taken from the back, in manifest order
    _totalFiles = _queue.size();
    _doneFiles = 0;
    _totalBytes = 0;
    _doneBytes = 0;
    for (const Entry* entry : _queue) _totalBytes += entry->second.size;
    // The download folder is made by the first download (the downloader
    // makes a file's folders), so a round that downloads nothing makes none.
    startNextDownloads();
}

// Fills the free download places from the queue and ends the round when nothing is queued or
// running. It is called at the start and after each asset, so a round with nothing to download
// finishes at once.
void AssetsManagerEx::startNextDownloads() {
    const unsigned generation = _generation;
    // Checked anew on each turn, because onAssetFailed runs listeners. A changed generation means
    // another round has replaced the one this loop was filling.
    while (_state == State::UPDATING && generation == _generation && _running.size() < kParallelDownloads &&
           !_queue.empty()) {
        const Entry* entry = _queue.back();
        _queue.pop_back();
        const std::string& id = entry->first;
        // The place counts from 0 in the order taken: with 3 files, 2 are left after the first
        // pop, and 3 - 2 - 1 is 0. It names the temporary file, so it must be unique within the
        // round.
        Job& job = _running[id] = Job{entry, _totalFiles - _queue.size() - 1};
        if (storedPathOf(id).empty()) {
            // onAssetFailed erases the job, so the reference to it is dead afterwards. The id
            // stays valid because it belongs to the manifest's entry.
            onAssetFailed(id, "the asset's path leaves the storage folder", 0);
            continue;
        }
        // Tells onAssetFailed that there may be a temporary file to remove; a refused path never
        // gets this far.
        job.downloading = true;
        downloader().createDownloadFileTask(_remoteManifest->getPackageUrl() + id, temporaryPathOf(job), id);
    }
    if (_state == State::UPDATING && generation == _generation && _queue.empty() && _running.empty()) finishUpdate();
}

void AssetsManagerEx::onAssetProgress(const std::string& id, std::uint64_t total) {
    auto found = _running.find(id);
    // Totals are cumulative, so the difference is added: reports of 100 and then 250 add 100 and
    // 150. A total that has not grown is ignored, which keeps the percentage from falling.
    if (found == _running.end() || total <= found->second.received) return;
    _doneBytes += total - found->second.received;
    found->second.received = total;
    dispatch(int(EventAssetsManagerEx::EventCode::UPDATE_PROGRESSION), id);
}

// Checks the temporary file and then moves it into place, so an asset's old file stays until its
// replacement has passed. Each failure goes through onAssetFailed, which removes the temporary
// file and frees the job.
void AssetsManagerEx::onAssetDownloaded(const std::string& id) {
    auto running = _running.find(id);
    if (running == _running.end()) return;
    const Manifest::Asset& asset = running->second.asset->second;
    const std::string temporary = temporaryPathOf(running->second);
    std::string hash;
    std::uint64_t size = 0;
    std::error_code error;
    if (!hashFile(temporary, &hash, &size))
        return onAssetFailed(id, "the download cannot be read", 0);
    if (size != asset.size)
        return onAssetFailed(id, "the download's size differs from the manifest's", 0);
    if (!asset.sha256.empty() && hash != asset.sha256)
        return onAssetFailed(id, "the download's SHA-256 differs from the manifest's", 0);
    const std::string target = storedPathOf(id);
    fs::create_directories(fs::path(target).parent_path(), error);
    // The download folder lies inside the storage folder, so this is normally a move within one
    // file system, with no copying.
    if (!error) fs::rename(temporary, target, error);
    if (error) return onAssetFailed(id, "cannot store the asset: " + error.message(), 0);
    // Counted and erased before the event, so listeners see the new percentages and the job is no
    // longer among the running ones.
    countDone(running->second);
    _running.erase(running);
    dispatch(int(EventAssetsManagerEx::EventCode::ASSET_UPDATED), id);
}

void AssetsManagerEx::countDone(const Job& job) {
    // The bytes the manifest gave the asset, as far as its progress has not
    // counted them: the percentages end at 100 and never fall.
    if (const std::uint64_t size = job.asset->second.size; job.received < size) _doneBytes += size - job.received;
    ++_doneFiles;
}

void AssetsManagerEx::onAssetFailed(const std::string& id, const std::string& why, int curle) {
    auto running = _running.find(id);
    if (running == _running.end()) return;
    // A copy, since the entry is erased below while the job is still needed.
    const Job job = running->second;
    if (job.downloading) {
        std::error_code ignored;
        fs::remove(temporaryPathOf(job), ignored);
    }
    countDone(job);
    _running.erase(running);
    _failed.push_back(job.asset);
    dispatch(int(EventAssetsManagerEx::EventCode::ERROR_UPDATING), job.asset->first, why, curle);
}

void AssetsManagerEx::finishUpdate() {
    std::error_code ignored;
    // Nothing is running any more at this point, so no transfer can still be writing into the
    // folder.
    fs::remove_all(_storagePath + kDownloadFolder, ignored);
    // The new manifest is not saved while assets are missing, so the local one keeps its old
    // version and a later check finds the update again.
    if (!_failed.empty()) {
        _state = State::FAIL_TO_UPDATE;
        return dispatch(int(EventAssetsManagerEx::EventCode::UPDATE_FAILED), "",
                        std::to_string(_failed.size()) + " of the assets failed");
    }
    // The manifest is written after its assets are stored: on the next start it vouches for them,
    // and loadLocalManifest puts their folder first.
    if (!writeFileAtomically(_storagePath + kManifestFileName, _remoteManifest->getText())) {
        _state = State::FAIL_TO_UPDATE;
        return dispatch(int(EventAssetsManagerEx::EventCode::UPDATE_FAILED), "", "cannot save the manifest");
    }
    // The local pointer needs a reference of its own, because _remoteManifest keeps pointing at
    // the same object.
    _remoteManifest->retain();
    _localManifest->release();
    _localManifest = _remoteManifest;
    putStoredPathsFirst(FileUtils::getInstance(), _storagePath, _localManifest->getSearchPaths(),
                        [this](const std::string& p) { return storedPathOf(p); });
    _state = State::UP_TO_DATE;
    dispatch(int(EventAssetsManagerEx::EventCode::UPDATE_FINISHED));
}

// --- events and listeners ----------------------------------------------------------

EventAssetsManagerEx::EventAssetsManagerEx(const std::string& eventName, AssetsManagerEx* manager,
                                           const EventCode& code, float percent, float percentByFile,
                                           const std::string& assetId, const std::string& message, int curleCode,
                                           int curlmCode)
    : EventCustom(eventName),
      _manager(manager),
      _code(code),
      _percent(percent),
      _percentByFile(percentByFile),
      _assetId(assetId),
      _message(message),
      _curleCode(curleCode),
      _curlmCode(curlmCode) {}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::create(AssetsManagerEx* manager, const Callback& callback) {
    auto* listener = new EventListenerAssetsManagerEx();
    listener->init(manager, callback);
    listener->autorelease();
    return listener;
}

// A null manager means events from any manager. The given one is only compared with the event's,
// never used or retained here.
bool EventListenerAssetsManagerEx::init(const AssetsManagerEx* manager, const Callback& callback) {
    _manager = manager;
    _onAssetsManagerEvent = callback;
    return EventListenerCustom::init(AssetsManagerEx::kEventName, [this](EventCustom* event) {
        auto* assets = dynamic_cast<EventAssetsManagerEx*>(event);
        // All managers send under one event name, so the events of the others are filtered out
        // here.
        if (!assets || (_manager && assets->getAssetsManagerEx() != _manager)) return;
        // A copy: the handler may replace itself.
        if (auto handler = _onAssetsManagerEvent) handler(assets);
    });
}

// A listener without a handler is not available, even if the base class would accept it.
bool EventListenerAssetsManagerEx::checkAvailable() {
    return EventListenerCustom::checkAvailable() && _onAssetsManagerEvent;
}

EventListenerAssetsManagerEx* EventListenerAssetsManagerEx::clone() {
    // The cast only satisfies create, which passes the pointer on to init as const again.
    return create(const_cast<AssetsManagerEx*>(_manager), _onAssetsManagerEvent);
}

} // namespace extension
} // namespace cocos2d

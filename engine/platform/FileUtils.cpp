/*
 * Turns resource names into full paths and does the file reading, writing, renaming and removing
 * built on them. A read goes from the name through the dictionary, the search roots and the
 * resolution orders to a path, which is remembered under the requested name. One mutex guards the
 * settings and the two caches; it is not recursive, so it is released before file contents are
 * read or written and before another locking member is called. Changes to the search set-up and to
 * files on disk drop both caches and raise a shared generation counter.
 */
#include "platform/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/Console.h"
#include "base/ScriptSupport.h"
#include "platform/Plist.h"

namespace fs = std::filesystem;

namespace cocos2d {

namespace {

FileUtils* s_instance = nullptr;

// The error_code overload keeps a missing or unreachable path from throwing: it simply counts as
// not a regular file. Symbolic links are followed.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// `p` without "." segments and doubled slashes; a trailing slash stays. Only
// what never changes the file meant is dropped (".." is kept: through a
// symbolic link it is not the lexical parent).
std::string cleanPath(std::string_view p) {
    // Works segment by segment: "./a//b/." keeps "a" and "b" and, since it ends in "/.", comes out
    // as "a/b/". A path of nothing but "." becomes "", the relative spelling of the same place.
    std::string out;
    if (p.empty()) return out;
    const bool absolute = p.front() == '/';
    const bool directory = p.back() == '/' || p == "." || p.ends_with("/.");
    if (absolute) out.push_back('/');
    std::size_t i = 0;
    // The bound is inclusive, so an end position equal to the size still gets a pass with an empty
    // segment, which is skipped; the step past j then ends the loop.
    while (i <= p.size()) {
        std::size_t j = std::min(p.find('/', i), p.size());
        std::string_view segment = p.substr(i, j - i);
        if (!segment.empty() && segment != ".") {
            if (!out.empty() && out.back() != '/') out += '/';
            out += segment;
        }
        i = j + 1;
    }
    // The test for an empty result matters: adding a slash to what is left of "." would turn the
    // current directory into the file-system root.
    if (directory && !out.empty() && out.back() != '/') out += '/';
    return out;
}

// A directory name ending in '/'; "" stays "" (the directory it is under).
std::string asDirectory(std::string_view p) {
    std::string out = cleanPath(p);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

// Adds `entry` to `list` unless it is there; `front` puts it (or moves it)
// first.
void addEntry(std::vector<std::string>& list, const std::string& entry, bool front) {
    // Entries are compared as plain text, so callers normalise them first with asDirectory;
    // otherwise "hd" and "hd/" would count as two.
    auto at = std::find(list.begin(), list.end(), entry);
    if (!front) {
        if (at == list.end()) list.push_back(entry);
        return;
    }
    if (at != list.end()) list.erase(at);
    list.insert(list.begin(), entry);
}

// The directories named by `entries`, each once, in their order.
std::vector<std::string> directoryList(const std::vector<std::string>& entries) {
    std::vector<std::string> list;
    for (const std::string& entry : entries) addEntry(list, asDirectory(entry), false);
    return list;
}

} // namespace

// --- the instance ------------------------------------------------------------------

FileUtils* FileUtils::getInstance() {
    if (!s_instance) s_instance = new FileUtils();
    return s_instance;
}

void FileUtils::destroyInstance() { setDelegate(nullptr); }

namespace {
// Static rather than a member, so that it keeps rising when the instance is replaced. A counter in
// each instance would start again and could repeat a value that others had already stored.
std::atomic<unsigned long> s_lookupGeneration{0};
}  // namespace

// Relaxed order is enough for comparing the number with an earlier one, but it does not order any
// other memory between threads.
unsigned long FileUtils::lookupGeneration() { return s_lookupGeneration.load(std::memory_order_relaxed); }

void FileUtils::setDelegate(FileUtils* delegate) {
    // Freeing the old one first would free the very object being installed.
    if (delegate == s_instance) return;
    // The new pointer is in place before the old object is deleted, so a getInstance call made
    // while the destructor runs does not hand out the dying object.
    FileUtils* dropped = s_instance;
    s_instance = delegate;
    ++s_lookupGeneration;
    delete dropped;
}

FileUtils::~FileUtils() {
    // A script may hold a JS object for this instance: it must not reach it
    // any more.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine()) engine->unbindNativeObject(this);
}

// --- finding files -------------------------------------------------------------------

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

// One replacement only, not a chain: with "a" mapped to "b" and "b" to "c", the name "a" gives
// "b".
std::string FileUtils::lookedUp(const std::string& filename) const {
    auto it = _filenameLookup.find(filename);
    return it == _filenameLookup.end() ? filename : it->second;
}

// Built at first need and kept until forgetFound. The default root is pushed unconditionally, so
// an empty list can only mean "not built yet". The caller must hold the lock for as long as it
// uses the returned reference, since a change on another thread would clear the list under it.
const std::vector<std::string>& FileUtils::searchRoots() const {
    if (!_searchRoots.empty()) return _searchRoots;
    std::string root = _defaultResourceRoot;
    if (!isAbsolutePath(root)) {
        std::error_code ec;
        const std::string cwd = fs::current_path(ec).string();
        // With the working directory "/game" and the root "res/" this gives "/game/res/", and a
        // search path "dlc/" then becomes "/game/res/dlc/". If the working directory cannot be
        // read, the root stays relative.
        if (!ec) root = asDirectory(cwd + "/" + _defaultResourceRoot);
    }
    _searchRoots.push_back(root);
    for (const std::string& path : _searchPaths)
        addEntry(_searchRoots, isAbsolutePath(path) ? path : root + path, false);
    return _searchRoots;
}

// Both caches go together because remembered paths were found under those roots. The counter rises
// with them, telling holders of the old generation that their results may no longer hold.
void FileUtils::forgetFound() const {
    _found.clear();
    _searchRoots.clear();
    ++s_lookupGeneration;
}

// Only successes are remembered. A miss is searched for again on each call, so a file that appears
// later is found without a purge, at the cost of one file-system check per root and order. The
// virtual isAbsolutePath is called with the lock held, so an override must not call members that
// take it.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    std::lock_guard lock(_mutex);
    if (auto it = _found.find(filename); it != _found.end()) return it->second;

    // An absolute name bypasses the dictionary, yet a replacement may itself be absolute or empty;
    // the next two tests deal with those cases.
    const std::string name = isAbsolutePath(filename) ? filename : lookedUp(filename);
    if (name.empty()) return "";
    if (isAbsolutePath(name)) return isRegularFile(name) ? _found[filename] = cleanPath(name) : "";

    const std::size_t slash = name.rfind('/');
    // Both views point into `name`, which must stay unchanged while they are used. "img/a.png"
    // splits into "img/" and "a.png"; a name without a slash has an empty directory part.
    const std::string_view directory = slash == std::string::npos ? "" : std::string_view(name).substr(0, slash + 1);
    const std::string_view file = slash == std::string::npos ? name : std::string_view(name).substr(slash + 1);
    // Roots are the outer loop, so an earlier root beats a better resolution in a later one. With
    // roots A and B and orders "hd/" and "", the tries are A with "hd/", A plain, B with "hd/", B
    // plain.
    for (const std::string& searchRoot : searchRoots()) {
        for (const std::string& order : _resolutionOrders) {
            std::string candidate = searchRoot;
            candidate.append(directory).append(order).append(file);
            if (isRegularFile(candidate)) return _found[filename] = cleanPath(candidate);
        }
    }
    return "";
}

void FileUtils::forgetName(const std::string& filename) const {
    std::lock_guard lock(_mutex);
    // The generation moves only if the name was really remembered; forgetting an unknown name
    // leaves what others have stored valid.
    if (_found.erase(filename)) ++s_lookupGeneration;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const {
    if (isAbsolutePath(filename)) return filename;
    std::string name;
    {
        std::lock_guard lock(_mutex);
        name = lookedUp(filename);
    }
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the directory part is
    // empty. "ui/main.plist" with "a.png" gives "ui/a.png"; whether that file exists is not
    // checked.
    return relativeFile.substr(0, relativeFile.rfind('/') + 1) + name;
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    std::lock_guard lock(_mutex);
    // The dictionary is not consulted here, and the resolution directory follows the whole name:
    // "img" with "hd/" is tried as "img/hd/". Results are not remembered.
    const std::string directory = asDirectory(dirPath);
    for (const std::string& searchRoot : searchRoots())
        for (const std::string& order : _resolutionOrders)
            if (isDirectory(searchRoot + directory + order)) return true;
    return false;
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    // Only a dot after the start of the file name counts: "a.tar.gz" gives ".gz" and ".profile"
    // gives "". Lowering just A to Z by hand keeps the result independent of the locale and leaves
    // UTF-8 bytes alone.
    std::string extension = fs::path(filePath).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

std::string FileUtils::getSuitableFOpen(const std::string& filenameUtf8) const { return filenameUtf8; }

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    std::lock_guard lock(_mutex);
    _searchPaths = directoryList(searchPaths);
    forgetFound();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(_mutex);
    addEntry(_searchPaths, asDirectory(path), front);
    forgetFound();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(_mutex);
    return _searchPaths;
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    std::lock_guard lock(_mutex);
    _resolutionOrders = directoryList(searchResolutionsOrder);
    // Appends the plain directory only when the caller did not list it: "hd" gives "hd/" then "",
    // while a list that starts with "" keeps it first.
    addEntry(_resolutionOrders, "", false);
    forgetFound();
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front) {
    std::lock_guard lock(_mutex);
    // Without `front` the entry lands after "", so on a fresh instance "hd" is tried only once the
    // plain file is missing; with `front` it is preferred.
    addEntry(_resolutionOrders, asDirectory(order), front);
    forgetFound();
}

std::vector<std::string> FileUtils::getSearchResolutionsOrder() const {
    std::lock_guard lock(_mutex);
    return _resolutionOrders;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard lock(_mutex);
    _defaultResourceRoot = asDirectory(path);
    forgetFound();
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard lock(_mutex);
    return _defaultResourceRoot;
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict) {
    std::lock_guard lock(_mutex);
    _filenameLookup.clear();
    // Entries whose value is not a string are skipped silently.
    for (const auto& [from, to] : filenameLookupDict)
        if (to.getType() == Value::Type::STRING) _filenameLookup.emplace(from, to.asString());
    forgetFound();
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    // Runs without the lock, because the reading and the final setter each take it themselves. The
    // dictionary in use is not touched until the version has been accepted.
    ValueMap dict = getValueMapFromFile(filename);
    if (dict.empty()) {
        log("FileUtils: no filename lookup dictionary in %s", filename.c_str());
        return;
    }
    const int version = dict["metadata"].asValueMap()["version"].asInt();
    if (version != 1) {
        log("FileUtils: invalid filenameLookup dictionary version: %d. Filename: %s", version, filename.c_str());
        return;
    }
    setFilenameLookupDictionary(dict["filenames"].asValueMap());
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(_mutex);
    forgetFound();
}

// --- reading -------------------------------------------------------------------------

bool FileUtils::readFile(const std::string& filename, std::vector<unsigned char>& out) const {
    out.clear();
    std::string fullPath = fullPathForFilename(filename);
    std::FILE* f = fullPath.empty() ? nullptr : std::fopen(fullPath.c_str(), "rb");
    if (!f && !fullPath.empty()) {
        // A remembered file gone since: looked for again.
        forgetName(filename);
        // Forgetting the name first is what makes this a real search; otherwise the cache would
        // return the same path that just failed to open. There is one retry only.
        fullPath = fullPathForFilename(filename);
        f = fullPath.empty() ? nullptr : std::fopen(fullPath.c_str(), "rb");
    }
    bool ok = false;
    if (f) {
        std::error_code ec;
        std::uintmax_t size = fs::file_size(fullPath, ec);
        // The size is just a hint for the allocation. The loop reads until fread returns nothing,
        // so a file whose length differs from the reported one is still taken to its end.
        if (!ec) out.reserve(size);
        unsigned char chunk[64 * 1024];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
        // fread returns 0 both at the end and on an error, and only ferror tells them apart. An
        // empty file therefore succeeds with no bytes, while a failure midway drops the part
        // already read.
        ok = !std::ferror(f);
        std::fclose(f);
    }
    if (!ok) {
        out.clear();
        if (isPopupNotify() && !filename.empty()) log("FileUtils: Get data from file(%s) failed!", filename.c_str());
    }
    return ok;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> bytes;
    if (!readFile(filename, bytes)) return Data();
    return Data(std::move(bytes));
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> bytes;
    // An empty file and a failed read both give "", so callers that must tell them apart need
    // another check.
    if (!readFile(filename, bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Data data = getDataFromFile(filename);
    return plist::readMap(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Data data = getDataFromFile(filename);
    return plist::readVector(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

ValueMap FileUtils::getValueMapFromData(const char* data, int size) const {
    if (!data || size <= 0) return ValueMap();
    return plist::readMap(data, static_cast<std::size_t>(size));
}

ValueMap FileUtils::getValueMapFromData(const std::string& data, int size) const {
    // Capping before the cast keeps data beyond INT_MAX bytes from turning into a negative count.
    // For 40 bytes of data, a `size` of 100 becomes 40; a negative `size` passes through and is
    // refused by the pointer overload.
    const int available = static_cast<int>(std::min<std::size_t>(data.size(), INT_MAX));
    return getValueMapFromData(data.data(), std::min(size, available));
}

long FileUtils::getFileSize(const std::string& filepath) const {
    const std::string fullPath = fullPathForFilename(filepath);
    if (fullPath.empty()) return -1;
    std::error_code ec;
    std::uintmax_t size = fs::file_size(fullPath, ec);
    return ec ? -1 : static_cast<long>(size);
}

// --- writing -------------------------------------------------------------------------

bool FileUtils::writeFile(const std::string& fullPath, const void* bytes, std::size_t size) {
    {
        std::lock_guard lock(_mutex);
        // Everything is forgotten, not just this path, since a new file can take precedence over
        // one remembered from a later root or order. It happens even if the write then fails.
        forgetFound();
    }
    if (fullPath.empty()) return false;
    std::FILE* f = std::fopen(fullPath.c_str(), "wb");
    if (!f) return false;
    // An empty write skips fwrite, so `bytes` may be null when `size` is 0. Opening with "wb" has
    // already truncated the file, so a write that fails here does not bring the old contents back.
    bool ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts because buffered bytes may reach the disk, and fail, only at this point.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) {
    return writeFile(fullPath, dataStr.data(), dataStr.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) {
    return writeFile(fullPath, data.getBytes(), data.getSize());
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    return writeValueMapToFile(dict, fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) {
    std::string text;
    return plist::write(dict, &text) && writeStringToFile(text, fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) {
    std::string text;
    return plist::write(vecData, &text) && writeStringToFile(text, fullPath);
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    // An empty `path` stays empty, so both names are then taken from the working directory.
    const std::string directory = asDirectory(path);
    return renameFile(directory + oldname, directory + name);
}

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) {
    {
        std::lock_guard lock(_mutex);
        forgetFound();
    }
    if (oldfullpath.empty() || newfullpath.empty()) return false;
    std::error_code ec;
    // A rename cannot move a file to another file system; that, like any other error, gives false.
    fs::rename(oldfullpath, newfullpath, ec);
    return !ec;
}

bool FileUtils::removeFile(const std::string& filepath) {
    {
        std::lock_guard lock(_mutex);
        forgetFound();
    }
    std::error_code ec;
    // fs::remove would also delete an empty directory, so directories are turned away first.
    // symlink_status looks at the link itself, so a link to a directory passes and only the link
    // is removed.
    if (filepath.empty() || fs::is_directory(fs::symlink_status(filepath, ec))) return false;
    return fs::remove(filepath, ec) && !ec;
}

bool FileUtils::createDirectory(const std::string& dirPath) {
    {
        std::lock_guard lock(_mutex);
        forgetFound();
    }
    if (dirPath.empty()) return false;
    std::error_code ec;
    fs::create_directories(dirPath, ec);
    // create_directories reports false for a directory that was already there, so success is
    // judged by looking at the result instead.
    return isDirectory(dirPath);
}

bool FileUtils::removeDirectory(const std::string& dirPath) {
    {
        std::lock_guard lock(_mutex);
        forgetFound();
    }
    if (dirPath.empty() || !isDirectory(dirPath)) return false;
    std::error_code ec;
    // Made absolute and normalised so that other spellings of the root are caught too: "/tmp/.."
    // becomes "/", and so does "." when the working directory is the root.
    const fs::path target = fs::absolute(dirPath, ec);
    if (ec || target.lexically_normal() == target.root_path()) return false;
    fs::remove_all(dirPath, ec);
    return !ec;
}

// A path set by setWritablePath wins and is returned without being created. Otherwise the folder
// is worked out and created on each call and not stored, so a changed environment takes effect at
// the next call.
std::string FileUtils::getWritablePath() const {
    {
        std::lock_guard lock(_mutex);
        if (!_writablePath.empty()) return _writablePath;
    }
    // XDG_DATA_HOME counts only when absolute; then a non-empty HOME is used, where "/home/u"
    // gives "/home/u/.local/share" as the base; the temporary directory is the last resort.
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    fs::path dir = base / "quillomar";
    std::error_code ec;
    // The error is not reported: the path is returned even if the folder could not be made, and a
    // later write there then fails.
    fs::create_directories(dir, ec);
    return dir.string() + "/";
}

void FileUtils::setWritablePath(const std::string& writablePath) {
    std::lock_guard lock(_mutex);
    _writablePath = writablePath;
    // An empty path must stay empty, as that is what brings back the default folder; it also has
    // no last character to look at.
    if (!_writablePath.empty() && _writablePath.back() != '/') _writablePath += '/';
}

void FileUtils::setPopupNotify(bool notify) {
    std::lock_guard lock(_mutex);
    _popupNotify = notify;
}

bool FileUtils::isPopupNotify() const {
    std::lock_guard lock(_mutex);
    return _popupNotify;
}

} // namespace cocos2d

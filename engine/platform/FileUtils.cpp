#include "platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace cocos2d {

static FileUtils* s_fileUtils = nullptr;

FileUtils* FileUtils::getInstance() {
    if (!s_fileUtils) s_fileUtils = new FileUtils();
    return s_fileUtils;
}

void FileUtils::destroyInstance() {
    delete s_fileUtils;
    s_fileUtils = nullptr;
}

static bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";

    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (!ec) {
        fs::path candidate = cwd / filename;
        if (isRegularFile(candidate)) return candidate.string();
    }
    for (const std::string& dir : _searchPaths) {
        fs::path base = isAbsolutePath(dir) || ec ? fs::path(dir) : cwd / dir;
        fs::path candidate = base / filename;
        if (isRegularFile(candidate)) return candidate.string();
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::error_code ec;
    return fs::is_directory(dirPath, ec);
}

bool FileUtils::readFile(const std::string& fullPath, std::vector<unsigned char>& out) const {
    out.clear();
    if (fullPath.empty()) return false;
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    unsigned char chunk[64 * 1024];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> bytes;
    if (!readFile(fullPathForFilename(filename), bytes)) return Data();
    return Data(std::move(bytes));
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> bytes;
    if (!readFile(fullPathForFilename(filename), bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) { _searchPaths = searchPaths; }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
}

std::string FileUtils::getWritablePath() const {
    if (!_writablePath.empty()) return _writablePath;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    fs::path dir = base / "quillomar";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir.string() + "/";
}

void FileUtils::setWritablePath(const std::string& path) {
    _writablePath = path;
    if (!_writablePath.empty() && _writablePath.back() != '/') _writablePath += '/';
}

} // namespace cocos2d

#pragma once

#include <string>
#include <vector>

#include "base/Data.h"

namespace cocos2d {

// File look-up and reading. A relative name is looked for in the current
// directory first, then under each search path in order.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The path of an existing file for the name, or "" when none is found.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;

    Data getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // A per-user folder for the game's own files, ending in '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils() = default;
    bool readFile(const std::string& fullPath, std::vector<unsigned char>& out) const;

    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

} // namespace cocos2d

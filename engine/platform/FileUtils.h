#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Data.h"
#include "base/Value.h"

namespace cocos2d {

// File look-up, reading and writing; one instance for the program.
//
// A relative name is first replaced by its entry in the lookup dictionary, if
// it has one. It is then looked for under the default resource root (the
// working directory unless set), then under each search path in order, and
// under each of those in each resolution order in turn: the resolution
// directory goes between the name's own directory and its file name
// ("img/a.png" with "hd/" under "res/" is "res/img/hd/a.png"). A relative
// search path lies under the default resource root, and the working directory
// is read when the search set-up is (the first look-up, and again after any
// change to it or a purge). A name found is remembered, and given again
// without asking the file system, until the search set-up changes, the cache
// is purged, or this instance writes, renames or removes something; a
// remembered file that is gone is looked for again when it is read. Full
// paths come back with "." segments and doubled slashes dropped, so one file
// found through one name gives one string.
//
// Paths given to the writing, renaming and removing members are used as they
// are (a relative one from the working directory). Missing or unreadable
// files give null data, empty text and empty containers.
//
// Thread-safe for look-ups and reads; the instance itself is swapped only on
// the main thread.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance (its script object, if any, is unbound first); the
    // next getInstance makes a fresh one.
    static void destroyInstance();
    // Installs `delegate` (which may be null) as the instance, dropping the
    // one installed before; installing the installed one keeps it.
    static void setDelegate(FileUtils* delegate);

    virtual ~FileUtils();

    // --- finding files -----------------------------------------------------------
    // The path of an existing file for the name, or "" when none is found. An
    // absolute name is its own path when the file exists.
    virtual std::string fullPathForFilename(const std::string& filename) const;
    // The directory part of `relativeFile` (up to its last '/') followed by
    // `filename` after the lookup dictionary; an absolute `filename` as it is.
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) const;
    virtual bool isFileExist(const std::string& filename) const;
    // An absolute directory as it is; a relative one found as files are.
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    // The name's last extension, dot included, in lower case; "" for none.
    virtual std::string getFileExtension(const std::string& filePath) const;
    // The name to hand to fopen on this platform: the name itself.
    virtual std::string getSuitableFOpen(const std::string& filenameUtf8) const;

    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    // Appends `path`, or puts it first when `front`; a path already listed
    // stays where it is unless `front` moves it first.
    virtual void addSearchPath(const std::string& path, bool front = false);
    // The search paths, each ending in '/' (the default root is not listed).
    virtual std::vector<std::string> getSearchPaths() const;

    // Resolution directories, each ending in '/'; "" (the name's own
    // directory) is always among them, last unless placed elsewhere.
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual std::vector<std::string> getSearchResolutionsOrder() const;

    // Where relative names and search paths start; "" for the working
    // directory, which is how an instance starts.
    virtual void setDefaultResourceRootPath(const std::string& path);
    virtual std::string getDefaultResourceRootPath() const;

    // Name -> name replacements, applied before a relative name is looked up.
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);
    // Reads the dictionary from a plist whose "metadata" dict has "version" 1
    // and whose "filenames" dict maps names to names. A file that cannot be
    // read, or of another version, changes nothing and logs one line.
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);

    // Forgets the names found so far.
    virtual void purgeCachedEntries();
    // Changes whenever the names found so far are forgotten (the search
    // set-up or the instance changed, or purgeCachedEntries): what others
    // learnt about files by name holds while it stays the same.
    static unsigned long lookupGeneration();

    // --- reading ----------------------------------------------------------------
    virtual Data getDataFromFile(const std::string& filename) const;
    virtual std::string getStringFromFile(const std::string& filename) const;
    // The root dict or array of a plist file; empty when the file is missing,
    // not a readable plist, or has another root.
    virtual ValueMap getValueMapFromFile(const std::string& filename) const;
    virtual ValueVector getValueVectorFromFile(const std::string& filename) const;
    // The root dict of the plist in the first `size` bytes at `data`; a null
    // `data` or a negative size reads nothing.
    virtual ValueMap getValueMapFromData(const char* data, int size) const;
    // The same for the first `size` bytes of `data`, `size` limited to them.
    ValueMap getValueMapFromData(const std::string& data, int size) const;
    // The file's size in bytes (a long, past 2 GiB too); -1 when it is not
    // found.
    virtual long getFileSize(const std::string& filepath) const;

    // --- writing ----------------------------------------------------------------
    // Each writes the whole file, replacing what was there, and is true only
    // when every byte was written.
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath);
    virtual bool writeDataToFile(const Data& data, const std::string& fullPath);
    // Plist files; false also when a value cannot be written as a plist (see
    // plist::write), and then the file is left alone.
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);

    // Renames `path`/`oldname` to `path`/`name`.
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    // Renames a file, replacing a file of the new name.
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);
    // Removes a file (not a directory).
    virtual bool removeFile(const std::string& filepath);
    // Makes the directory with its missing parents; true when it exists after.
    virtual bool createDirectory(const std::string& dirPath);
    // Removes a directory with everything in it; the file-system root and
    // the empty path are refused.
    virtual bool removeDirectory(const std::string& dirPath);

    // A per-user folder for the game's own files, ending in '/'.
    virtual std::string getWritablePath() const;
    virtual void setWritablePath(const std::string& writablePath);

    // Whether a failed read logs a line naming the file; on at first.
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

protected:
    FileUtils() = default;

private:
    // Each needs _mutex held.
    std::string lookedUp(const std::string& filename) const;
    // The default root, then each search path under it.
    const std::vector<std::string>& searchRoots() const;
    void forgetFound() const;
    // Takes _mutex.
    void forgetName(const std::string& filename) const;

    bool readFile(const std::string& filename, std::vector<unsigned char>& out) const;
    bool writeFile(const std::string& fullPath, const void* bytes, std::size_t size);

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolutionOrders{""};
    std::string _defaultResourceRoot;
    std::unordered_map<std::string, std::string> _filenameLookup;
    // Names found, and the roots they were looked for under; both are made
    // again after a change.
    mutable std::unordered_map<std::string, std::string> _found;
    mutable std::vector<std::string> _searchRoots;
    std::string _writablePath;
    bool _popupNotify = true;
};

} // namespace cocos2d

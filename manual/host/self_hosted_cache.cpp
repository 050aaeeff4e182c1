#include "host/self_hosted_cache.h"

#include <dlfcn.h>
#include <js/Initialization.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/checksum.h"

namespace {

// The engine keeps decoding from these bytes until it shuts down (at exit,
// after static destructors), so they are never freed.
std::vector<uint8_t>& parsed() {
    static auto* bytes = new std::vector<uint8_t>();
    return *bytes;
}

// Where the parse the engine hands over is written, and under what key:
// set only while the engine parses (its writer takes no data of ours).
const std::string* s_writeTo = nullptr;
const std::string* s_writeKey = nullptr;

// What a stored parse is good for: the engine library it came from, down to
// the file itself (a rebuilt library of one version lays out its built-in
// code apart).
std::string storeKey() {
    std::string key = "quillomar self-hosted code 1\n";
    key += JS_GetImplementationVersion();
    key += '\n';
    Dl_info info{};
    struct stat st {};
    if (dladdr(reinterpret_cast<void*>(&JS_GetImplementationVersion), &info) && info.dli_fname &&
        stat(info.dli_fname, &st) == 0) {
        key += info.dli_fname;
        key += '\n' + std::to_string(st.st_size) + ' ' + std::to_string(st.st_mtim.tv_sec) + '.' +
               std::to_string(st.st_mtim.tv_nsec) + ' ' + std::to_string(st.st_ino);
    }
    return key;
}

// The file: the key's length and the key, the bytes' checksum, the bytes.
bool readStored(const std::string& path, const std::string& key, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    uint32_t keyLength = 0, sum = 0;
    if (!in.read(reinterpret_cast<char*>(&keyLength), sizeof keyLength) || keyLength != key.size()) return false;
    std::string stored(keyLength, '\0');
    if (!in.read(stored.data(), keyLength) || stored != key) return false;
    if (!in.read(reinterpret_cast<char*>(&sum), sizeof sum)) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!out.empty() && jsb::crc32Of(out.data(), out.size()) == sum) return true;
    out.clear();
    return false;
}

// Written whole under another name, then renamed: two hosts starting at once
// never read half a file. A failure leaves only this process without it.
void writeStored(const std::string& path, const std::string& key, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string temporary = path + "." + std::to_string(getpid()) + ".part";
    bool ok = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const auto keyLength = static_cast<uint32_t>(key.size());
        const uint32_t sum = jsb::crc32Of(bytes.data(), bytes.size());
        out.write(reinterpret_cast<const char*>(&keyLength), sizeof keyLength);
        out.write(key.data(), static_cast<std::streamsize>(key.size()));
        out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ok = static_cast<bool>(out.flush());
    }
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) std::filesystem::remove(temporary, ec);
}

bool keepParse(JSContext*, JS::SelfHostedCache bytes) {
    parsed().assign(bytes.begin(), bytes.end());
    if (s_writeTo) writeStored(*s_writeTo, *s_writeKey, parsed());
    return true;
}

}  // namespace

namespace jsb {

bool initSelfHostedCode(JSContext* cx, const std::string& path) {
    std::vector<uint8_t>& bytes = parsed();
    // The key is read from the library file once, for the read and the write.
    const std::string key = bytes.empty() && !path.empty() ? storeKey() : std::string();
    if (!key.empty()) readStored(path, key, bytes);
    // Bytes the engine cannot decode after all, it parses afresh.
    if (!bytes.empty()) return JS::InitSelfHostedCode(cx, JS::SelfHostedCache(bytes.data(), bytes.size()));
    s_writeTo = path.empty() ? nullptr : &path;
    s_writeKey = &key;
    const bool ok = JS::InitSelfHostedCode(cx, nullptr, keepParse);
    s_writeTo = s_writeKey = nullptr;
    return ok;
}

}  // namespace jsb

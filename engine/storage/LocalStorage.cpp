#include "storage/LocalStorage.h"

#include <sqlite3.h>

#include "base/Console.h"

using cocos2d::log;

namespace {

// The open store: the connection and its statements, prepared once.
struct Store {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
};
Store store;
// Why the last init left no store ("cannot open <path>: <why>"); empty when
// it opened one, or none was asked for.
std::string unopened;
// The calls since then have said that there is no store.
bool unopenedTold = false;
std::string lastError;

// How long a call waits for another connection's lock before it fails: long
// enough for another process's write, short enough not to hold up frames.
constexpr int kBusyWaitMs = 100;

void closeStore() {
    for (sqlite3_stmt* statement : {store.get, store.set, store.remove, store.clear}) sqlite3_finalize(statement);
    sqlite3_close(store.db);
    store = Store{};
}

bool prepare(const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(store.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
}

// Binds `text` (any bytes) as parameter `index`; it must outlive the step.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string noStore() { return unopened.empty() ? std::string("no store is open") : unopened; }

bool failWithoutStore(const char* what) {
    lastError = std::string(what) + " failed: " + noStore();
    // The caller's failure says so.
    unopenedTold = true;
    return false;
}

// Runs a statement that returns no rows, then makes it ready for the next
// use; false, saying why, when it failed.
bool run(sqlite3_stmt* statement, const char* what) {
    const int result = sqlite3_step(statement);
    if (result != SQLITE_DONE) lastError = std::string(what) + " failed: " + sqlite3_errmsg(store.db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

}  // namespace

void localStorageInit(const std::string& fullpath) {
    if (store.db) return;
    unopened.clear();
    unopenedTold = false;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(fullpath.c_str(), &store.db, flags, nullptr) != SQLITE_OK) {
        unopened = "cannot open " + fullpath + ": " + sqlite3_errmsg(store.db);
        log("localStorage: %s", unopened.c_str());
        closeStore();
        return;
    }
    // A call waits a little for another connection's lock, then fails and
    // says so; the write-ahead log makes a write cost no disk flush, while a
    // crash of the game still loses nothing that was stored.
    sqlite3_busy_timeout(store.db, kBusyWaitMs);
    sqlite3_exec(store.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    const char* schema = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
    if (sqlite3_exec(store.db, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !prepare("SELECT value FROM data WHERE key = ?1", &store.get) ||
        !prepare("REPLACE INTO data(key, value) VALUES (?1, ?2)", &store.set) ||
        !prepare("DELETE FROM data WHERE key = ?1", &store.remove) || !prepare("DELETE FROM data", &store.clear)) {
        unopened = fullpath + " is no store: " + sqlite3_errmsg(store.db);
        log("localStorage: %s", unopened.c_str());
        closeStore();
    }
}

void localStorageFree() {
    closeStore();
    unopened.clear();
}

bool localStorageSetItem(const std::string& key, const std::string& value) {
    if (!store.db) return failWithoutStore("setItem");
    bindText(store.set, 1, key);
    bindText(store.set, 2, value);
    return run(store.set, "setItem");
}

bool localStorageGetItem(const std::string& key, std::string* outItem) {
    if (!store.db) {
        if (!unopened.empty() && !unopenedTold) log("localStorage: getItem finds no store: %s", unopened.c_str());
        unopenedTold = true;
        return false;
    }
    bindText(store.get, 1, key);
    const int result = sqlite3_step(store.get);
    if (result == SQLITE_ROW && outItem) {
        const char* text = static_cast<const char*>(sqlite3_column_blob(store.get, 0));
        outItem->assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(store.get, 0)));
    } else if (result != SQLITE_DONE && result != SQLITE_ROW) {
        log("localStorage: getItem failed: %s", sqlite3_errmsg(store.db));
    }
    sqlite3_reset(store.get);
    sqlite3_clear_bindings(store.get);
    return result == SQLITE_ROW;
}

bool localStorageRemoveItem(const std::string& key) {
    if (!store.db) return failWithoutStore("removeItem");
    bindText(store.remove, 1, key);
    return run(store.remove, "removeItem");
}

bool localStorageClear() {
    if (!store.db) return failWithoutStore("clear");
    return run(store.clear, "clear");
}

const std::string& localStorageError() { return lastError; }

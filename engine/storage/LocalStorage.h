#pragma once

// The engine's key/value store: text keys and text values in one SQLite file.
// One store per process, used from the main thread only. Keys and values may
// hold any bytes, NUL included.

#include <string>

// Opens (or creates) the store at `fullpath`; a zero-length file is an empty
// store. While a store is open a second call keeps it and does nothing. A
// file that cannot be opened (a folder, a file that is no SQLite database, a
// path that cannot be reached) leaves no store: one log line says why, the
// first call that finds no store says so again, reads then find nothing and
// writes fail.
void localStorageInit(const std::string& fullpath);

// Closes the store; nothing when none is open.
void localStorageFree();

// The writes. Each is true once the store holds the change; false when it
// could not be made (no store, the file read-only, corrupt or locked by
// another connection past a short wait), with why in localStorageError().
// Stores `value` under `key`, replacing what was there.
bool localStorageSetItem(const std::string& key, const std::string& value);
// Removes `key` and its value.
bool localStorageRemoveItem(const std::string& key);
// Removes every key.
bool localStorageClear();

// The value under `key` into `outItem` (when not null): true when the key is
// there; false, with `outItem` untouched, when it is absent, or when it
// cannot be read (no store, a corrupt or locked file), which is logged.
bool localStorageGetItem(const std::string& key, std::string* outItem);

// Why the last write failed: "<what> failed: <cause>", the cause SQLite's
// words ("setItem failed: database is locked") or why the store could not
// be opened ("setItem failed: cannot open /x/jsb.sqlite: unable to open
// database file").
const std::string& localStorageError();

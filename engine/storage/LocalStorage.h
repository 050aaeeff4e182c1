#pragma once

// The engine's key/value store: text keys and text values in one SQLite file.
// One store per process, used from the main thread only. Keys and values may
// hold any bytes, NUL included.

#include <string>

// Opens (or creates) the store at `fullpath`. While a store is open a second
// call keeps it and does nothing. A file that cannot be opened leaves no store
// (one log line says why): reads then find nothing and writes change nothing.
void localStorageInit(const std::string& fullpath);

// Closes the store; nothing when none is open.
void localStorageFree();

// Stores `value` under `key`, replacing what was there.
void localStorageSetItem(const std::string& key, const std::string& value);

// The value under `key` into `outItem` (when not null): true when the key is
// there; false, with `outItem` untouched, when it is absent (or there is no
// store).
bool localStorageGetItem(const std::string& key, std::string* outItem);

// Removes `key` and its value.
void localStorageRemoveItem(const std::string& key);

// Removes every key.
void localStorageClear();

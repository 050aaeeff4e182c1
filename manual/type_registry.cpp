#include "type_registry.h"

#include <string_view>
#include <unordered_map>

namespace JSTypeRegistry {
namespace {

// Type names come from typeid and live as long as the process, so views of
// them make valid keys.
std::unordered_map<std::string_view, std::unique_ptr<JSTypeRecord>> records;
// Look-ups by type_info object skip hashing the name; cleared on every change
// because it also remembers misses.
std::unordered_map<const std::type_info*, JSTypeRecord*> byTypeInfo;

}  // namespace

// Starts at 1 so that a cache that was never filled never matches.
unsigned currentVersion = 1;

JSTypeRecord* find(const char* typeName) {
    auto found = records.find(typeName);
    return found == records.end() ? nullptr : found->second.get();
}

JSTypeRecord* find(const std::type_info& type) {
    auto cached = byTypeInfo.find(&type);
    if (cached != byTypeInfo.end()) return cached->second;
    JSTypeRecord* record = find(type.name());
    byTypeInfo.emplace(&type, record);
    return record;
}

JSTypeRecord* insertIfAbsent(const std::type_info& type, std::unique_ptr<JSTypeRecord> record) {
    byTypeInfo.clear();
    ++currentVersion;
    auto [entry, inserted] = records.try_emplace(type.name(), std::move(record));
    return entry->second.get();
}

std::size_t size() { return records.size(); }

void clear() {
    ++currentVersion;
    byTypeInfo.clear();
    records.clear();
}

void trace(JSTracer* trc) {
    for (auto& [name, record] : records) {
        JS::TraceEdge(trc, &record->prototype, "type record prototype");
        JS::TraceEdge(trc, &record->parentPrototype, "type record parent prototype");
    }
}

}  // namespace JSTypeRegistry

#include "bridge/type_registry.h"

#include <cstdint>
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

void forgetTypeInfo() {
    byTypeInfo.clear();
    for (detail::RecentType& slot : detail::recent) slot = {};
}

}  // namespace

JSTypeRecord* find(const char* typeName) {
    auto found = records.find(typeName);
    return found == records.end() ? nullptr : found->second.get();
}

namespace detail {

RecentType recent[kRecentTypes];

JSTypeRecord* findAndRemember(const std::type_info& type) {
    auto cached = byTypeInfo.find(&type);
    JSTypeRecord* record = cached != byTypeInfo.end() ? cached->second : find(type.name());
    if (cached == byTypeInfo.end()) byTypeInfo.emplace(&type, record);
    recentSlot(type) = {&type, record};
    return record;
}

}  // namespace detail

JSTypeRecord* insertIfAbsent(const std::type_info& type, std::unique_ptr<JSTypeRecord> record) {
    forgetTypeInfo();
    auto [entry, inserted] = records.try_emplace(type.name(), std::move(record));
    return entry->second.get();
}

std::size_t size() { return records.size(); }

void clear() {
    forgetTypeInfo();
    records.clear();
}

void trace(JSTracer* trc) {
    for (auto& [name, record] : records) {
        JS::TraceEdge(trc, &record->prototype, "type record prototype");
        JS::TraceEdge(trc, &record->parentPrototype, "type record parent prototype");
    }
}

}  // namespace JSTypeRegistry

namespace jsb {

void addBaseCasts(JSTypeRecord& record, const void* base, std::ptrdiff_t offset, const JSTypeRecord* baseRecord) {
    auto add = [&record](const void* type, std::ptrdiff_t at) {
        for (const JSTypeRecord::Cast& c : record.casts)
            if (c.type == type) return;
        record.casts.push_back({type, at});
    };
    add(base, offset);
    if (baseRecord)
        for (const JSTypeRecord::Cast& c : baseRecord->casts) add(c.type, offset + c.offset);
}

}  // namespace jsb

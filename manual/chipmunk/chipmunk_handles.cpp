#include "chipmunk_handles.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Ids are handed out in order, so the objects of one page were made one after
// another: a look-up is two loads however many objects are live, and a page
// goes once every object it ever held is gone.
constexpr int kPageBits = 10;
constexpr int32_t kPageSize = int32_t{1} << kPageBits;

struct Slot {
    const void* object = nullptr;
    CPKind kind = CPKind::None;
};

struct Page {
    Slot slots[kPageSize];
    int32_t live = 0;
};

struct Registry {
    std::vector<std::unique_ptr<Page>> pages;
    std::unordered_map<const void*, int32_t> ids;
    int32_t nextId = 1;
    std::vector<cpHandles::Observer> observers;

    Slot* slot(int32_t id) {
        if (id <= 0 || id >= nextId) return nullptr;
        std::size_t page = static_cast<std::size_t>(id) >> kPageBits;
        Page* p = pages[page].get();
        return p ? &p->slots[id & (kPageSize - 1)] : nullptr;
    }
};

Registry& registry() {
    static Registry* r = new Registry;  // outlives every object freed at exit
    return *r;
}

}  // namespace

namespace cpHandles {

int32_t add(const void* object, CPKind kind) {
    if (!object || kind == CPKind::None) return 0;
    Registry& r = registry();
    auto [entry, added] = r.ids.try_emplace(object, 0);
    if (!added) return entry->second;
    if (r.nextId == std::numeric_limits<int32_t>::max()) {
        r.ids.erase(entry);
        return 0;
    }
    int32_t id = r.nextId++;
    std::size_t page = static_cast<std::size_t>(id) >> kPageBits;
    if (page >= r.pages.size()) r.pages.resize(page + 1);
    if (!r.pages[page]) r.pages[page] = std::make_unique<Page>();
    Page& p = *r.pages[page];
    p.slots[id & (kPageSize - 1)] = {object, kind};
    ++p.live;
    entry->second = id;
    return id;
}

void remove(const void* object) {
    Registry& r = registry();
    auto found = r.ids.find(object);
    if (found == r.ids.end()) return;
    int32_t id = found->second;
    r.ids.erase(found);
    std::size_t page = static_cast<std::size_t>(id) >> kPageBits;
    Page& p = *r.pages[page];
    Slot& s = p.slots[id & (kPageSize - 1)];
    CPKind kind = s.kind;
    s = {};
    // A page whose ids have all been given out and taken back is done with.
    bool pageFull = static_cast<int64_t>(page + 1) * kPageSize <= r.nextId;
    if (--p.live == 0 && pageFull) r.pages[page].reset();
    // A copy: an observer may add or remove observers.
    std::vector<Observer> observers = r.observers;
    for (Observer observer : observers) observer(object, kind);
}

void* find(int32_t id, CPKinds kinds) {
    Slot* s = registry().slot(id);
    if (!s || !(cpKindBit(s->kind) & kinds)) return nullptr;
    return const_cast<void*>(s->object);
}

int32_t idOf(const void* object) {
    if (!object) return 0;
    const Registry& r = registry();
    auto found = r.ids.find(object);
    return found == r.ids.end() ? 0 : found->second;
}

CPKind kindOf(const void* object) {
    int32_t id = idOf(object);
    if (!id) return CPKind::None;
    return registry().slot(id)->kind;
}

std::size_t size() { return registry().ids.size(); }

void addObserver(Observer observer) {
    auto& observers = registry().observers;
    if (std::find(observers.begin(), observers.end(), observer) == observers.end()) observers.push_back(observer);
}

void removeObserver(Observer observer) {
    auto& observers = registry().observers;
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

}  // namespace cpHandles

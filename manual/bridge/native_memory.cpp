#include "bridge/native_memory.h"

#include <js/GCAPI.h>
#include <js/HeapAPI.h>
#include <js/Interrupt.h>
#include <js/MemoryFunctions.h>

#include <algorithm>

namespace {

// The engine keeps one count per use; the bridge's natives are one use.
constexpr JS::MemoryUse kNativeUse = JS::MemoryUse::Embedding1;
// The least growth of the memory told that starts a collection.
constexpr std::size_t kLeastGrowth = std::size_t{1} << 20;

std::size_t nextMark(std::size_t kept) { return kept + std::max(kept / 2, kLeastGrowth); }

struct Schedule {
    JSContext* cx = nullptr;
    std::size_t told = 0;
    // Past this the memory told asks for a collection.
    std::size_t mark = kLeastGrowth;
    bool asked = false;
};
Schedule schedule;

bool collectIfAsked(JSContext* cx) {
    if (schedule.asked) {
        schedule.asked = false;
        JS::PrepareForFullGC(cx);
        JS::NonIncrementalGC(cx, JS::GCOptions::Normal, JS::GCReason::TOO_MUCH_MALLOC);
    }
    return true;
}

// Every full collection, whoever started it, sets the next mark from what it
// left.
void afterCollection(JS::GCContext*, JSFinalizeStatus status, void*) {
    if (status != JSFINALIZE_COLLECTION_END) return;
    schedule.asked = false;
    schedule.mark = nextMark(schedule.told);
}

}  // namespace

std::size_t addNativeMemory(JSObject* obj, std::size_t bytes) {
    if (!bytes || !JS::ObjectIsTenured(obj)) return 0;
    JS::AddAssociatedMemory(obj, bytes, kNativeUse);
    schedule.told += bytes;
    if (schedule.told > schedule.mark && schedule.cx && !schedule.asked) {
        schedule.asked = true;
        JS_RequestInterruptCallback(schedule.cx);
    }
    return bytes;
}

void removeNativeMemory(JSObject* obj, std::size_t bytes) {
    if (!bytes) return;
    JS::RemoveAssociatedMemory(obj, bytes, kNativeUse);
    schedule.told -= bytes;
}

std::size_t nativeMemoryTold() { return schedule.told; }

void attachNativeMemory(JSContext* cx) {
    // An interrupt callback stays with its context: this one does nothing
    // unless asked. Without the two, no collection is asked for.
    if (!JS_AddInterruptCallback(cx, collectIfAsked) || !JS_AddFinalizeCallback(cx, afterCollection, nullptr)) return;
    schedule.cx = cx;
    schedule.asked = false;
    schedule.mark = nextMark(schedule.told);
}

void detachNativeMemory(JSContext* cx) {
    JS_RemoveFinalizeCallback(cx, afterCollection);
    schedule.cx = nullptr;
    schedule.asked = false;
}

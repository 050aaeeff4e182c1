/*
 * Threads the live holders into one doubly linked list, newest first, so that a holder can unlink
 * itself without a search.
 */
#include "host/script_holder.h"

namespace {
ScriptHolder* liveHolders = nullptr;
std::size_t liveHolderCount = 0;
}  // namespace

ScriptHolder::ScriptHolder() {
    _next = liveHolders;
    if (_next) _next->_prev = this;
    liveHolders = this;
    ++liveHolderCount;
}

ScriptHolder::~ScriptHolder() {
    if (_prev) _prev->_next = _next;
    if (_next) _next->_prev = _prev;
    if (liveHolders == this) liveHolders = _next;
    --liveHolderCount;
}

void ScriptHolder::disarmAll() {
    // A holder may delete itself as it disarms.
    for (ScriptHolder* h = liveHolders; h;) {
        // Read first, so a disarm may delete its own holder but not the following one.
        ScriptHolder* next = h->_next;
        h->disarm();
        h = next;
    }
}

std::size_t ScriptHolder::liveCount() { return liveHolderCount; }

#pragma once

// The benchmarks' loopback peers are the tests' (tests/peers/), started as
// children of the benchmark.
#include "started_peer.h"

namespace bench {

using Peer = StartedPeer;

}  // namespace bench

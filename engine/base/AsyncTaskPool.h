#pragma once

namespace cocos2d {

// Queues of tasks run on background threads. An engine singleton, not
// reference counted.
class AsyncTaskPool {};

} // namespace cocos2d

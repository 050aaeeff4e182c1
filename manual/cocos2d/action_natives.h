#pragma once

// Hand-written natives of the action classes, in the groups the manual
// registration defines them in: the curve actions (whose points scripts give
// as arrays), the wrapping operations of cc.ActionInterval (after which the
// same JS object stands for the wrapping action), cc.Sequence.create and
// cc.Spawn.create (from arguments or one array), and cc.CallFunc, which calls
// a script function when it runs.

#include <functional>

#include "cocos2d/cocos2d_specifics.h"

namespace cocos2d {
class Node;
}

// The engine callback of a cc.CallFunc: calls `function` with `thisValue`
// and the arguments (the target's JS object, `data`). It holds the three
// values for as long as a copy of it lives; after the runtime that made them
// shuts down it calls nothing.
std::function<void(cocos2d::Node*)> scriptCallFuncCallback(JS::HandleValue function, JS::HandleValue thisValue,
                                                           JS::HandleValue data);

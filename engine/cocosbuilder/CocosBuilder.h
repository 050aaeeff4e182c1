#pragma once

// The engine's builder-document module in one include.
#include "cocosbuilder/CCBAnimationManager.h"
#include "cocosbuilder/CCBReader.h"
#include "cocosbuilder/CCBSequence.h"
#include "cocosbuilder/NodeLoader.h"

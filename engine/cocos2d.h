/*
 * Pulls in the audio, base, math and platform headers listed here, so that one include reaches
 * them.
 */
#pragma once

// The engine's public headers in one include.
#include "audio/SimpleAudioEngine.h"
#include "base/AutoreleasePool.h"
#include "base/CCString.h"
#include "base/Console.h"
#include "base/Data.h"
#include "base/Director.h"
#include "base/Event.h"
#include "base/EventDispatcher.h"
#include "base/EventListener.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "base/Version.h"
#include "math/Geometry.h"
#include "platform/Application.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/GLViewImpl.h"

// Has no semicolon of its own; the user writes it.
#define USING_NS_CC using namespace cocos2d

#pragma once

// Hand-written natives of cc.FileUtils: the search lists (which replace the
// generated four), file bytes as a Uint8Array and a plist file as an object,
// in the two groups the manual registration defines with their attributes.

#include "cocos2d/cocos2d_specifics.h"

// setSearchResolutionsOrder, setSearchPaths, getSearchPaths,
// getSearchResolutionsOrder: permanent, not enumerable.
extern const JSFunctionSpec kFileUtilsSearchFunctions[];
// createDictionaryWithContentsOfFile, getDataFromFile, writeDataToFile.
extern const JSFunctionSpec kFileUtilsDataFunctions[];

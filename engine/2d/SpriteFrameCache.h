#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "2d/SpriteFrame.h"
#include "base/Map.h"
#include "base/Ref.h"
#include "base/Value.h"

namespace cocos2d {

class Texture2D;

// Sprite frames by name, one cache for the program, filled mostly from
// sprite sheets: property lists (XML plists, read with plist::read through
// FileUtils) of this shape:
//
//   frames    dict: frame name -> frame dict (below)
//   metadata  dict, optional:
//     format           integer 0, 1, 2 or 3 (0 when missing); other
//                      formats load no frames
//     textureFileName  the texture's file, relative to the sheet's folder
//                      (realTextureFileName is read when it is missing)
//
// A frame dict by format, all in pixels; "{x,y}" and "{{x,y},{w,h}}" are
// the plist's strings for points, sizes and rectangles:
//   0     x, y, width, height (the rectangle), offsetX, offsetY, and
//         originalWidth, originalHeight (the untrimmed size, signs dropped)
//   1, 2  frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}", and
//         for format 2 rotated (boolean)
//   3     textureRect "{{x,y},{w,h}}" (its size replaced by spriteSize
//         "{w,h}" when given), spriteOffset "{x,y}", spriteSourceSize
//         "{w,h}", textureRotated (boolean), and aliases, an array of other
//         names for the frame
// A rotated frame is stored turned 90 degrees clockwise in the texture: its
// rectangle keeps the frame's own width and height. A frame whose
// rectangle, offset or size string does not read as numbers is left out.
//
// The sheet's texture is the one a call gives, else the file named in the
// metadata, else the sheet's own path with ".png" for its extension. A sheet
// whose texture cannot be had adds no frames. A name already in the cache
// keeps its frame: a sheet adds only new names.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    // Releases the cache and its frames; getInstance makes a new one.
    static void destroyInstance();

    ~SpriteFrameCache() override;

    bool init();

    // Loads the sheet once: a sheet already loaded adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // A sheet given as the text of its plist.
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    // Replaces the frame under `name`; a null frame is refused.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Whether the sheet's frames were added and none has been removed since.
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // By name, else by alias; null (logged) when neither is known.
    SpriteFrame* getSpriteFrameByName(const std::string& name);

    void removeSpriteFrames();
    // Those only the cache holds.
    void removeUnusedSpriteFrames();
    // By name; an alias removes itself and the frame it names.
    void removeSpriteFrameByName(const std::string& name);
    // The frames of the sheet's names.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    // Those of the texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);

protected:
    SpriteFrameCache() = default;

private:
    // The sheet's frames under its names; `sheet` is the loaded file's full
    // path ("" for text).
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture, const std::string& sheet);
    void removeSpriteFramesFromDictionary(const ValueMap& dictionary);
    // Removes the frame under `name` with its aliases.
    void forget(const std::string& name);
    bool isLoaded(const std::string& path) const;
    // The frame's sheet no longer counts as loaded.
    void forgetSheetOf(const std::string& name);

    Map<std::string, SpriteFrame*> _spriteFrames;
    // Alias -> frame name.
    std::unordered_map<std::string, std::string> _aliases;
    // Full path of each sheet read -> whether it is loaded whole (no frame
    // of it removed or replaced since).
    std::map<std::string, bool> _sheets;
    // Frame name -> the loaded flag of the sheet it came from.
    std::unordered_map<std::string, bool*> _sheetOfFrame;
};

} // namespace cocos2d

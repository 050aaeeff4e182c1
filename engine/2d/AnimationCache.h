#pragma once

#include <string>

#include "2d/Animation.h"
#include "base/Map.h"
#include "base/Ref.h"
#include "base/Value.h"

namespace cocos2d {

// Animations by name: one shared cache for the program, and caches of their
// own made with `new`. Animations files are property lists (XML plists,
// read through FileUtils) of this shape:
//
//   animations  dict: animation name -> animation dict:
//     frames                array of frame dicts:
//       spriteframe         the sprite frame's name in the sprite frame cache
//       delayUnits          number, 1 when missing
//       notification        dict, optional: the frame's user info
//     delayPerUnit          number, seconds a unit shows
//     loops                 integer, 1 when missing (negative reads as 1)
//     restoreOriginalFrame  boolean, false when missing
//   properties  dict, optional:
//     spritesheets          array of sprite sheet plists, relative to the
//                           animations file, added to the sprite frame cache
//                           before the animations are read
//
// A frame whose sprite frame is not in the sprite frame cache is left out
// (logged); an animation left without frames is not added. An animation
// replaces one of the same name.
class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    // Releases the shared cache and its animations; getInstance makes a new
    // one.
    static void destroyInstance();

    AnimationCache() = default;
    ~AnimationCache() override;

    bool init() { return true; }

    // Retained under `name`; a null animation is refused.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    // Null when no animation has the name.
    Animation* getAnimation(const std::string& name) const { return _animations.at(name); }

    // `plist` is the path the dictionary was read from; sheets it names are
    // found relative to it.
    void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);
    void addAnimationsWithFile(const std::string& plist);

private:
    Map<std::string, Animation*> _animations;
};

} // namespace cocos2d

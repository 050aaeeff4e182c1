#pragma once

#include "2d/Node.h"

namespace cocos2d {

// Menu items: plain, label, font, atlas font, sprite, image and toggle.

class MenuItem : public Node {};
class MenuItemLabel : public MenuItem {};
class MenuItemAtlasFont : public MenuItemLabel {};
class MenuItemFont : public MenuItemLabel {};
class MenuItemSprite : public MenuItem {};
class MenuItemImage : public MenuItemSprite {};
class MenuItemToggle : public MenuItem {};

} // namespace cocos2d

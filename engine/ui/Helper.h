#pragma once

#include <string>

#include "math/Rect.h"

namespace cocos2d {

class Node;

namespace ui {

class Widget;

// Static helpers over widget trees, UTF-8 text and rectangles.
class Helper {
public:
    Helper() = delete;

    // The first widget of the tree (the root first, then its widget children
    // depth first) with the tag, name or action tag; null for none or a null
    // root.
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);

    // Up to `length` characters (code points) of UTF-8 text from character
    // `start`, both clamped to the text; a byte that starts no character
    // counts as one.
    static std::string getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                                std::string::size_type length);

    // While inactive, doLayout does nothing.
    static void changeLayoutSystemActiveState(bool active) { _activeLayout = active; }
    static bool isLayoutSystemActive() { return _activeLayout; }
    // Refreshes the layout components of the node's children.
    static void doLayout(Node* rootNode);

    // Cap insets that fit the texture: a side that does not fit keeps a
    // one-point slice in the middle of the texture (none for an empty one).
    static Rect restrictCapInsetRect(const Rect& capInsets, const Size& textureSize);

    // The node's box in the window's frame, in pixels from the top left;
    // the empty rectangle for no node.
    static Rect convertBoundingBoxToScreen(Node* node);

private:
    static inline bool _activeLayout = true;
};

} // namespace ui
} // namespace cocos2d

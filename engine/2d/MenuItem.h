#pragma once

#include <functional>
#include <string>

#include "2d/Node.h"
#include "base/Vector.h"

namespace cocos2d {

class SpriteFrame;

// What an item calls when it is activated, with the item as sender.
using ccMenuCallback = std::function<void(Ref*)>;

// An item of a menu: enabled or not, selected or not, and a callback called
// on activation.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);

    MenuItem();
    ~MenuItem() override;

    bool initWithCallback(const ccMenuCallback& callback);
    std::string getDescription() const override;

    // Calls the callback with this item, when the item is enabled and has
    // one. The callback may replace itself or drop the item's last
    // reference while it runs.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    virtual bool isEnabled() const { return _enabled; }
    virtual bool isSelected() const { return _selected; }
    // An empty callback clears it.
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }
    bool hasCallback() const { return static_cast<bool>(_callback); }

    // The item's box in its parent's space.
    Rect rect() const;

protected:
    bool _enabled = true;
    bool _selected = false;
    ccMenuCallback _callback;
};

// An item showing a label node (any node; text changes reach labels only).
// Disabled, the label takes the disabled colour, and its own colour back
// when enabled again.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);

    MenuItemLabel();
    ~MenuItemLabel() override;
    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    // The item takes the label's size; null removes it.
    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    // Sets the label's text when it is a text label, and the item's size.
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void setEnabled(bool enabled) override;

protected:
    Node* _label = nullptr;  // held; a child unless it had a parent
    Color3B _disabledColor{126, 126, 126};
    Color3B _colorBackup = Color3B::WHITE;
};

// A label item of an atlas label: items of a character map image.
class MenuItemAtlasFont : public MenuItemLabel {
public:
    static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap);
    static MenuItemAtlasFont* create(const std::string& value, const std::string& charMapFile, int itemWidth,
                                     int itemHeight, char startCharMap, const ccMenuCallback& callback);

    // False when the character map cannot be had.
    bool initWithString(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                        char startCharMap, const ccMenuCallback& callback);
};

// A label item of a system-font label, in the class-wide font unless the
// item is given its own.
class MenuItemFont : public MenuItemLabel {
public:
    static constexpr int kDefaultFontSize = 32;
    static constexpr const char* kDefaultFontName = "Marker Felt";

    static MenuItemFont* create();
    static MenuItemFont* create(const std::string& value);
    static MenuItemFont* create(const std::string& value, const ccMenuCallback& callback);

    // The class-wide font that new items take.
    static void setFontSize(int size);
    static int getFontSize();
    static void setFontName(const std::string& name);
    static const std::string& getFontName();

    MenuItemFont();
    bool initWithString(const std::string& value, const ccMenuCallback& callback);

    // This item's own font.
    void setFontSizeObj(int size);
    int getFontSizeObj() const { return _fontSize; }
    void setFontNameObj(const std::string& name);
    const std::string& getFontNameObj() const { return _fontName; }

protected:
    int _fontSize;
    std::string _fontName;
};

// An item of three images (nodes): the normal one, the selected one while
// selected, the disabled one while disabled; the normal one stands in for a
// missing one. The item takes the normal image's size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    ~MenuItemSprite() override;

    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const ccMenuCallback& callback);

    void setNormalImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return _selectedImage; }
    void setDisabledImage(Node* image);
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Replaces one image child; null removes it.
    void replaceImage(Node*& slot, Node* image);
    // Shows the image of the item's state.
    void updateImagesVisibility();

    Node* _normalImage = nullptr;  // held; children unless they had a parent
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

// A sprite item made from image files or sprite frames.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const ccMenuCallback& callback);

    // No images.
    bool init() override;
    // An empty name gives no image; false when a named image cannot be
    // loaded.
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             const ccMenuCallback& callback);

    // A null frame removes the image.
    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);
};

// An item that shows one of its sub-items at a time; activation moves to the
// next one (round), then calls the callback.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();

    ~MenuItemToggle() override;

    bool initWithItem(MenuItem* item);
    void addSubItem(MenuItem* item);
    // Selects the first one.
    void setSubItems(const Vector<MenuItem*>& items);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // An index outside the sub-items is refused.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    // Selects (or unselects) this toggle, and the items shown down the chain
    // of toggles showing toggles.
    void selectChain(bool select);

    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
    MenuItem* _shown = nullptr;  // the child shown, one of the sub-items
};

} // namespace cocos2d

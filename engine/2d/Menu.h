#pragma once

#include "2d/Layer.h"
#include "base/Value.h"
#include "base/Vector.h"

namespace cocos2d {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

// A layer that lays out menu items and routes touches to them: a touch that
// begins on an enabled, visible item selects it and is claimed; the
// selection follows the touch; the item is activated when the touch ends on
// it and unselected when the touch is cancelled. Children that are no menu
// items are laid out but never touched.
class Menu : public Layer {
public:
    // Space between items of the vertical and horizontal alignments.
    static constexpr float kDefaultPadding = 5.0f;

    static Menu* create();
    static Menu* createWithArray(const Vector<MenuItem*>& items);

    Menu();
    ~Menu() override;

    bool init() override;
    // Centred on the window, the window's size, holding the items.
    bool initWithArray(const Vector<MenuItem*>& items);
    std::string getDescription() const override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // The items in one column (row), centred on the menu's origin, first on
    // top (left), `padding` points apart.
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    // Rows of items, each value the number of items of one row, top to
    // bottom; each row spread evenly over the window's width. Counts that do
    // not add up to the children (or are not positive) are refused with one
    // log line, and nothing moves.
    void alignItemsInColumnsWithArray(const ValueVector& rows);
    // Columns of items, each value the number of items of one column, left
    // to right; each column spread evenly over the window's height.
    void alignItemsInRowsWithArray(const ValueVector& columns);

    // The item a touch is on now, if any.
    MenuItem* getItemForTouch(Touch* touch);
    // The item selected by the touch being followed, if any.
    MenuItem* getSelectedItem() const { return _selectedItem; }


protected:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);

    // Counts from a value vector: empty when one is not a positive whole
    // number or they do not add up to the children.
    std::vector<int> groupCounts(const ValueVector& counts, const char* what) const;
    void alignInLine(float padding, bool vertical);

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;  // a child while set
    EventListenerTouchOneByOne* _touchListener = nullptr;
};

} // namespace cocos2d

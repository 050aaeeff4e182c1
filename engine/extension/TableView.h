#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

#include "base/Vector.h"
#include "extension/ScrollView.h"

namespace cocos2d {
namespace extension {

class TableView;

// A node a table view shows at one index, and reuses for another once it
// has left the view.
class TableViewCell : public Node {
public:
    static constexpr ssize_t kInvalidIndex = -1;

    static TableViewCell* create();

    TableViewCell() = default;
    std::string getDescription() const override;

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Back to no index, as a cell out of use.
    void reset() { _idx = kInvalidIndex; }

private:
    ssize_t _idx = kInvalidIndex;
};

// What a table view shows: how many cells, each one's size, and the cell at
// an index (a new one, or one the table hands back with dequeueCell).
class TableViewDataSource : public ViewLinked {
public:
    virtual ~TableViewDataSource() = default;

    // By default every cell has the size cellSizeForTable gives.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

// Told of touches on a table's cells and of cells it takes out of use, as
// well as of its scrolling.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

// A scroll view that lays out the cells of a data source in one row or
// column, vertically from the top (TOP_DOWN) or the bottom (BOTTOM_UP).
// Only the cells that meet the view are made: reloadData asks the data
// source for the count and every size, then for the visible cells; as the
// view scrolls, cells that leave it are told to the delegate (will
// recycle) and wait in a queue that dequeueCell hands out again. A touch
// that lifts where it began, on a cell, is told as touched, with highlight
// and unhighlight around it.
class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, Size size, Node* container = nullptr);

    TableView();
    ~TableView() override;

    bool initWithViewSize(Size size, Node* container = nullptr) override;
    std::string getDescription() const override;

    TableViewDataSource* getDataSource() { return _dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { link(_dataSource, dataSource); }
    TableViewDelegate* getDelegate() { return _tableViewDelegate; }
    void setDelegate(TableViewDelegate* delegate) { link(_tableViewDelegate, delegate); }

    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
    void setVerticalFillOrder(VerticalFillOrder order);
    void setDirection(Direction direction) override;

    // Asks the data source again for everything and shows the cells of the
    // current offset.
    void reloadData();
    // The cell in use at an index; null when none is.
    TableViewCell* cellAtIndex(ssize_t idx);
    // A cell out of use, taken from the queue; null when the queue is empty.
    TableViewCell* dequeueCell();
    // Replaces the cell at an index with the data source's.
    void updateCellAtIndex(ssize_t idx);
    // Makes room for a new cell at an index (the count must have grown).
    void insertCellAtIndex(ssize_t idx);
    // Takes the cell at an index away (the count must have shrunk).
    void removeCellAtIndex(ssize_t idx);

    // The table is its own scroll delegate: it lays out cells as it scrolls,
    // then tells its table delegate.
    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override;

    // Sizes the container for the cells, the offset kept within it.
    void _updateContentSize();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Cells in use and cells queued, for tests and tools.
    std::size_t getCellsInUse() const { return _cellsUsed.size(); }
    std::size_t getCellsQueued() const { return _cellsFreed.size(); }

protected:
    void forget(ViewLinked* gone) override;

private:
    ssize_t cellCount();
    // The index whose cell covers `offset` along the direction; -1 when the
    // table has no cells.
    ssize_t indexFromOffset(Vec2 offset);
    Vec2 offsetFromIndex(ssize_t idx);
    void updateCellPositions();
    // Hands a cell to the data source's answer at `idx`, places and adds it.
    void setIndexForCell(ssize_t idx, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    // Puts a cell in use out of it: told to the delegate, then queued.
    void moveCellOutOfSight(TableViewCell* cell);
    // Lays out the cells that meet the view now.
    void layoutVisibleCells();
    TableViewCell* cellAtTouch(Touch* touch);

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    // The offset where each cell begins along the direction; one more entry
    // than cells, the last the whole length.
    std::vector<float> _cellsPositions;
    // In use, by index; and out of use, oldest first.
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    std::set<ssize_t> _indices;
    TableViewCell* _touchedCell = nullptr;
    bool _laying = false;
    // Whether the next sizing with cells shows the first ones (at the start,
    // and after the direction or the fill order changed).
    bool _placeAtStart = true;
};

} // namespace extension
} // namespace cocos2d

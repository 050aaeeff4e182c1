/*
 * Shows a long row or column of cells while keeping nodes just for the stretch in view. reloadData
 * measures the cells into _cellsPositions, sizes the container from the last entry, then has
 * layoutVisibleCells compare the indices in view with those in _indices. Cells outside go through
 * moveCellOutOfSight into _cellsFreed; missing ones are asked of the data source in
 * updateCellAtIndex, which may answer from that queue. Scrolling comes back through
 * scrollViewDidScroll and repeats the layout step. Data source and delegate calls can change the
 * table or drop its links, which is why pointers and indices are tested again after them.
 */
#include "extension/TableView.h"

#include <algorithm>
#include <cmath>

#include "base/Console.h"
#include "base/KeepAlive.h"
#include "base/Touch.h"

namespace cocos2d {
namespace extension {

namespace {
// A count above this is taken as this: every cell's place is kept.
constexpr ssize_t kMaxCells = 1 << 20;

// A size the data source gave, as a length along the table.
float lengthOf(const Size& size, bool horizontal) {
    const float length = horizontal ? size.width : size.height;
    // NaN, infinite and negative lengths count as 0, so the running sums in _cellsPositions never
    // decrease; the binary search in indexFromOffset needs them sorted.
    return std::isfinite(length) && length > 0.0f ? length : 0.0f;
}
} // namespace

// --- cells ---

TableViewCell* TableViewCell::create() {
    return createAutoreleased<TableViewCell>([](TableViewCell* c) { return c->init(); });
}

std::string TableViewCell::getDescription() const {
    return "<extension::TableViewCell | idx = " + std::to_string(_idx) + ">";
}

// --- the table ---

TableView* TableView::create(TableViewDataSource* dataSource, Size size, Node* container) {
    auto* table = new TableView();
    table->autorelease();
    table->setDataSource(dataSource);
    if (!table->initWithViewSize(size, container)) return nullptr;
    // The data source is called from in here, before the caller of create has the table pointer.
    table->reloadData();
    return table;
}

TableView::TableView() {
    ScrollView::setDirection(Direction::VERTICAL);
    // Goes through the base setter, since this class's own setDelegate hides it and takes a
    // TableViewDelegate. Scroll events thus reach the table first.
    ScrollView::setDelegate(static_cast<ScrollViewDelegate*>(this));
}

TableView::~TableView() {
    // The adapters the user object holds may still point back here: they go
    // while the table is whole.
    setUserObject(nullptr);
    if (_dataSource) unlink(_dataSource);
    if (_tableViewDelegate) unlink(_tableViewDelegate);
    _dataSource = nullptr;
    _tableViewDelegate = nullptr;
    // The ScrollViewDelegate part of the table is destroyed before the ScrollView part, so the
    // base must not keep a pointer to it.
    ScrollView::setDelegate(nullptr);
    safeRelease(_touchedCell);
}

bool TableView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    _updateContentSize();
    return true;
}

std::string TableView::getDescription() const {
    return "<extension::TableView | tag = " + std::to_string(getTag()) + ">";
}

void TableView::forget(ViewLinked* gone) {
    // One object may be both data source and delegate, so both fields are tested before the base
    // class gets its turn.
    if (_dataSource && static_cast<ViewLinked*>(_dataSource) == gone) _dataSource = nullptr;
    if (_tableViewDelegate && static_cast<ViewLinked*>(_tableViewDelegate) == gone) _tableViewDelegate = nullptr;
    ScrollView::forget(gone);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    _placeAtStart = true;
    // With no cells in use there is nothing to rearrange; _placeAtStart stays set and takes effect
    // at the next sizing that has cells.
    if (!_cellsUsed.empty()) reloadData();
}

void TableView::setDirection(Direction direction) {
    if (direction == _direction) return;
    ScrollView::setDirection(direction);
    _placeAtStart = true;
}

// --- layout ---

ssize_t TableView::cellCount() { return static_cast<ssize_t>(_cellsPositions.empty() ? 0 : _cellsPositions.size() - 1); }

void TableView::updateCellPositions() {
    ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    if (count > kMaxCells) {
        log("TableView: %zd cells asked for, %zd shown", static_cast<size_t>(count), static_cast<size_t>(kMaxCells));
        count = kMaxCells;
    }
    count = std::max<ssize_t>(0, count);
    const bool horizontal = _direction == Direction::HORIZONTAL;
    // Filled aside and moved in at the end, so calls the data source makes into the table
    // meanwhile still see the old, complete positions. Lengths 40, 60 and 50 give 0, 40, 100, 150:
    // three cells and the total. If the data source goes midway, the remaining cells keep their
    // entries with length 0.
    std::vector<float> positions;
    positions.reserve(static_cast<std::size_t>(count) + 1);
    float at = 0.0f;
    for (ssize_t i = 0; i < count; ++i) {
        positions.push_back(at);
        // The data source may have gone while it answered.
        if (_dataSource) at += lengthOf(_dataSource->tableCellSizeForIndex(this, i), horizontal);
    }
    positions.push_back(at);
    _cellsPositions = std::move(positions);
}

void TableView::_updateContentSize() {
    const float length = _cellsPositions.empty() ? 0.0f : _cellsPositions.back();
    const bool horizontal = _direction == Direction::HORIZONTAL;
    const Size size = horizontal ? Size(length, _viewSize.height) : Size(_viewSize.width, length);
    // Resizing and moving the container can report a scroll. While this flag is set,
    // layoutVisibleCells, reloadData, insertCellAtIndex and removeCellAtIndex return at once, so
    // no cell is laid out against half-updated sizes.
    _laying = true;
    ScrollView::setContentSize(size);
    // The first cells show: the left or bottom ones, or the top ones when
    // filled from the top.
    if (_placeAtStart) {
        if (horizontal || _fillOrder == VerticalFillOrder::BOTTOM_UP)
            _container->setPosition(clampedOffset(Vec2::ZERO));
        else
            _container->setPosition(clampedOffset(Vec2(0.0f, minContainerOffset().y)));
        // Stays set while the table is empty, so the first sizing that has cells still starts at
        // the first one.
        _placeAtStart = cellCount() == 0;
    }
    _laying = false;
}

ssize_t TableView::indexFromOffset(Vec2 offset) {
    const ssize_t count = cellCount();
    if (count == 0) return -1;
    float along = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    if (_direction != Direction::HORIZONTAL && _fillOrder == VerticalFillOrder::TOP_DOWN)
        along = _container->getContentSize().height - along;
    // The last cell that begins at or before `along`.
    auto it = std::upper_bound(_cellsPositions.begin(), _cellsPositions.end() - 1, along);
    const ssize_t idx = static_cast<ssize_t>(it - _cellsPositions.begin()) - 1;
    return std::clamp<ssize_t>(idx, 0, count - 1);
}

Vec2 TableView::offsetFromIndex(ssize_t idx) {
    const float begin = _cellsPositions[static_cast<std::size_t>(idx)];
    if (_direction == Direction::HORIZONTAL) return Vec2(begin, 0.0f);
    if (_fillOrder == VerticalFillOrder::BOTTOM_UP) return Vec2(0.0f, begin);
    // The container's y grows upward, so a cell filled from the top has its lower edge at the
    // height less its end. With positions 0, 100, 250 in a container 250 high, cell 0 sits at y =
    // 150 and cell 1 at y = 0.
    const float end = _cellsPositions[static_cast<std::size_t>(idx) + 1];
    return Vec2(0.0f, _container->getContentSize().height - end);
}

void TableView::setIndexForCell(ssize_t idx, TableViewCell* cell) {
    // offsetFromIndex gives the lower left corner, so the anchor has to be there too.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::addCellIfNecessary(TableViewCell* cell) {
    // A cell the data source gave twice, or handed back without dequeueing.
    if (_cellsUsed.contains(cell)) {
        _cellsUsed.eraseObject(cell);
        // setIndexForCell has already overwritten the cell's former index, so that one can't be
        // erased by value; the set is rebuilt from the cells that remain.
        _indices.clear();
        for (TableViewCell* used : _cellsUsed) _indices.insert(used->getIdx());
    }
    // A cell must not be in use and queued at once, or dequeueCell would hand out one that is
    // showing.
    _cellsFreed.eraseObject(cell);
    if (cell->getParent() != _container) {
        cell->removeFromParent();
        _container->addChild(cell);
    }
    // In use, ordered by index.
    auto at = std::find_if(_cellsUsed.begin(), _cellsUsed.end(),
                           [&](TableViewCell* used) { return used->getIdx() > cell->getIdx(); });
    _cellsUsed.insert(at - _cellsUsed.begin(), cell);
    _indices.insert(cell->getIdx());
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    KeepAlive keep(cell);
    // Told first, while the cell still has its index and its parent.
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    // The delegate may have moved it already.
    if (!_cellsUsed.contains(cell)) return;
    if (cell == _touchedCell) safeRelease(_touchedCell);
    _cellsUsed.eraseObject(cell);
    // Has to come before reset, which wipes the index needed here.
    _indices.erase(cell->getIdx());
    _cellsFreed.pushBack(cell);
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
}

void TableView::layoutVisibleCells() {
    if (_laying) return;
    KeepAlive keep(this);
    const ssize_t count = cellCount();
    // This range is empty, so a table without cells recycles whatever is still in use and asks for
    // nothing.
    ssize_t first = 0, last = -1;
    if (count > 0) {
        const float scale = getZoomScale() > 0.0f ? getZoomScale() : 1.0f;
        // The view's corners in container coordinates: the offset is negated and the zoom divided
        // out. An offset of -100 at scale 2 with a view 200 long covers 50 to 150.
        const Vec2 offset = getContentOffset() * (-1.0f / scale);
        const Vec2 far = offset + Vec2(_viewSize.width, _viewSize.height) * (1.0f / scale);
        // Both ends just inside the view: a cell that only touches an edge
        // is out, whichever way the cells are filled.
        const Vec2 inset(1e-3f, 1e-3f);
        first = indexFromOffset(offset + inset);
        last = indexFromOffset(far - inset);
        // Filled from the top, a higher y means a lower index, so the two ends come out reversed.
        if (first > last) std::swap(first, last);
    }
    // Out of sight: told, then queued. A copy: the delegate may change them.
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used)
        if (cell->getIdx() < first || cell->getIdx() > last) moveCellOutOfSight(cell);
    // The count is read afresh each round because the data source may reload the table while it
    // makes a cell.
    for (ssize_t i = first; i <= last && i < cellCount(); ++i)
        if (!_indices.count(i)) updateCellAtIndex(i);
}

// --- the data source's cells ---

void TableView::reloadData() {
    if (_laying) return;
    KeepAlive keep(this);
    Vector<TableViewCell*> used = _cellsUsed;
    // Recycling comes before measuring and layout, so the data source can reuse these cells for
    // the new content.
    for (TableViewCell* cell : used) moveCellOutOfSight(cell);
    _cellsUsed.clear();
    _indices.clear();
    updateCellPositions();
    _updateContentSize();
    layoutVisibleCells();
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    // An index out of view has no cell; the set answers that without walking the cells.
    if (!_indices.count(idx)) return nullptr;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    // The queue's reference may be the last one; the autorelease keeps the cell alive until the
    // caller has added it somewhere.
    cell->retain();
    cell->autorelease();
    _cellsFreed.erase(0);
    return cell;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx < 0 || idx >= cellCount() || !_dataSource) return;
    KeepAlive keep(this);
    // The old cell is queued before the data source is asked, so it may come straight back through
    // dequeueCell. The delegate hears of it and may drop the data source, hence the second test
    // below.
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = _dataSource ? _dataSource->tableCellAtIndex(this, idx) : nullptr;
    // The answer may have changed the table: the index must still be one.
    if (!cell || idx >= cellCount() || _indices.count(idx)) return;
    // addCellIfNecessary may take the cell out of a list and off its parent before storing it
    // again, so it needs a holder meanwhile.
    KeepAlive keepCell(cell);
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

void TableView::insertCellAtIndex(ssize_t idx) {
    if (idx < 0 || _laying) return;
    KeepAlive keep(this);
    updateCellPositions();
    if (idx >= cellCount()) return layoutVisibleCells();
    // With 3, 4 and 5 in use, an insert at 4 makes them 3, 5 and 6. Index 4 is then free, and the
    // layout at the end asks the data source for it if it is in view.
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    _updateContentSize();
    _indices.clear();
    for (TableViewCell* cell : _cellsUsed) {
        _indices.insert(cell->getIdx());
        // Cells before idx are placed again too: filled from the top, each position depends on the
        // container's height, which has just changed.
        if (cell->getIdx() < cellCount()) setIndexForCell(cell->getIdx(), cell);
    }
    layoutVisibleCells();
}

void TableView::removeCellAtIndex(ssize_t idx) {
    // Checked against the positions from before the removal, as they are measured again only
    // further down.
    if (idx < 0 || idx >= cellCount() || _laying) return;
    KeepAlive keep(this);
    // Must leave before the others are renumbered, or two cells would share an index. Taking 4 out
    // of 3, 4, 5 leaves 3 and 4.
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    updateCellPositions();
    _updateContentSize();
    _indices.clear();
    for (TableViewCell* cell : _cellsUsed) {
        _indices.insert(cell->getIdx());
        if (cell->getIdx() < cellCount()) setIndexForCell(cell->getIdx(), cell);
    }
    layoutVisibleCells();
}

// --- scrolling ---

void TableView::scrollViewDidScroll(ScrollView* view) {
    (void)view;
    KeepAlive keep(this);
    // Cells are laid out first, so the table delegate finds the new ones in place.
    layoutVisibleCells();
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);
}

void TableView::scrollViewDidZoom(ScrollView* view) {
    (void)view;
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidZoom(this);
}

// --- touches ---

TableViewCell* TableView::cellAtTouch(Touch* touch) {
    const ssize_t count = cellCount();
    if (count == 0) return nullptr;
    const Vec2 point = _container->convertToNodeSpace(touch->getLocation());
    float along = _direction == Direction::HORIZONTAL ? point.x : point.y;
    if (_direction != Direction::HORIZONTAL && _fillOrder == VerticalFillOrder::TOP_DOWN)
        along = _container->getContentSize().height - along;
    // indexFromOffset clamps, so without this test a touch past the last cell would count as a
    // touch on it.
    if (along < 0.0f || along >= _cellsPositions.back()) return nullptr;
    // Takes the point as it came, since indexFromOffset does its own flip for tables filled from
    // the top.
    return cellAtIndex(indexFromOffset(point));
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    KeepAlive keep(this);
    TableViewCell* cell = cellAtTouch(touch);
    // Holds a reference for the length of the touch; a touch beside the cells stores null.
    retainAssign(_touchedCell, cell);
    if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (!_touchedCell || !isTouchMoved()) return;
    KeepAlive keep(this);
    // A drag is no touch of the cell.
    TableViewCell* cell = _touchedCell;
    // The field is cleared before the delegate hears of it, so a call back into the table finds no
    // touched cell, and the later lift reports no touch. keepCell takes its own reference before
    // the touch's one is released.
    _touchedCell = nullptr;
    KeepAlive keepCell(cell);
    cell->release();
    if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    KeepAlive keep(this);
    if (TableViewCell* cell = _touchedCell) {
        _touchedCell = nullptr;
        KeepAlive keepCell(cell);
        cell->release();
        if (_tableViewDelegate && getViewRect().containsPoint(touch->getLocation())) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            // The unhighlight call may have removed the delegate.
            if (_tableViewDelegate) _tableViewDelegate->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    KeepAlive keep(this);
    if (TableViewCell* cell = _touchedCell) {
        _touchedCell = nullptr;
        KeepAlive keepCell(cell);
        cell->release();
        // A cancelled touch ends the highlight without telling tableCellTouched.
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
    ScrollView::onTouchCancelled(touch, event);
}

} // namespace extension
} // namespace cocos2d

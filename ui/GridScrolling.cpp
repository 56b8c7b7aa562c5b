/*
 * Links a table view to the cursor behind its model, mostly through signals connected in the
 * constructor. Rows the cursor reports as fetched shift the scroll bar, and a user's scroll that
 * ends at the top asks the cursor for earlier rows. When the cursor's window moves, the current
 * column is saved before and restored after. followCursor stands apart from the signals and moves
 * the current cell when called.
 */
#include "GridScrolling.h"

#include <QScrollBar>
#include <QTableView>

#include "Cursor.h"
#include "CursorModel.h"
#include "Errors.h"

GridScrolling::GridScrolling(QTableView& grid, CursorModel& model, Dialogs& dialogs,
                             std::function<void()> updateGeometries)
    : grid_(grid), model_(model), dialogs_(dialogs), updateGeometries_(std::move(updateGeometries))
{
    Cursor& cursor = model_.cursor();
    connect(&cursor, &Cursor::rowsFetched, this, &GridScrolling::keepRowsInSight);
    // Looked at once the user's action has moved the bar.
    connect(grid_.verticalScrollBar(), &QScrollBar::actionTriggered, this, &GridScrolling::readRowsAbove,
            Qt::QueuedConnection);
    connect(&cursor, &Cursor::windowAboutToMove, this, [this] { movingColumn_ = grid_.currentIndex().column(); });
    connect(&cursor, &Cursor::windowMoved, this, [this] {
        const int row = model_.cursor().recNo();
        if (row >= 0 && movingColumn_ >= 0)
            grid_.selectionModel()->setCurrentIndex(model_.index(row, movingColumn_),
                                                    QItemSelectionModel::ClearAndSelect);
        movingColumn_ = -1;
    });
}

void GridScrolling::followCursor()
{
    const int row = model_.cursor().recNo();
    // Without a current record there is nothing to follow; with the row already current, the view
    // is not scrolled again.
    if (row < 0 || row == grid_.currentIndex().row())
        return;
    const int column = qMax(0, grid_.currentIndex().column());
    grid_.selectionModel()->setCurrentIndex(model_.index(row, column), QItemSelectionModel::ClearAndSelect);
    grid_.scrollTo(model_.index(row, column));
}

void GridScrolling::keepRowsInSight(int first, int last)
{
    QScrollBar* bar = grid_.verticalScrollBar();
    if (first > bar->value())
        return;
    // The bar's range has to grow first, since setValue clamps to it and would stop short.
    updateGeometries_();
    // With the bar at 10, rows 0 to 4 read in above move it to 10 + 4 - 0 + 1 = 15.
    bar->setValue(bar->value() + last - first + 1);
}

// Only the user's own scrolling reads rows: the view scrolls by itself to
// the first row while a reload passes over it, which must read nothing.
void GridScrolling::readRowsAbove()
{
    const QScrollBar* bar = grid_.verticalScrollBar();
    Cursor& cursor = model_.cursor();
    if (bar->value() == bar->minimum() && cursor.canFetchBefore())
        guarded(dialogs_, [&cursor] { cursor.fetchBefore(); });
}

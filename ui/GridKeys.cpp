/*
 * Translates key presses in a grid into calls on its cursor, and tells the input method whether
 * the current cell composes. owns decides which keys are taken from the view, and actOn carries
 * them out; actOn does not check again, so it relies on owns having accepted the key. Row moves go
 * to the cursor, while steps within a row set the grid's current cell directly.
 */
#include "GridKeys.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QTableView>

#include "Cursor.h"
#include "CursorModel.h"
#include "Dialogs.h"
#include "InputModes.h"
#include "Keys.h"

GridKeys::GridKeys(QTableView& grid, CursorModel& model, Dialogs& dialogs)
    : grid_(grid), model_(model), dialogs_(dialogs)
{
}

bool GridKeys::isMove(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End without Ctrl are no row moves and are not claimed by owns.
        return event->modifiers() & Qt::ControlModifier;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

bool GridKeys::isGridKey(const QKeyEvent* event)
{
    static constexpr QKeyCombination keys[] = {
        Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab,
        Qt::ShiftModifier | Qt::Key_Backtab, Qt::ControlModifier | Qt::Key_Home, Qt::ControlModifier | Qt::Key_End,
        Qt::Key_Insert, Qt::ControlModifier | Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Return};
    // Key and modifiers must match as a whole: Shift+Up is not found here, although isMove accepts
    // it by its key alone.
    return std::ranges::find(keys, Keys::of(*event)) != std::end(keys);
}

bool GridKeys::owns(const QKeyEvent* event) const
{
    if (!model_.cursor().isOpen())
        return false;
    switch (event->key()) {
    case Qt::Key_Delete:
        return event->modifiers() & Qt::ControlModifier;
    case Qt::Key_Insert:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return isMove(event);
    }
}

void GridKeys::actOn(const QKeyEvent* event)
{
    Cursor& c = model_.cursor();
    switch (event->key()) {
    case Qt::Key_Up: c.prior(); break;
    case Qt::Key_Down: down(); break;
    case Qt::Key_PageUp: c.moveBy(-pageRows()); break;
    case Qt::Key_PageDown: c.moveBy(pageRows()); break;
    case Qt::Key_Home: c.first(); break;
    case Qt::Key_End: c.last(); break;
    case Qt::Key_Tab: stepCell(1); break;
    case Qt::Key_Backtab: stepCell(-1); break;
    case Qt::Key_Insert:
        if (c.canModify())
            c.insert();
        break;
    case Qt::Key_Delete: deleteRow(); break;
    case Qt::Key_Escape: model_.revert(); break;
    // Of the keys owns accepts, only Return and Enter get this far.
    default: grid_.edit(grid_.currentIndex()); break;
    }
}

bool GridKeys::composesInCurrentCell() const
{
    const QModelIndex current = grid_.currentIndex();
    // With no current cell there is no column to ask, and composing is allowed.
    return !current.isValid() || InputModes::composes(model_.column(current.column()).inputMethod);
}

void GridKeys::currentCellMoved(const QModelIndex& current, const QModelIndex& previous) const
{
    // An invalid index has column -1, so the first cell to become current counts as a change of
    // column.
    if (grid_.hasFocus() && current.column() != previous.column())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void GridKeys::down()
{
    Cursor& c = model_.cursor();
    // With 10 records, row 9 is the last: Down appends only if no more rows can be fetched and the
    // cursor can modify. On an untouched new row neither branch runs, so repeated Down does not
    // pile up empty rows.
    if (c.recNo() < c.recordCount() - 1 || c.canFetchMore() || !c.canModify())
        c.next();
    else if (c.state() != Cursor::State::Insert || c.isModified())
        c.append();
}

void GridKeys::stepCell(int step)
{
    Cursor& c = model_.cursor();
    const int last = model_.columnCount() - 1;
    const int column = grid_.currentIndex().column() + step;
    if (column >= 0 && column <= last) {
        grid_.setCurrentIndex(model_.index(c.recNo(), column));
        return;
    }
    // With 5 columns, Tab in column 4 goes down and on to column 0; Shift+Tab in column 0 of row 3
    // goes to column 4 of row 2. In the first cell of row 0 Shift+Tab does nothing.
    if (step > 0)
        down();
    else if (c.recNo() > 0)
        c.prior();
    else
        return;
    // recNo is read again after the move. If the row stayed the same, as on an untouched new row,
    // Tab returns to its first cell.
    grid_.setCurrentIndex(model_.index(c.recNo(), step > 0 ? 0 : last));
}

void GridKeys::deleteRow()
{
    Cursor& c = model_.cursor();
    // A negative recNo means there is no row to delete, so the question is not asked.
    if (!c.canModify() || c.recNo() < 0)
        return;
    if (dialogs_.confirm(QStringLiteral("レコードを削除しますか？")))
        c.remove();
}

int GridKeys::pageRows() const
{
    // One row less than fits, so a row stays in sight across the jump: a height of 220 with rows
    // of 22 gives 9. A view with room for a single row would give 0, and qMax keeps the key moving
    // by 1.
    return qMax(1, grid_.viewport()->height() / grid_.verticalHeader()->defaultSectionSize() - 1);
}

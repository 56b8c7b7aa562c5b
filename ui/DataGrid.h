#pragma once

#include <QTableView>

#include "ColumnWidths.h"
#include "CursorModel.h"
#include "GridKeys.h"
#include "GridScrolling.h"

class CellEditing;
class Dialogs;
class QKeyEvent;

// A grid bound to a cursor: the grid's current row and the cursor's current
// row are one, every cell of the current row is drawn on blue and the current
// cell has a yellow frame. The cursor leads: the grid asks it before every
// move of the current row and stays where it is when the cursor refuses (a
// pending row it could not write).
//
// A grid on a cursor that can write to its table edits in place: typing, F2,
// Enter or a double click open a cell editor, whose Enter puts the text into
// the row and whose Esc undoes it; Esc outside the editor undoes the row.
// Down on the last row appends a row, Insert inserts one, Ctrl+Delete deletes
// the current row once confirmed, Tab and Shift+Tab walk the cells across the
// rows, Ctrl+Home and Ctrl+End go to the first and the last row. An untouched
// new row is dropped when the grid loses the focus.
//
// Its parts: ColumnWidths sizes the columns, GridScrolling keeps the view on
// the cursor's rows, GridKeys acts on the keys and CellEditing keeps the cell
// editor.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    DataGrid(const QString& name, Dialogs& dialogs, Cursor& cursor, QList<GridColumn> columns, QWidget* parent);

    Cursor& cursor() const { return model_->cursor(); }
    // Makes the column of the field the selected one, on the current row.
    void selectField(const QString& field);
    int selectedColumn() const { return currentIndex().column(); }
    // The open cell editor, or none.
    QWidget* cellEditor() const;
    // Until a key opens its editor, the grid takes the first key for the
    // current cell: the input method composes there only in the cell's mode.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // Typing edits a cell; it never searches, which would move the row
    // without asking the cursor.
    void keyboardSearch(const QString&) override {}

private:
    void followCursor();
    void leaveGrid();

    Dialogs& dialogs_;
    CursorModel* model_;
    ColumnWidths widths_;
    GridKeys keys_;
    GridScrolling scrolling_;
    CellEditing* editing_;
};

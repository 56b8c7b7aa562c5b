#pragma once

class CursorModel;
class Dialogs;
class QKeyEvent;
class QModelIndex;
class QTableView;

// What the keys do in a grid over a cursor. Up, Down, PgUp, PgDn, Ctrl+Home
// and Ctrl+End move the cursor; Down on the last row appends a row, Insert
// inserts one, Ctrl+Delete deletes the current row once confirmed, Tab and
// Shift+Tab walk the cells across the rows, Esc undoes the row and Enter
// opens the cell's editor. The other keys, typing included, are left to the
// view.
//
// The first key typed into a cell reaches the grid before its editor opens,
// so the grid answers the input method for the current cell's column.
class GridKeys {
public:
    GridKeys(QTableView& grid, CursorModel& model, Dialogs& dialogs);

    // The keys above, while the cursor is open.
    bool owns(const QKeyEvent* event) const;
    void actOn(const QKeyEvent* event);
    // The keys that move to another row or cell.
    static bool isMove(const QKeyEvent* event);
    // The keys above with the modifiers each is designed with; the same key
    // with others does nothing.
    static bool isGridKey(const QKeyEvent* event);

    // Whether the input method may compose the key typed into the current
    // cell.
    bool composesInCurrentCell() const;
    // Qt and the input method keep the answer they got as the focus arrived:
    // a move to a cell of another column has them ask again.
    void currentCellMoved(const QModelIndex& current, const QModelIndex& previous) const;

private:
    // Down on the last row appends a row, unless that row is a new one nobody
    // has touched yet.
    void down();
    void stepCell(int step);
    void deleteRow();
    int pageRows() const;

    QTableView& grid_;
    CursorModel& model_;
    Dialogs& dialogs_;
};

#pragma once

#include <functional>

#include <QObject>

class CursorModel;
class Dialogs;
class QTableView;

// Keeps a grid's view on its cursor: the current cell follows the cursor's
// current row and is scrolled into sight, the rows the cursor reads in above
// the first one shown leave the same rows in sight, the user's scrolling to
// the top reads the rows above, and the current column stays while the
// cursor moves its stretch of rows.
class GridScrolling : public QObject {
public:
    // The grid's geometries are laid out again, so that its scroll bar takes
    // in rows just read, by the function given.
    GridScrolling(QTableView& grid, CursorModel& model, Dialogs& dialogs, std::function<void()> updateGeometries);

    void followCursor();

private:
    // Rows read in above the first one shown push it down; the view moves
    // with them, so that the same rows stay in sight.
    void keepRowsInSight(int first, int last);
    // Scrolled to the top, the grid reads the rows above it.
    void readRowsAbove();

    QTableView& grid_;
    CursorModel& model_;
    Dialogs& dialogs_;
    std::function<void()> updateGeometries_;
    // The column of the current cell while the cursor moves its stretch.
    int movingColumn_ = -1;
};

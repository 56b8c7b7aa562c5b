#pragma once

#include <vector>

#include <QHash>
#include <QPointer>
#include <QTableView>

#include "CursorModel.h"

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
class DataGrid : public QTableView {
    Q_OBJECT

public:
    DataGrid(const QString& name, Dialogs& dialogs, Cursor& cursor, QList<GridColumn> columns, QWidget* parent);

    Cursor& cursor() const { return model_->cursor(); }
    // Makes the column of the field the selected one, on the current row.
    void selectField(const QString& field);
    int selectedColumn() const { return currentIndex().column(); }
    // The open cell editor, or none.
    QWidget* cellEditor() const { return editor_; }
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
    class Delegate;

    // A column's width as its field asks for it, and the least it may be
    // given to fit the grid.
    struct ColumnWidth {
        int natural;
        int least;
    };

    void applyWidths();
    int fieldWidth(int column, int field);
    int textWidth(const QString& text);
    void fitColumns();
    void followCursor();
    // Rows read in above the first one shown push it down; the view moves
    // with them, so that the same rows stay in sight.
    void keepRowsInSight(int first, int last);
    // Scrolled to the top, the grid reads the rows above it.
    void readRowsAbove();
    bool ownsKey(const QKeyEvent* event) const;
    void actOnKey(const QKeyEvent* event);
    // A key pressed in the open cell editor; true when it was used here.
    bool editorKey(const QKeyEvent* event);
    void editorLostFocus();
    // Puts the editor's text into the row and closes the editor; false, with
    // the refusal shown and the editor left open, when the cursor refuses it.
    bool commitEditor();
    void discardEditor();
    void down();
    void stepCell(int step);
    void deleteRow();
    void leaveGrid();
    int pageRows() const;

    Dialogs& dialogs_;
    CursorModel* model_;
    QPointer<QWidget> editor_;
    std::vector<ColumnWidth> widths_;
    // Some column is sized by its field, and refitted as the grid resizes.
    bool byFields_ = false;
    // What each column measured since the rows were last replaced (-1 not
    // yet), and the width of each text measured in the grid's font: a page
    // sets its columns' widths one by one right after a reload, and a reload
    // mostly shows the texts shown before.
    std::vector<int> measured_;
    QHash<QString, int> textWidths_;
    // The column of the current cell while the cursor moves its stretch.
    int movingColumn_ = -1;
};

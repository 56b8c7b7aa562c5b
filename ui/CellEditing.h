#pragma once

#include <functional>

#include <QPointer>

#include "CurrentRowDelegate.h"

class CursorModel;
class Dialogs;
class GridKeys;
class QKeyEvent;
class QTableView;

// The cell editors of a grid over a cursor, and the drawing of its cells with
// the cursor's current row on blue. An editor takes the column's input
// method and no more characters than the column stores, which would cut the
// rest unseen. Its Enter puts the text into the row and its Esc undoes it; a
// move key puts the text in, then moves. A text the cursor refuses is shown
// and keeps its cell open until it is corrected or undone.
class CellEditing : public CurrentRowDelegate {
public:
    // Left is run when the focus left the editor for another control, once
    // its text was put in or undone.
    CellEditing(QTableView& grid, CursorModel& model, Dialogs& dialogs, GridKeys& keys, std::function<void()> left);

    // The open editor, or none.
    QWidget* editor() const { return editor_; }
    // Puts the editor's text into the row and closes the editor; false, with
    // the refusal shown and the editor left open, when the cursor refuses it.
    bool commit();
    void discard();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    int currentRow() const override;
    int currentColumn() const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // A key pressed in the open editor; true when it was used here.
    bool editorKey(const QKeyEvent* event);
    // The focus went to another control, or to the grid by a click on it.
    void editorLostFocus();

    QTableView& grid_;
    CursorModel& model_;
    Dialogs& dialogs_;
    GridKeys& keys_;
    std::function<void()> left_;
    mutable QPointer<QWidget> editor_;
};

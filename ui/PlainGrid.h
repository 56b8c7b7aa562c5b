#pragma once

#include <QTableView>

// A grid over rows a page holds in memory, drawn as every grid of the window
// is: the current row on blue, the current cell framed. ↑↓, PgUp, PgDn, ←→
// move; F2, Enter or typing open the editor of a cell the model lets edit,
// whose Enter puts the text in and whose Esc undoes it. Space and Enter on a
// cell that cannot be edited are the page's.
class PlainGrid : public QTableView {
    Q_OBJECT

public:
    PlainGrid(const QString& name, QWidget* parent);

    void setModel(QAbstractItemModel* model) override;
    bool editing() const { return state() == EditingState; }

signals:
    void spacePressed(int row);
    void enterPressed(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Typing edits a cell; it never searches, which would move the row.
    void keyboardSearch(const QString&) override {}

private:
    class Delegate;
    bool editable(const QModelIndex& index) const;
};

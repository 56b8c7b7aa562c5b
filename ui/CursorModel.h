#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "Controls.h"

class Cursor;

// One persistent grid column: the field it shows, its title (empty: the field
// name is shown) and the input method while one of its cells is edited.
struct GridColumn {
    QString field;
    QString title;
    Controls::InputMethod inputMethod = Controls::InputMethod::Unchanged;
};

// The rows of a cursor as a table of the grid's persistent columns. NULL shows
// as an empty cell, and a very long text only as far as a cell can show it
// (an edit still takes the whole text); the row indicator marks the cursor's
// current row and its editing state. Rows come as the cursor reads them.
// Edits go through the cursor: a cell of its current row takes a typed text,
// submit posts the pending row and revert cancels it.
class CursorModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CursorModel(Cursor& cursor, QList<GridColumn> columns, QObject* parent);

    Cursor& cursor() const { return cursor_; }
    const GridColumn& column(int column) const { return columns_.at(column); }
    int columnOf(const QString& field) const;
    // The cursor's position of the field a column shows; -1 when absent.
    int fieldIndex(int column) const { return fieldIndexes_.value(column, -1); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The rows after the last one read come a page at a time as the view
    // scrolls to them.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The reason the last setData or submit refused, emptied by reading it.
    QString takeRefusal();

public slots:
    bool submit() override;
    void revert() override;

private:
    void mapFields();
    void rowChanged(int row);
    void currentMoved(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowsFetched(int first, int last);
    void reset();

    Cursor& cursor_;
    QList<GridColumn> columns_;
    QList<int> fieldIndexes_;
    int shownCurrent_ = -1;
    QString refusal_;
};

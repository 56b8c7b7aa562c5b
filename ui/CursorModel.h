#pragma once

#include <QAbstractTableModel>
#include <QList>

class Cursor;

// One persistent grid column: the field it shows and its title (empty: the
// field name is shown).
struct GridColumn {
    QString field;
    QString title;
};

// The rows of a cursor as a table of the grid's persistent columns. NULL shows
// as an empty cell; the row indicator marks the cursor's current row.
class CursorModel : public QAbstractTableModel {
    Q_OBJECT

public:
    CursorModel(Cursor& cursor, QList<GridColumn> columns, QObject* parent);

    Cursor& cursor() const { return cursor_; }
    int columnOf(const QString& field) const;
    // The cursor's position of the field a column shows; -1 when absent.
    int fieldIndex(int column) const { return fieldIndexes_.value(column, -1); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void mapFields();
    void currentMoved(int row);

    Cursor& cursor_;
    QList<GridColumn> columns_;
    QList<int> fieldIndexes_;
    int shownCurrent_ = -1;
};

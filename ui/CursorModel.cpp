#include "CursorModel.h"

#include "Cursor.h"

CursorModel::CursorModel(Cursor& cursor, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns))
{
    connect(&cursor_, &Cursor::aboutToReload, this, &CursorModel::beginResetModel);
    connect(&cursor_, &Cursor::reloaded, this, [this] {
        mapFields();
        shownCurrent_ = cursor_.recNo();
        endResetModel();
    });
    connect(&cursor_, &Cursor::currentChanged, this, &CursorModel::currentMoved);
    mapFields();
    shownCurrent_ = cursor_.recNo();
}

int CursorModel::columnOf(const QString& field) const
{
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int CursorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !cursor_.isOpen() ? 0 : cursor_.recordCount();
}

int CursorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant CursorModel::data(const QModelIndex& index, int role) const
{
    const int field = fieldIndex(index.column());
    if (!index.isValid() || field < 0 || index.row() >= rowCount())
        return {};
    const Value& value = cursor_.value(index.row(), field);
    switch (role) {
    case Qt::DisplayRole:
        return value.text;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (value.kind == Value::Kind::Integer || value.kind == Value::Kind::Real ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant CursorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == cursor_.recNo() ? QStringLiteral("▶") : QString();
        return {};
    }
    if (section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_[section].title.isEmpty() ? columns_[section].field : columns_[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

void CursorModel::mapFields()
{
    fieldIndexes_.clear();
    for (const GridColumn& column : columns_)
        fieldIndexes_ << cursor_.indexOf(column.field);
}

void CursorModel::currentMoved(int row)
{
    // Both the row left and the row reached are drawn again.
    for (const int changed : {shownCurrent_, row}) {
        if (changed >= 0 && changed < rowCount()) {
            emit dataChanged(index(changed, 0), index(changed, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, changed, changed);
        }
    }
    shownCurrent_ = row;
}

/*
 * Presents a cursor's rows to a Qt view and passes cell edits back to the cursor. The cursor's
 * signals drive the model: one sent before a change opens a reset, insertion or removal and its
 * partner closes it, so the two must come as a pair around the change. The model keeps the field
 * position of each column, mapped again at every reset, and the row last drawn as current, shifted
 * as rows come and go. A MavoError in setData, submit or fetchMore is caught, and its message
 * waits for takeRefusal.
 */
#include "CursorModel.h"

#include <utility>

#include "Cursor.h"
#include "Error.h"
#include "InputModes.h"

namespace {

// What a cell can show of its text: far more characters than the widest
// column of any screen holds. A damaged or foreign file may hold megabytes
// in one value; measured for the column's width and laid out at every paint,
// all of it held the window for many seconds.
QString shownPart(const QString& text)
{
    constexpr qsizetype shown = 2000;
    return text.size() > shown ? text.first(shown) : text;
}

}

CursorModel::CursorModel(Cursor& cursor, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), cursor_(cursor), columns_(std::move(columns))
{
    connect(&cursor_, &Cursor::aboutToReload, this, &CursorModel::beginResetModel);
    connect(&cursor_, &Cursor::reloaded, this, &CursorModel::reset);
    // A moved window is treated like a reload: row numbers may stand for other records afterwards,
    // so the view has to drop its indexes.
    connect(&cursor_, &Cursor::windowAboutToMove, this, &CursorModel::beginResetModel);
    connect(&cursor_, &Cursor::windowMoved, this, &CursorModel::reset);
    connect(&cursor_, &Cursor::rowsAboutToBeFetched, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&cursor_, &Cursor::rowsFetched, this, &CursorModel::rowsFetched);
    connect(&cursor_, &Cursor::currentChanged, this, &CursorModel::currentMoved);
    connect(&cursor_, &Cursor::rowChanged, this, &CursorModel::rowChanged);
    connect(&cursor_, &Cursor::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(&cursor_, &Cursor::rowInserted, this, &CursorModel::rowInserted);
    connect(&cursor_, &Cursor::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(&cursor_, &Cursor::rowRemoved, this, &CursorModel::rowRemoved);
    // The signals tell only of later changes, so the cursor's present state is read here once.
    mapFields();
    shownCurrent_ = cursor_.recNo();
}

// Case is ignored, and the first of several columns showing the same field wins.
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
    // Rows have no children, so a valid parent has none; a closed cursor counts as empty and is
    // not asked for its count.
    return parent.isValid() || !cursor_.isOpen() ? 0 : cursor_.recordCount();
}

int CursorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant CursorModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has column -1, for which fieldIndex gives -1, so the lookup may come before
    // the check.
    const int field = fieldIndex(index.column());
    if (!index.isValid() || field < 0 || index.row() >= rowCount())
        return {};
    const Value& value = cursor_.value(index.row(), field);
    switch (role) {
    case Qt::DisplayRole:
        return shownPart(value.text);
    case Qt::EditRole:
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
        if (role != Qt::DisplayRole)
            return {};
        if (section != cursor_.recNo())
            return QString();
        switch (cursor_.state()) {
        case Cursor::State::Edit: return QStringLiteral("I");
        case Cursor::State::Insert: return QStringLiteral("*");
        case Cursor::State::Browse: return QStringLiteral("▶");
        }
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

Qt::ItemFlags CursorModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || !cursor_.canModify() || fieldIndex(index.column()) < 0)
        return flags;
    return flags | Qt::ItemIsEditable;
}

// Only the current row takes a text: moving the cursor here would post a row
// behind the user's back.
bool CursorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags also rule out an invalid index, a cursor that cannot be modified and a column
    // without a field.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() != cursor_.recNo())
        return false;
    try {
        const QString text = InputModes::stored(column(index.column()).inputMethod, value.toString());
        cursor_.setFieldText(fieldIndex(index.column()), text);
        return true;
    } catch (const MavoError& e) {
        refusal_ = e.message();
        return false;
    }
}

bool CursorModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && cursor_.canFetchMore();
}

// The view asks from inside its own event handling, where no error may
// escape: a page the engine refuses is kept as the refusal.
void CursorModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    try {
        cursor_.fetchMore();
    } catch (const MavoError& e) {
        refusal_ = e.message();
    }
}

QString CursorModel::takeRefusal()
{
    return std::exchange(refusal_, QString());
}

bool CursorModel::submit()
{
    try {
        // A closed cursor has nothing to post, which counts as success.
        if (cursor_.isOpen())
            cursor_.post();
        return true;
    } catch (const MavoError& e) {
        refusal_ = e.message();
        return false;
    }
}

void CursorModel::revert()
{
    if (cursor_.isOpen())
        cursor_.cancel();
}

// Fields are found by name, since their positions may differ after a reload. A column whose field
// is absent keeps its place and title, but its cells stay blank and cannot be edited.
void CursorModel::mapFields()
{
    fieldIndexes_.clear();
    for (const GridColumn& column : columns_)
        fieldIndexes_ << cursor_.indexOf(column.field);
}

void CursorModel::rowChanged(int row)
{
    // The row last drawn may be -1, when there was none or it was removed, and then there is
    // nothing to redraw.
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // The row indicator depends on the cursor's state, so it is redrawn along with the cells.
    emit headerDataChanged(Qt::Vertical, row, row);
}

void CursorModel::currentMoved(int row)
{
    // Both the row left and the row reached are drawn again.
    rowChanged(shownCurrent_);
    rowChanged(row);
    shownCurrent_ = row;
}

void CursorModel::rowInserted(int row)
{
    // The number follows the record: with row 3 current, an insertion at 3 makes it 4, while one
    // at 5 leaves it.
    if (shownCurrent_ >= row)
        ++shownCurrent_;
    endInsertRows();
}

void CursorModel::rowsFetched(int first, int last)
{
    // Rows fetched ahead of the current one push it down by their count: with row 10 current,
    // fetching 0 to 49 makes it 60. A page added after it changes nothing.
    if (shownCurrent_ >= first)
        shownCurrent_ += last - first + 1;
    endInsertRows();
}

void CursorModel::reset()
{
    // Views read the model again as soon as endResetModel reports, so the mapping has to be
    // renewed before that.
    mapFields();
    shownCurrent_ = cursor_.recNo();
    endResetModel();
}

void CursorModel::rowRemoved(int row)
{
    // With row 5 current, removing row 2 makes it 4. Removing row 5 itself leaves -1, so the next
    // move redraws only the row reached.
    if (shownCurrent_ > row)
        --shownCurrent_;
    else if (shownCurrent_ == row)
        shownCurrent_ = -1;
    endRemoveRows();
}

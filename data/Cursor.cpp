/*
 * Reads a query's whole result into memory, then browses and edits it there one row at a time.
 * Navigation goes through move, which settles the pending row with postPending before it picks the
 * new position. An edit starts in setFieldText or addRow, which keep the former values in before_;
 * postPending compares against them to choose between writing, dropping and doing nothing. Rows
 * enter and leave through addRow and dropCurrent, which keep current_ and the two flags in step
 * with rows_ and signal before and after.
 */
#include "Cursor.h"

#include <algorithm>

#include "ColumnValue.h"
#include "Error.h"
#include "Numbers.h"
#include "RowWriter.h"

namespace {

// What the user sees decides whether a row was changed, not the storage
// class a number happens to have.
bool readsSame(const Value& a, const Value& b)
{
    // NULL and the empty text count as different here, although asString gives an empty text for
    // both.
    return a.isNull() == b.isNull() && a.text == b.text;
}

bool readSame(const std::vector<Value>& a, const std::vector<Value>& b)
{
    // The form with both ends also compares lengths, so lists of unequal size differ and neither
    // is read past its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), readsSame);
}

}

QString Field::asString() const
{
    return isNull() ? QString() : value_.text;
}

int Field::asInteger() const
{
    if (isNull())
        return 0;
    if (value_.isWholeNumber())
        return Numbers::checked(value_.integer);
    // A real that failed the whole-number test throws rather than being rounded; what is left is
    // parsed from its text.
    if (value_.kind == Value::Kind::Real)
        throw MavoError::notInteger(value_.text);
    return Numbers::toInt(value_.text);
}

Cursor::Cursor(Connection& db, const BuiltSelects& selects, const QString& name, const QString& sql)
    : db_(db), selects_(selects), sql_(sql)
{
    setObjectName(name);
}

void Cursor::open()
{
    // Closing first throws away a pending row unwritten. If the statement then fails, the cursor
    // stays closed, since the rows are gathered in a local store and swapped in only after the
    // last step.
    close();
    const BuiltSelect* built = selects_.find(sql_);
    Statement statement(db_.handle(), built ? built->sqlWithRowid : sql_);
    // The rowid, read first, is the row's identity for writing and no field.
    const int firstField = built ? 1 : 0;
    QStringList names;
    for (int c = firstField; c < statement.columnCount(); ++c)
        names << statement.columnName(c);
    RowStore rows;
    rows.reset(int(names.size()));
    while (statement.step())
        rows.appendFrom(statement, firstField, built ? statement.integer(0) : 0);
    emit aboutToReload();
    names_ = names;
    widths_.assign(names_.size(), 0);
    rows_.swap(rows);
    // Fields and table columns are matched by position, so a structure with another number of
    // columns is not kept and the cursor can only be read.
    table_ = built && built->structure.columnCount() == names_.size() ? built->structure : TableStructure{};
    open_ = true;
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit reloaded();
}

void Cursor::close()
{
    if (!open_)
        return;
    emit aboutToReload();
    open_ = false;
    names_.clear();
    widths_.clear();
    rows_.reset(0);
    table_ = {};
    endEdit();
    current_ = -1;
    bof_ = eof_ = true;
    emit reloaded();
}

void Cursor::first()
{
    move(0);
    bof_ = true;
    eof_ = rows_.empty();
}

void Cursor::last()
{
    requireOpen();
    // The target is counted before move drops an untouched new row. With five rows and such a row
    // at 2, target 4 becomes 3, which is the last of the remaining four.
    move(recordCount() - 1);
    bof_ = rows_.empty();
    eof_ = true;
}

void Cursor::next()
{
    requireOpen();
    const bool moved = move(current_ + 1);
    bof_ = rows_.empty();
    eof_ = !moved;
}

void Cursor::prior()
{
    requireOpen();
    const bool moved = move(current_ - 1);
    eof_ = rows_.empty();
    bof_ = !moved;
}

void Cursor::moveTo(int row)
{
    requireOpen();
    if (row < 0 || row >= recordCount())
        return;
    // Choosing the row that is already current does not call move, so its edit stays pending.
    if (row == current_ || move(row))
        bof_ = eof_ = false;
}

bool Cursor::locate(const QString& fieldName, const QString& value)
{
    const int column = fieldIndex(fieldName);
    // Settled before the search, because dropping a new row would shift the positions being
    // scanned. The pending row is therefore posted even when nothing is found.
    postPending();
    for (int row = 0; row < recordCount(); ++row) {
        if (Field(rows_.value(row, column)).asString() == value) {
            move(row);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

bool Cursor::move(int target)
{
    requireOpen();
    const int dropped = postPending();
    // Rows behind a dropped one move up by one. Calling next on an untouched new row at 2 asks for
    // 3, which becomes 2, the row that followed it.
    if (dropped >= 0 && target > dropped)
        --target;
    const int last = recordCount() - 1;
    // With no rows last is -1, and the lower bound must drop to -1 too, as clamp needs its bounds
    // in order; the result is then -1, no current row.
    const int reached = std::clamp(target, std::min(0, last), last);
    setCurrent(reached);
    return reached == target;
}

int Cursor::indexOf(const QString& name) const
{
    for (int index = 0; index < names_.size(); ++index) {
        if (names_[index].compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

int Cursor::fieldIndex(const QString& name) const
{
    requireOpen();
    const int index = indexOf(name);
    if (index >= 0)
        return index;
    throw MavoError(QStringLiteral("%1: フィールド '%2' が見つかりません").arg(objectName(), name));
}

Field Cursor::field(const QString& name) const
{
    return fieldAt(fieldIndex(name));
}

Field Cursor::fieldAt(int index) const
{
    requireOpen();
    if (index < 0 || index >= fieldCount())
        throw MavoError(QStringLiteral("%1: フィールド番号 %2 は範囲外です").arg(objectName()).arg(index));
    return current_ < 0 ? Field() : Field(rows_.value(current_, index));
}

int Cursor::fieldLength(int index) const
{
    if (index < 0 || index >= table_.columnCount())
        return 0;
    const ColumnStructure& column = table_.columns[size_t(index)];
    return column.character ? column.length : 0;
}

void Cursor::setDisplayWidth(int index, int width)
{
    requireOpen();
    if (index < 0 || index >= fieldCount())
        return;
    widths_[index] = width;
    emit widthsChanged();
}

bool Cursor::isModified() const
{
    // A new row is compared with an all-empty one. The state is tested first, so rows_ is not
    // asked for row -1 while browsing an empty result.
    return state_ != State::Browse && !readSame(rows_.values(current_), before_);
}

void Cursor::setFieldText(int index, const QString& text)
{
    requireRow();
    if (index < 0 || index >= fieldCount())
        throw MavoError(QStringLiteral("%1: フィールド番号 %2 は範囲外です").arg(objectName()).arg(index));
    // Converted before anything is stored, so a refused text leaves both the row and the state as
    // they were.
    Value value = columnValue(table_.columns[index], text);
    std::vector<Value> values = rows_.values(current_);
    if (readsSame(values[index], value))
        return;
    // Only the first change of a browsed row saves before_; later ones must not overwrite it, or
    // cancel and the update would lose the stored values.
    if (state_ == State::Browse) {
        before_ = values;
        state_ = State::Edit;
    }
    values[index] = std::move(value);
    rows_.setValues(current_, values);
    emit rowChanged(current_);
}

void Cursor::insert()
{
    requireOpen();
    postPending();
    // current_ is read after postPending, which may have moved it; -1 in an empty result becomes
    // position 0.
    addRow(std::max(current_, 0));
}

void Cursor::append()
{
    requireOpen();
    postPending();
    addRow(recordCount());
}

void Cursor::post()
{
    requireOpen();
    postPending();
}

void Cursor::cancel()
{
    requireOpen();
    if (state_ == State::Insert) {
        dropCurrent();
    } else if (state_ == State::Edit) {
        // Restored before endEdit, which clears before_.
        rows_.setValues(current_, before_);
        endEdit();
        emit rowChanged(current_);
    }
}

void Cursor::remove()
{
    requireRow();
    if (state_ != State::Insert)
        RowWriter(db_, table_).remove(rows_.rowid(current_), state_ == State::Edit ? before_ : rows_.values(current_));
    dropCurrent();
}

int Cursor::postPending()
{
    if (state_ == State::Browse)
        return -1;
    if (!isModified()) {
        if (state_ == State::Edit) {
            endEdit();
            emit rowChanged(current_);
            return -1;
        }
        const int dropped = current_;
        dropCurrent();
        return dropped;
    }
    const std::vector<Value> values = rows_.values(current_);
    RowWriter writer(db_, table_);
    if (state_ == State::Insert)
        rows_.setRowid(current_, writer.insert(values));
    else
        writer.update(rows_.rowid(current_), before_, values);
    endEdit();
    emit rowChanged(current_);
    return -1;
}

void Cursor::addRow(int at)
{
    if (table_.columns.empty())
        throw MavoError(QStringLiteral("%1: この表は編集できません").arg(objectName()));
    const std::vector<Value> empty(names_.size());
    emit rowAboutToBeInserted(at);
    rows_.insert(at, empty);
    // Keeps current_ on the same row while rowInserted is handled. Inserting at 2 with row 2
    // current makes it 3, so setCurrent(2) below sees a change and signals it.
    if (current_ >= at)
        ++current_;
    emit rowInserted(at);
    before_ = empty;
    state_ = State::Insert;
    bof_ = eof_ = false;
    setCurrent(at);
}

void Cursor::dropCurrent()
{
    const int at = current_;
    endEdit();
    emit rowAboutToBeRemoved(at);
    rows_.remove(at);
    // Removing the last of three rows leaves current_ at 2 with two rows, so it steps back to 1;
    // removing the only row gives -1. Elsewhere the following row takes the position.
    if (current_ == recordCount())
        --current_;
    bof_ = eof_ = rows_.empty();
    emit rowRemoved(at);
    // Another row is current now, even where it stands at the same position.
    emit currentChanged(current_);
}

void Cursor::endEdit()
{
    state_ = State::Browse;
    before_.clear();
}

void Cursor::requireOpen() const
{
    if (!open_)
        throw MavoError(QStringLiteral("%1: 閉じたデータセットは操作できません").arg(objectName()));
}

void Cursor::requireRow() const
{
    requireOpen();
    if (table_.columns.empty())
        throw MavoError(QStringLiteral("%1: この表は編集できません").arg(objectName()));
    if (current_ < 0)
        throw MavoError(QStringLiteral("%1: 行がありません").arg(objectName()));
}

void Cursor::setCurrent(int row)
{
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
}

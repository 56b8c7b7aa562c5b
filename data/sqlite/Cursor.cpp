#include "Cursor.h"

#include <algorithm>

#include <QScopedValueRollback>

#include "ColumnValue.h"
#include "Error.h"
#include "Numbers.h"
#include "RowWriter.h"

namespace {

// Rows read at a time: a grid's screenful several times over.
constexpr int pageRows = 200;

// What the user sees decides whether a row was changed, not the storage
// class a number happens to have.
bool readsSame(const Value& a, const Value& b)
{
    return a.isNull() == b.isNull() && a.text == b.text;
}

bool readSame(const std::vector<Value>& a, const std::vector<Value>& b)
{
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
    if (value_.kind == Value::Kind::Real)
        throw MavoError::notInteger(value_.text);
    return Numbers::toInt(value_.text);
}

Cursor::Cursor(Connection& db, const BuiltSelects& selects, const QString& name, const QString& sql)
    : db_(db), selects_(selects), sql_{sql, {}}
{
    setObjectName(name);
}

void Cursor::open()
{
    close();
    const BuiltSelect* built = selects_.find(sql_.text);
    auto source = std::make_unique<RowSource>(db_, built, sql_);
    RowStore page;
    page.reset(int(source->names().size()));
    const bool end = source->first(page, pageRows);
    emit aboutToReload();
    names_ = source->names();
    widths_.assign(names_.size(), 0);
    rows_.swap(page);
    source_ = std::move(source);
    atStart_ = true;
    atEnd_ = end;
    noteEnds();
    written_.clear();
    readTable_ = built ? built->structure.table.toUpper() : QString();
    inStep();
    table_ = built && built->structure.columnCount() == names_.size() ? built->structure : TableStructure{};
    open_ = true;
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit reloaded();
}

Cursor::Kept Cursor::keep() const
{
    requireOpen();
    if (canFetchBefore() || canFetchMore())
        throw MavoError(QStringLiteral("%1: 読み終えていない行は保持できません").arg(objectName()));
    return {sql_.text, names_, rows_};
}

void Cursor::open(const Kept& kept)
{
    close();
    sql_ = {kept.sql, {}};
    emit aboutToReload();
    names_ = kept.names;
    widths_.assign(names_.size(), 0);
    rows_ = kept.rows;
    open_ = true;
    inStep();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit reloaded();
}

void Cursor::reopenLast(const BuiltStatement& select, const QString& storedCount)
{
    if (storedCount.isEmpty() || !mayReread(select) || !rereadCount(storedCount)) {
        close();
        sql_ = select;
        open();
    }
    last();
}

void Cursor::told(const TableChange& change)
{
    if (writing_ || change.table != readTable_)
        return;
    ++toldSinceRead_;
    toldRowids_ = change.rowids;
}

void Cursor::inStep()
{
    toldSinceRead_ = 0;
    toldRowids_.clear();
}

bool Cursor::mayReread(const BuiltStatement& select) const
{
    return open_ && select == sql_ && state_ == State::Browse && source_ && source_->byKey() && written_.empty()
           && toldSinceRead_ == 1 && !toldRowids_.empty();
}

// The rows held stay in key order, so each row read goes where its key
// falls; one that falls outside the stretch held is read when the cursor
// gets there. To the grid this is a reload like any other.
bool Cursor::rereadCount(const QString& count)
{
    const int column = source_->keyColumn();
    RowStore page;
    page.reset(fieldCount());
    source_->withCount(page, count);
    if (!onlyCountWritten(page, count))
        return false;
    emit aboutToReload();
    for (int row = recordCount() - 1; row >= 0; --row) {
        if (Field(rows_.value(row, column)).asString() == count)
            rows_.remove(row);
    }
    for (int read = 0; read < page.size(); ++read) {
        const RowKey key = source_->keyOf(page, read);
        int at = 0;
        while (at < recordCount() && compareKeys(source_->keyOf(rows_, at), key) < 0)
            ++at;
        if ((at > 0 || atStart_) && (at < recordCount() || atEnd_))
            rows_.insertRows(at, page, {read});
    }
    noteEnds();
    inStep();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit reloaded();
    return true;
}

// The rows of the CNT read again hold every row the change told wrote, and
// none of those is held under another CNT: nothing else is then out of step.
bool Cursor::onlyCountWritten(const RowStore& page, const QString& count) const
{
    const std::set<qint64> written(toldRowids_.begin(), toldRowids_.end());
    std::set<qint64> read;
    for (int row = 0; row < page.size(); ++row)
        read.insert(page.rowid(row));
    if (!std::includes(read.begin(), read.end(), written.begin(), written.end()))
        return false;
    const int column = source_->keyColumn();
    for (int row = 0; row < recordCount(); ++row) {
        if (written.contains(rows_.rowid(row)) && Field(rows_.value(row, column)).asString() != count)
            return false;
    }
    return true;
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
    source_.reset();
    atStart_ = atEnd_ = true;
    written_.clear();
    readTable_.clear();
    table_ = {};
    endEdit();
    current_ = -1;
    bof_ = eof_ = true;
    emit reloaded();
}

void Cursor::first()
{
    requireOpen();
    postPending();
    if (!atStart_)
        showEnd(false);
    move(0);
    bof_ = true;
    eof_ = rows_.empty();
}

void Cursor::last()
{
    requireOpen();
    postPending();
    if (!atEnd_ && source_->byKey())
        showEnd(true);
    while (canFetchMore())
        fetchMore();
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
    if (row == current_ || move(row))
        bof_ = eof_ = false;
}

void Cursor::moveBy(int rows)
{
    requireOpen();
    if (rows_.empty())
        return;
    move(current_ + rows);
    bof_ = eof_ = false;
}

void Cursor::fetchMore()
{
    if (!canFetchMore())
        return;
    RowStore page;
    page.reset(fieldCount());
    readAfter(page, pageRows);
    place(page, recordCount(), false);
}

void Cursor::fetchBefore()
{
    if (!canFetchBefore())
        return;
    RowStore page;
    page.reset(fieldCount());
    readBefore(page, pageRows);
    place(page, 0, true);
}

void Cursor::finishReading()
{
    if (canFetchMore() && !source_->byKey())
        fetchAll();
}

// Everything still to read comes in one insertion at each end, read in long
// pages: a view told of every page would lay itself out again each time.
void Cursor::fetchAll()
{
    constexpr int longPage = 100'000;
    RowStore earlier;
    earlier.reset(fieldCount());
    while (canFetchBefore())
        readBefore(earlier, longPage);
    place(earlier, 0, true);
    RowStore later;
    later.reset(fieldCount());
    while (canFetchMore())
        readAfter(later, longPage);
    place(later, recordCount(), false);
}

void Cursor::readAfter(RowStore& page, int count)
{
    atEnd_ = source_->next(page, count, lastKey_);
    if (source_->byKey() && !page.empty())
        lastKey_ = source_->keyOf(page, page.size() - 1);
}

void Cursor::readBefore(RowStore& page, int count)
{
    atStart_ = source_->before(page, count, firstKey_);
    if (!page.empty())
        firstKey_ = source_->keyOf(page, page.size() - 1);
}

void Cursor::noteEnds()
{
    if (source_->byKey() && !rows_.empty()) {
        firstKey_ = source_->keyOf(rows_, 0);
        lastKey_ = source_->keyOf(rows_, recordCount() - 1);
    }
}

int Cursor::place(const RowStore& page, int at, bool reversed)
{
    std::vector<int> rows;
    for (int i = 0; i < page.size(); ++i) {
        const int row = reversed ? page.size() - 1 - i : i;
        if (!written_.contains(page.rowid(row)))
            rows.push_back(row);
    }
    if (rows.empty())
        return 0;
    const int count = int(rows.size());
    emit rowsAboutToBeFetched(at, at + count - 1);
    rows_.insertRows(at, page, rows);
    if (current_ >= at)
        current_ += count;
    emit rowsFetched(at, at + count - 1);
    return count;
}

void Cursor::showEnd(bool last)
{
    RowStore page;
    page.reset(fieldCount());
    const bool whole = last ? source_->last(page, pageRows) : source_->first(page, pageRows);
    std::vector<int> rows(page.size());
    for (int i = 0; i < page.size(); ++i)
        rows[i] = last ? page.size() - 1 - i : i;
    emit windowAboutToMove();
    rows_.reset(fieldCount());
    rows_.insertRows(0, page, rows);
    atStart_ = !last || whole;
    atEnd_ = last || whole;
    noteEnds();
    written_.clear();
    current_ = rows_.empty() ? -1 : (last ? recordCount() - 1 : 0);
    emit windowMoved();
}

bool Cursor::locate(const QString& fieldName, const QString& value)
{
    const int column = fieldIndex(fieldName);
    postPending();
    if (!atStart_ && column == source_->keyColumn() && locateByCount(column, value))
        return true;
    while (canFetchBefore())
        fetchBefore();
    return locateFrom(0, column, value);
}

// The first row whose CNT reads as the text is among those the engine finds
// equal to it; the stretch held moves to it when it lies outside.
bool Cursor::locateByCount(int column, const QString& value)
{
    RowStore page;
    page.reset(fieldCount());
    source_->withCount(page, value);
    for (int read = 0; read < page.size(); ++read) {
        if (Field(page.value(read, column)).asString() != value)
            continue;
        const RowKey key = source_->keyOf(page, read);
        if (compareKeys(key, firstKey_) < 0) {
            emit windowAboutToMove();
            rows_.reset(fieldCount());
            written_.clear();
            current_ = -1;
            atEnd_ = false;
            lastKey_ = {key.count, key.rowid - 1};
            firstKey_ = key;
            emit windowMoved();
            fetchMore();
        }
        return locateFrom(0, column, value);
    }
    return false;
}

bool Cursor::locateFrom(int row, int column, const QString& value)
{
    for (;; ++row) {
        if (row == recordCount()) {
            if (!canFetchMore())
                return false;
            fetchMore();
            continue;
        }
        if (Field(rows_.value(row, column)).asString() == value) {
            move(row);
            bof_ = eof_ = false;
            return true;
        }
    }
}

bool Cursor::move(int target)
{
    requireOpen();
    const int dropped = postPending();
    if (dropped >= 0 && target > dropped)
        --target;
    while (target >= recordCount() && canFetchMore())
        fetchMore();
    while (target < 0 && canFetchBefore()) {
        const int before = recordCount();
        fetchBefore();
        target += recordCount() - before;
    }
    const int last = recordCount() - 1;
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
    if (index < 0 || index >= fieldCount() || widths_[index] == width)
        return;
    widths_[index] = width;
    emit widthsChanged();
}

bool Cursor::isModified() const
{
    return state_ != State::Browse && !readSame(rows_.values(current_), before_);
}

void Cursor::setFieldText(int index, const QString& text)
{
    requireRow();
    if (index < 0 || index >= fieldCount())
        throw MavoError(QStringLiteral("%1: フィールド番号 %2 は範囲外です").arg(objectName()).arg(index));
    Value value = columnValue(table_.columns[index], text);
    std::vector<Value> values = rows_.values(current_);
    if (readsSame(values[index], value))
        return;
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
        rows_.setValues(current_, before_);
        endEdit();
        emit rowChanged(current_);
    }
}

void Cursor::remove()
{
    requireRow();
    if (state_ != State::Insert) {
        const QScopedValueRollback ownWrite(writing_, true);
        RowWriter(db_, table_).remove(rows_.rowid(current_), state_ == State::Edit ? before_ : rows_.values(current_));
    }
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
    {
        const QScopedValueRollback ownWrite(writing_, true);
        if (state_ == State::Insert)
            rows_.setRowid(current_, writer.insert(values));
        else
            writer.update(rows_.rowid(current_), before_, values);
    }
    written_.insert(rows_.rowid(current_));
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

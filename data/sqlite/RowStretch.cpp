/*
 * Keeps a window of a query result in rows_ and grows or replaces it as the current row moves. The
 * navigation calls go through move, which settles the pending row, fetches pages until the target
 * is held and clamps it. Pages come from source_ by way of readAfter and readBefore and enter
 * rows_ through place. atStart_ and atEnd_ tell whether anything is left to read at either end,
 * firstKey_ and lastKey_ where to go on. Without a source both flags stay true, and so no fetch
 * reaches source_.
 */
#include "RowStretch.h"

#include <algorithm>

#include "Field.h"

namespace {

// Rows read at a time: a grid's screenful several times over.
constexpr int pageRows = 200;

}

RowStretch::FirstPage RowStretch::readFirst(std::unique_ptr<RowSource> source)
{
    FirstPage first;
    first.rows.reset(int(source->names().size()));
    first.whole = source->first(first.rows, pageRows);
    first.source = std::move(source);
    return first;
}

void RowStretch::take(FirstPage first, const QString& table)
{
    names_ = first.source->names();
    rows_.swap(first.rows);
    source_ = std::move(first.source);
    atStart_ = true;
    atEnd_ = first.whole;
    // Needs source_ and rows_ in place, since it takes the keys out of them.
    noteEnds();
    written_.clear();
    table_ = table;
    inStep();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void RowStretch::take(const QStringList& names, const RowStore& rows)
{
    clear();
    names_ = names;
    rows_ = rows;
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void RowStretch::clear()
{
    names_.clear();
    rows_.reset(0);
    source_.reset();
    atStart_ = atEnd_ = true;
    written_.clear();
    table_.clear();
    inStep();
    current_ = -1;
    bof_ = eof_ = true;
}

void RowStretch::told(const TableChange& change)
{
    if (change.table != table_)
        return;
    // Only the rowids of the last change are kept, so they tell the full story only while the
    // counter is 1, which countAlone checks.
    ++toldSinceRead_;
    toldRowids_ = change.rowids;
}

void RowStretch::inStep()
{
    toldSinceRead_ = 0;
    toldRowids_.clear();
}

std::optional<RowStore> RowStretch::countAlone(const QString& count)
{
    if (!source_ || !source_->byKey() || !written_.empty() || toldSinceRead_ != 1 || toldRowids_.empty())
        return std::nullopt;
    RowStore page;
    page.reset(columns());
    source_->withCount(page, count);
    if (!onlyCountWritten(page, count))
        return std::nullopt;
    return page;
}

// The rows of the CNT read again hold every row the change told wrote, and
// none of those is held under another CNT: nothing else is then out of step.
bool RowStretch::onlyCountWritten(const RowStore& page, const QString& count) const
{
    // std::includes needs both ranges sorted, which the sets are. If the change wrote 7 and 9 and
    // the page read 5 and 7, then 9 is absent and the answer is false.
    const std::set<qint64> written(toldRowids_.begin(), toldRowids_.end());
    std::set<qint64> read;
    for (int row = 0; row < page.size(); ++row)
        read.insert(page.rowid(row));
    if (!std::includes(read.begin(), read.end(), written.begin(), written.end()))
        return false;
    const int column = source_->keyColumn();
    for (int row = 0; row < size(); ++row) {
        if (written.contains(rows_.rowid(row)) && Field(rows_.value(row, column)).asString() != count)
            return false;
    }
    return true;
}

// The rows held stay in key order, so each row read goes where its key
// falls; one that falls outside the stretch held is read when the cursor
// gets there.
void RowStretch::putCount(const RowStore& page, const QString& count)
{
    const int column = source_->keyColumn();
    // Goes from the back, so that a removal does not shift the rows still to be checked.
    for (int row = size() - 1; row >= 0; --row) {
        if (Field(rows_.value(row, column)).asString() == count)
            rows_.remove(row);
    }
    for (int read = 0; read < page.size(); ++read) {
        const RowKey key = source_->keyOf(page, read);
        int at = 0;
        while (at < size() && compareKeys(source_->keyOf(rows_, at), key) < 0)
            ++at;
        // At an edge of the stretch a row goes in only if the result is known to begin or end
        // there. With atStart_ false and a key below every one held, at is 0 and the row is left
        // out, since rows not held may lie between.
        if ((at > 0 || atStart_) && (at < size() || atEnd_))
            rows_.insertRows(at, page, {read});
    }
    noteEnds();
    inStep();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void RowStretch::first()
{
    // Settled before showEnd, which replaces the rows held and would take the pending one with
    // them.
    settle_();
    if (!atStart_)
        showEnd(false);
    move(0);
    bof_ = true;
    eof_ = rows_.empty();
}

void RowStretch::last()
{
    settle_();
    // By key, showEnd reaches the end at once and sets atEnd_, so the loop below does not run;
    // otherwise the loop reads every page left.
    if (!atEnd_ && source_->byKey())
        showEnd(true);
    while (canFetchMore())
        fetchMore();
    move(size() - 1);
    bof_ = rows_.empty();
    eof_ = true;
}

void RowStretch::next()
{
    const bool moved = move(current_ + 1);
    // Tested after the move, since that can fetch rows or drop the only one.
    bof_ = rows_.empty();
    eof_ = !moved;
}

void RowStretch::prior()
{
    const bool moved = move(current_ - 1);
    eof_ = rows_.empty();
    bof_ = !moved;
}

void RowStretch::moveTo(int row)
{
    if (row < 0 || row >= size())
        return;
    // Choosing the current row again clears the flags without settling. move gives false where
    // settling dropped the target: with five rows, nothing more to fetch and the new row 4
    // dropped, row 3 becomes current and the flags stay.
    if (row == current_ || move(row))
        bof_ = eof_ = false;
}

void RowStretch::moveBy(int rows)
{
    if (rows_.empty())
        return;
    // Whether the target was reached is ignored: past an end the nearest row becomes current, with
    // both flags off.
    move(current_ + rows);
    bof_ = eof_ = false;
}

void RowStretch::fetchMore()
{
    if (!canFetchMore())
        return;
    RowStore page;
    page.reset(columns());
    readAfter(page, pageRows);
    place(page, size(), false);
}

void RowStretch::fetchBefore()
{
    if (!canFetchBefore())
        return;
    RowStore page;
    page.reset(columns());
    readBefore(page, pageRows);
    place(page, 0, true);
}

void RowStretch::finishReading()
{
    // A result read by key is left as it is, to be read in pages on demand.
    if (canFetchMore() && !source_->byKey())
        fetchAll();
}

// Everything still to read comes in one insertion at each end, read in long
// pages: a view told of every page would lay itself out again each time.
void RowStretch::fetchAll()
{
    constexpr int longPage = 100'000;
    RowStore earlier;
    earlier.reset(columns());
    while (canFetchBefore())
        readBefore(earlier, longPage);
    place(earlier, 0, true);
    RowStore later;
    later.reset(columns());
    while (canFetchMore())
        readAfter(later, longPage);
    place(later, size(), false);
}

void RowStretch::readAfter(RowStore& page, int count)
{
    atEnd_ = source_->next(page, count, lastKey_);
    // The key comes from the page, not from rows_, so reading goes on past rows that place leaves
    // out.
    if (source_->byKey() && !page.empty())
        lastKey_ = source_->keyOf(page, page.size() - 1);
}

void RowStretch::readBefore(RowStore& page, int count)
{
    atStart_ = source_->before(page, count, firstKey_);
    // Pages before the stretch are read backwards, so the last row of the page is the earliest
    // one.
    if (!page.empty())
        firstKey_ = source_->keyOf(page, page.size() - 1);
}

void RowStretch::noteEnds()
{
    if (source_->byKey() && !rows_.empty()) {
        firstKey_ = source_->keyOf(rows_, 0);
        lastKey_ = source_->keyOf(rows_, size() - 1);
    }
}

int RowStretch::place(const RowStore& page, int at, bool reversed)
{
    std::vector<int> rows;
    for (int i = 0; i < page.size(); ++i) {
        const int row = reversed ? page.size() - 1 - i : i;
        if (!written_.contains(page.rowid(row)))
            rows.push_back(row);
    }
    // With no rows the range in the signals would end before it starts.
    if (rows.empty())
        return 0;
    const int count = int(rows.size());
    emit rowsAboutToBeFetched(at, at + count - 1);
    rows_.insertRows(at, page, rows);
    // Keeps the same row current: 200 rows put in at 0 turn row 3 into row 203.
    if (current_ >= at)
        current_ += count;
    emit rowsFetched(at, at + count - 1);
    return count;
}

void RowStretch::showEnd(bool last)
{
    RowStore page;
    page.reset(columns());
    const bool whole = last ? source_->last(page, pageRows) : source_->first(page, pageRows);
    std::vector<int> rows(page.size());
    for (int i = 0; i < page.size(); ++i)
        rows[i] = last ? page.size() - 1 - i : i;
    emit windowAboutToMove();
    rows_.reset(columns());
    rows_.insertRows(0, page, rows);
    // When the one page held the entire result, both ends are reached, whichever was asked for.
    atStart_ = !last || whole;
    atEnd_ = last || whole;
    noteEnds();
    // Rows written earlier are no longer held or were just read again, so later pages must not
    // leave them out.
    written_.clear();
    // Set directly, without currentChanged; windowMoved is the notice for it.
    current_ = rows_.empty() ? -1 : (last ? size() - 1 : 0);
    emit windowMoved();
}

bool RowStretch::locate(int column, const QString& value)
{
    settle_();
    // The jump by key is for a stretch that lacks earlier rows. If it finds nothing, the earlier
    // pages are all read in, because locateFrom only goes forward.
    if (!atStart_ && column == source_->keyColumn() && locateByCount(column, value))
        return true;
    while (canFetchBefore())
        fetchBefore();
    return locateFrom(0, column, value);
}

// The first row whose CNT reads as the text is among those the engine finds
// equal to it; the stretch held moves to it when it lies outside.
bool RowStretch::locateByCount(int column, const QString& value)
{
    RowStore page;
    page.reset(columns());
    source_->withCount(page, value);
    for (int read = 0; read < page.size(); ++read) {
        if (Field(page.value(read, column)).asString() != value)
            continue;
        const RowKey key = source_->keyOf(page, read);
        if (compareKeys(key, firstKey_) < 0) {
            emit windowAboutToMove();
            rows_.reset(columns());
            written_.clear();
            current_ = -1;
            atEnd_ = false;
            // Reading goes on after lastKey_, so it is set just before the row wanted: for rowid
            // 50 it holds 49, and 50 is the first row fetched.
            lastKey_ = {key.count, key.rowid - 1};
            firstKey_ = key;
            emit windowMoved();
            fetchMore();
        }
        return locateFrom(0, column, value);
    }
    return false;
}

bool RowStretch::locateFrom(int row, int column, const QString& value)
{
    for (;; ++row) {
        if (row == size()) {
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

bool RowStretch::move(int target)
{
    const int dropped = settle_();
    // A row dropped by settling moves the rows behind it up by one. Going on from a dropped row 3,
    // target 4 becomes 3, which is the row that followed it.
    if (dropped >= 0 && target > dropped)
        --target;
    while (target >= size() && canFetchMore())
        fetchMore();
    while (target < 0 && canFetchBefore()) {
        const int before = size();
        fetchBefore();
        // Rows put in at the front shift the numbers: target -1 with 200 rows added becomes 199.
        target += size() - before;
    }
    const int last = size() - 1;
    // With no rows last is -1 and the lower bound has to go down with it, because std::clamp is
    // undefined when the lower bound is above the upper one. The row reached is then -1, meaning
    // none.
    const int reached = std::clamp(target, std::min(0, last), last);
    setCurrent(reached);
    return reached == target;
}

void RowStretch::insertRow(int at, const std::vector<Value>& values)
{
    emit rowAboutToBeInserted(at);
    rows_.insert(at, values);
    // The current row moves down with the insertion and stays current; enter is what makes the new
    // row current.
    if (current_ >= at)
        ++current_;
    emit rowInserted(at);
}

void RowStretch::enter(int row)
{
    bof_ = eof_ = false;
    setCurrent(row);
}

void RowStretch::dropRow(int at)
{
    emit rowAboutToBeRemoved(at);
    rows_.remove(at);
    // If the last row was current and goes, the one before it takes over, or -1 when none is left.
    if (current_ == size())
        --current_;
    bof_ = eof_ = rows_.empty();
    emit rowRemoved(at);
    // Another row is current now, even where it stands at the same position.
    emit currentChanged(current_);
}

void RowStretch::setCurrent(int row)
{
    // The same position gives no signal, which is why dropRow emits its own.
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
}

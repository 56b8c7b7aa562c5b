/*
 * Gathers what SQLite's hooks report while a transaction writes, as one entry for each table with
 * its kind of change and its rowids. An entry starts as RowsAdded, and a single update or delete
 * turns it to Other until the log is emptied. take hands the entries over and empties the log; a
 * rollback only empties it.
 */
#include "ChangeLog.h"

#include <algorithm>
#include <utility>

#include <sqlite3.h>

namespace {

// A registration writes one row, a CNT holds a few; a run of more is work on
// the whole table, which is read again whole.
constexpr std::size_t mostListed = 64;

}

void ChangeLog::listen(sqlite3* db)
{
    // SQLite keeps this bare pointer, so the log must stay at its address while db can still
    // write.
    sqlite3_update_hook(db, &ChangeLog::rowWritten, this);
    sqlite3_rollback_hook(db, &ChangeLog::rolledBack, this);
}

void ChangeLog::rowWritten(void* log, int operation, const char*, const char* table, qint64 rowid)
{
    auto* self = static_cast<ChangeLog*>(log);
    if (operation == SQLITE_INSERT)
        self->rowAdded(table, rowid);
    else
        self->rowRewritten(table, rowid);
}

void ChangeLog::rolledBack(void* log)
{
    static_cast<ChangeLog*>(log)->forget();
}

ChangeLog::Written& ChangeLog::entryOf(const char* table)
{
    // last_ stays valid as tables are added, because a std::map does not move its entries.
    if (last_ && lastName_ == table)
        return *last_;
    const QString name = QString::fromUtf8(table).toUpper();
    Written& written = tables_[name];
    if (written.change.table.isEmpty()) {
        written.change.table = name;
        written.change.kind = TableChange::Kind::RowsAdded;
    }
    lastName_ = table;
    last_ = &written;
    return written;
}

void ChangeLog::noteRow(Written& written, qint64 rowid)
{
    if (written.unlisted)
        return;
    // The 65th report drops the whole list but leaves the kind as it is. Repeats of one row count
    // here, since they are removed only in take.
    if (written.change.rowids.size() == mostListed) {
        written.unlisted = true;
        written.change.rowids = {};
        return;
    }
    written.change.rowids.push_back(rowid);
}

void ChangeLog::rowAdded(const char* table, qint64 rowid)
{
    noteRow(entryOf(table), rowid);
}

void ChangeLog::rowRewritten(const char* table, qint64 rowid)
{
    Written& written = entryOf(table);
    written.change.kind = TableChange::Kind::Other;
    noteRow(written, rowid);
}

void ChangeLog::tableChanged(const QString& table)
{
    // Upper case as in entryOf, so both paths meet in one entry.
    const QString name = table.toUpper();
    Written& written = tables_[name];
    written.change.table = name;
    written.change.kind = TableChange::Kind::Other;
    written.change.rowids = {};
    written.unlisted = true;
}

std::vector<TableChange> ChangeLog::take()
{
    std::vector<TableChange> changes;
    for (auto& [name, written] : std::exchange(tables_, {})) {
        std::vector<qint64>& rowids = written.change.rowids;
        // A row inserted and then updated was noted twice: 7, 7 becomes 7.
        std::sort(rowids.begin(), rowids.end());
        rowids.erase(std::unique(rowids.begin(), rowids.end()), rowids.end());
        changes.push_back(std::move(written.change));
    }
    forget();
    return changes;
}

void ChangeLog::forget()
{
    tables_.clear();
    lastName_.clear();
    last_ = nullptr;
}

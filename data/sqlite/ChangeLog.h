#pragma once

#include <map>
#include <vector>

#include <QByteArray>
#include <QString>

#include "TableChange.h"

struct sqlite3;

// The tables an open transaction wrote, and how, kept until it ends: handed
// over when it commits, dropped when it rolls back. The engine names the
// table of each row it writes; a run of rows of one table repeats the name,
// so the last one is kept at hand.
class ChangeLog {
public:
    // Has db report to the log each row it writes and each rollback.
    void listen(sqlite3* db);
    bool isEmpty() const { return tables_.empty(); }
    // A table changed whole, with no row named.
    void tableChanged(const QString& table);
    // The changes of the transaction that committed, by table name.
    std::vector<TableChange> take();
    void forget();

private:
    struct Written {
        TableChange change;
        bool unlisted = false;  // too many rows to list, or the table whole
    };
    static void rowWritten(void* log, int operation, const char* database, const char* table, qint64 rowid);
    static void rolledBack(void* log);
    // A row the engine wrote: added, or changed or deleted.
    void rowAdded(const char* table, qint64 rowid);
    void rowRewritten(const char* table, qint64 rowid);
    Written& entryOf(const char* table);
    void noteRow(Written& written, qint64 rowid);

    std::map<QString, Written> tables_;
    QByteArray lastName_;
    Written* last_ = nullptr;
};

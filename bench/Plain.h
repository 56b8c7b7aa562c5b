#pragma once

#include <QString>

#include "BenchLedger.h"
#include "Pairs.h"

struct sqlite3;
struct sqlite3_stmt;

// The columns of the generated tables in their catalogue order.
inline const QString cashBookColumns = QStringLiteral("CNT, DT, SG, NG, ZG, TYO");
inline const QString ledgerColumns = QStringLiteral("CNT, KID, DT, KB, HG, UG, ZG, TYO");

// The baselines' connection: plain SQLite with the settings the program's own
// connection has (page cache, exclusive lock, full sync), so that both sides
// cache as much and write as durably. A failure stops the run.
class PlainDb {
public:
    explicit PlainDb(const QString& path);
    ~PlainDb();
    PlainDb(const PlainDb&) = delete;
    PlainDb& operator=(const PlainDb&) = delete;

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A plain connection to a generated ledger of its own.
struct PlainLedger {
    PlainLedger(int rows, Use use) : ledger(rows, use), db(ledger.path()) {}

    BenchLedger ledger;
    PlainDb db;
};

PlainLedger& keptPlain(const Case& c, Use use);

// The copy the program makes before an import, a recalculation or a summary
// build, done plainly: the whole file in one backup step into a new file of
// default settings beside the ledger (the copy before it removed first).
void plainCopy(PlainLedger& plain);

void execPlain(sqlite3* db, const char* sql);
// The caller finalises the statement.
sqlite3_stmt* preparePlain(sqlite3* db, const QString& sql);
void stepPlain(sqlite3* db, sqlite3_stmt* statement);
// Steps through every row of the query reading each column as text; the
// bytes read, so that no read can be left out.
qint64 readAsText(sqlite3* db, const QString& sql);
qint64 integerOf(sqlite3* db, const QString& sql);

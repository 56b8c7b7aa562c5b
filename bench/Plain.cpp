/*
 * Runs the baselines directly on SQLite's C interface. PlainDb owns the connection, and the free
 * functions prepare, step and read statements on it or copy the whole database. Errors they check
 * for end the process with the SQL or path and SQLite's message, so callers get no error codes to
 * handle.
 */
#include "Plain.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>

namespace {

[[noreturn]] void stop(sqlite3* db, const QString& sql)
{
    qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
}

}

PlainDb::PlainDb(const QString& path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        stop(db_, path);
    execPlain(db_, "pragma cache_size = 10000; pragma locking_mode = exclusive; pragma synchronous = full;"
                   " pragma journal_mode = delete");
}

PlainDb::~PlainDb()
{
    sqlite3_close(db_);
}

PlainLedger& keptPlain(const Case& c, Use use)
{
    return kept<PlainLedger>(c, c.rows, use);
}

void plainCopy(PlainLedger& plain)
{
    const QString folder = plain.ledger.folder() + QStringLiteral("/plain-copies");
    const QString path = folder + QStringLiteral("/copy.DB");
    QDir().mkpath(folder);
    QFile::remove(path);
    sqlite3* copy = nullptr;
    sqlite3_open(path.toUtf8().constData(), &copy);
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", plain.db.handle(), "main");
    // A step of -1 copies all remaining pages in one call, so anything but SQLITE_DONE is a
    // failure. The message is read from the destination, where a failed init leaves it.
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE)
        stop(copy, path);
    // The backup must be finished before its destination can be closed.
    sqlite3_backup_finish(backup);
    sqlite3_close(copy);
}

void execPlain(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        stop(db, QString::fromUtf8(sql));
}

sqlite3_stmt* preparePlain(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        stop(db, sql);
    return statement;
}

// Advances one step only and accepts a row as well as the end; resetting or finalising is left to
// the caller.
void stepPlain(sqlite3* db, sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        stop(db, QString::fromUtf8(sqlite3_sql(statement)));
}

qint64 readAsText(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = preparePlain(db, sql);
    const int columns = sqlite3_column_count(statement);
    qint64 bytes = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            // The text is fetched first so that the byte count is that of the UTF-8 form: the
            // integer 1200 counts 4 bytes. NULL gives a null pointer and adds nothing.
            if (sqlite3_column_text(statement, c))
                bytes += sqlite3_column_bytes(statement, c);
        }
    }
    // The loop also ends on an error, which only the last code tells apart from the end of the
    // rows.
    if (rc != SQLITE_DONE)
        stop(db, sql);
    sqlite3_finalize(statement);
    return bytes;
}

qint64 integerOf(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = preparePlain(db, sql);
    // The query must return a row; an empty result stops the run too. A NULL in the first column
    // reads as 0.
    if (sqlite3_step(statement) != SQLITE_ROW)
        stop(db, sql);
    const qint64 value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

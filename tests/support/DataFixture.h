#pragma once

#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include <QString>
#include <QStringList>

#include "Error.h"

// Helpers that look at the database past the data layer, through SQLite's own
// API, so that a fault in the layer cannot hide itself in the check.
namespace fixture {

// Runs a script of any number of statements on an open handle.
inline void execAll(sqlite3* db, const QString& script)
{
    char* message = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Runs a script on the file at path through a connection of its own, closed
// again before the data layer opens the file in exclusive mode.
inline void execFile(const QString& path, const QString& script)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    try {
        execAll(db, script);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_close_v2(db);
}

inline QString literal(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(stmt, column));
    default:
        return u'\'' + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)))
               + u'\'';
    }
}

// Every row of a query, its values written as literals joined by ",", so that
// NULL, a stored number and a stored text stay apart: 1,'058',NULL.
inline QStringList literalRows(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    QStringList rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            values << literal(stmt, c);
        rows << values.join(u',');
    }
    sqlite3_finalize(stmt);
    return rows;
}

inline QStringList tableNames(sqlite3* db)
{
    return literalRows(db, QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
}

// Records the text of every statement that starts running on a handle while
// the object lives; statements that are only prepared do not count.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3* db) : db_(db)
    {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::record, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    const QStringList& statements() const { return statements_; }

private:
    static int record(unsigned, void* self, void*, void* text)
    {
        static_cast<StatementTrace*>(self)->statements_ << QString::fromUtf8(static_cast<const char*>(text));
        return 0;
    }

    sqlite3* db_;
    QStringList statements_;
};

// The message of the MavoError that f throws, so that a test can compare the
// exact text; a marker that cannot be mistaken for a message when none comes.
template <typename F>
QString mavoErrorOf(F&& f)
{
    try {
        f();
    } catch (const MavoError& e) {
        return e.message();
    }
    return QStringLiteral("<no MavoError>");
}

}

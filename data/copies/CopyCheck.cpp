/*
 * Judges whether a file can be put back as a ledger, over a connection of its own that only reads.
 * The quick check runs first, and the tables are looked for only when it found nothing wrong, so
 * the first reason met is the one returned.
 */
#include "CopyCheck.h"

#include <cstring>

#include <QFile>

#include <sqlite3.h>

#include "CopyErrors.h"

namespace {

// The catalogue and the data tables: a copy without one of them is no ledger.
const char* const ledgerTables[] = {"AAATBN", "AAATST", "AKZDTY", "AKZLST", "AKZGIO", "LKSZ"};

QString quickCheckReason(sqlite3* db)
{
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "pragma quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(check);
    QString reason;
    // A sound file answers with the one row "ok". Any other row means damage and is told in the
    // general words for a corrupt database, not in the row's own text.
    if (rc != SQLITE_ROW)
        reason = engineReason(db, rc);
    else if (std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") != 0)
        reason = engineReason(db, SQLITE_CORRUPT);
    sqlite3_finalize(check);
    return reason;
}

QString missingTable(sqlite3* db)
{
    for (const char* table : ledgerTables) {
        sqlite3_stmt* found = nullptr;
        // The stored name is raised to capitals before comparing, so a table created as akzdty
        // still counts as AKZDTY.
        sqlite3_prepare_v2(db, "select 1 from sqlite_master where type = 'table' and upper(name) = ?", -1, &found, nullptr);
        sqlite3_bind_text(found, 1, table, -1, SQLITE_STATIC);
        const bool there = sqlite3_step(found) == SQLITE_ROW;
        sqlite3_finalize(found);
        if (!there)
            return QStringLiteral("表 %1 がありません").arg(QString::fromLatin1(table));
    }
    return {};
}

}

QString damageOf(const QString& copyPath)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(copyPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString reason = rc != SQLITE_OK ? engineReason(db, rc) : quickCheckReason(db);
    if (reason.isEmpty())
        reason = missingTable(db);
    // SQLite usually hands out a handle even when the open fails, so both outcomes end here, after
    // the reason has been read from it.
    sqlite3_close(db);
    return reason;
}

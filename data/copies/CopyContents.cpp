/*
 * Counts the rows of two tables in a copy and takes its size from the file system. Each count
 * fails on its own, so a missing table still leaves the other count and the size.
 */
#include "CopyContents.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "Error.h"
#include "Sqlite.h"

namespace {

std::optional<qint64> rowsOf(sqlite3* copy, const char* countQuery)
{
    try {
        Statement count(copy, QString::fromLatin1(countQuery));
        count.step();
        return count.integer(0);
    } catch (const MavoError&) {
        return std::nullopt;
    }
}

}

CopyContents readCopyContents(const QString& path)
{
    CopyContents contents;
    contents.size = QFileInfo(path).size();
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &copy, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        contents.cashBookRows = rowsOf(copy, "select count(*) from AKZGIO");
        contents.ledgerRows = rowsOf(copy, "select count(*) from AKZDTY");
    }
    // A failed open can leave a handle too, and closing null does nothing.
    sqlite3_close(copy);
    return contents;
}

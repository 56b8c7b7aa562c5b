/*
 * Moves the ledger's pages through SQLite's backup API in both directions. A CopyInMaking creates
 * its part file, opens it as the destination and is stepped until it returns true; only then may
 * putInPlace be called, since that renames the part file without asking whether it is complete.
 * Failures leave as exceptions naming the copy, and a part file that was not renamed is removed on
 * release. putBack runs the same API the other way, with the ledger as destination and all pages
 * in a single step.
 */
#include "CopyEngine.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include "CopyErrors.h"
#include "CopyFolder.h"
#include "Sqlite.h"
#include "SyncFolder.h"

namespace {

void makeFolder(const QString& folder, const QString& copyPath)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return;
    if (info.exists())
        throw copyFailed(copyPath, systemReason(ENOTDIR));
    // The folder may have appeared since it was looked for, so EEXIST is accepted. Only the last
    // folder of the path is made: a missing parent is an error.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
        throw copyFailed(copyPath, systemReason(errno));
}

void noteEveryTable(Connection& ledger)
{
    QStringList tables;
    Statement names(ledger.handle(), QStringLiteral("select name from sqlite_master where type = 'table'"));
    // The names are read to the end before the first table is noted, so noting never runs in the
    // middle of this query.
    while (names.step())
        tables << names.column(0).text;
    for (const QString& table : tables)
        ledger.noteChanged(table);
}

}

CopyInMaking::CopyInMaking(Connection& ledger, const QString& path)
    : path_(path), part_(path + CopyFolder::partSuffix())
{
    makeFolder(QFileInfo(path).path(), path);
    // Made here first, for the system's own reason when it cannot be.
    const int fd = ::open(QFile::encodeName(part_).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        throw copyFailed(path, systemReason(errno));
    ::close(fd);
    try {
        openCopy(ledger);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handles and the part file have
        // to go here.
        release();
        throw;
    }
}

void CopyInMaking::openCopy(Connection& ledger)
{
    int rc = sqlite3_open_v2(QFile::encodeName(part_).constData(), &copy_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    // The copy is thrown away whenever it is cut short, so it needs no
    // journal; it is synced once, as it completes.
    rc = sqlite3_exec(copy_, "pragma journal_mode = off", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    backup_ = sqlite3_backup_init(copy_, "main", ledger.handle(), "main");
    // SQLite keeps the error of a failed init in the destination connection, so the code is read
    // from copy_ and not from the ledger.
    if (!backup_)
        fail(sqlite3_errcode(copy_));
}

CopyInMaking::~CopyInMaking()
{
    release();
}

void CopyInMaking::release()
{
    // The backup must be finished before its destination is closed. finishCopy leaves both
    // pointers null, so after a complete copy only the part file is left to decide on.
    if (backup_)
        sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    if (copy_)
        sqlite3_close(copy_);
    copy_ = nullptr;
    if (!done_)
        QFile::remove(part_);
}

void CopyInMaking::fail(int code) const
{
    throw copyFailed(path_, engineReason(copy_, code));
}

bool CopyInMaking::step(int pages)
{
    if (complete_)
        return true;
    const int rc = sqlite3_backup_step(backup_, pages);
    // A busy or locked ledger is no failure: the caller gets false, as when pages remain, and
    // steps again later.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_OK)
        return false;
    if (rc != SQLITE_DONE)
        fail(rc);
    finishCopy();
    return true;
}

void CopyInMaking::finishCopy()
{
    sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    const int rc = sqlite3_close(copy_);
    copy_ = nullptr;
    if (rc != SQLITE_OK)
        fail(rc);
    complete_ = true;
}

void CopyInMaking::putInPlace(const QString& path)
{
    // From here errors name the final path; part_ still carries the name given at construction.
    path_ = path;
    // The engine synced the file as the copy completed.
    if (std::rename(QFile::encodeName(part_).constData(), QFile::encodeName(path_).constData()) != 0)
        throw copyFailed(path_, systemReason(errno));
    // Set only after the rename succeeded; until then release removes the part file.
    done_ = true;
    syncFolder(QFileInfo(path_).path());
}

int CopyInMaking::pagesDone() const
{
    // Both figures date from the last step: 1000 pages with 744 remaining give 256 done. Once the
    // copy is complete the backup is gone and both methods return 0.
    return backup_ ? sqlite3_backup_pagecount(backup_) - sqlite3_backup_remaining(backup_) : 0;
}

int CopyInMaking::pageCount() const
{
    return backup_ ? sqlite3_backup_pagecount(backup_) : 0;
}

void putBack(Connection& ledger, const QString& copyPath)
{
    sqlite3* source = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(copyPath).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_backup* backup = rc == SQLITE_OK ? sqlite3_backup_init(ledger.handle(), "main", source, "main") : nullptr;
    QString reason;
    if (!backup)
        reason = engineReason(rc == SQLITE_OK ? ledger.handle() : source, rc);
    else if ((rc = sqlite3_backup_step(backup, -1)) != SQLITE_DONE)
        reason = engineReason(ledger.handle(), rc);
    // Finish must run even after a failed step, to end the write on the ledger, so the test of
    // reason stands last. Its own error counts only when the step gave none.
    if (backup && (rc = sqlite3_backup_finish(backup)) != SQLITE_OK && reason.isEmpty())
        reason = engineReason(ledger.handle(), rc);
    sqlite3_close(source);
    if (!reason.isEmpty())
        throw MavoError(QStringLiteral("バックアップ %1 から戻せませんでした: %2。台帳は元のままです")
                            .arg(QDir::toNativeSeparators(copyPath), reason));
    noteEveryTable(ledger);
}

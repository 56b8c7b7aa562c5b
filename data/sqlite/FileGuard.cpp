/*
 * Records a file's device and inode at opening and compares them with what the path names now, in
 * SQLite's commit hook and in checkTheLedger.
 */
#include "FileGuard.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include "EngineError.h"

void FileGuard::guard(sqlite3* db, const QString& path)
{
    db_ = db;
    path_ = path;
    identity_ = identityOf(path);
    // The hook keeps this pointer, so the guard must neither move nor die while db can still
    // commit.
    sqlite3_commit_hook(db, &FileGuard::beforeCommit, this);
}

std::optional<FileIdentity> FileGuard::identityOf(const QString& path)
{
    struct stat status {};
    if (stat(path.toUtf8().constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

int FileGuard::beforeCommit(void* guard)
{
    return static_cast<const FileGuard*>(guard)->holdsTheLedger() ? 0 : 1;
}

bool FileGuard::holdsTheLedger() const
{
    // An in-memory database has no file to lose.
    if (!identity_)
        return true;
    const std::optional<FileIdentity> now = identityOf(path_);
    return now && now == identity_;
}

void FileGuard::checkTheLedger() const
{
    if (!holdsTheLedger())
        throw ledgerLost(db_);
}

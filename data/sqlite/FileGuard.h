#pragma once

#include <optional>

#include <QString>

struct sqlite3;

// A file as the system tells it apart, whatever path reaches it.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Keeps the ledger from being written once its path no longer names the file
// the connection holds. Every write reaches the file through a commit, and
// the engine asks the guard before each: a ledger deleted or replaced while
// the program holds it would otherwise take every later write with it
// unseen, as the lock keeps the engine from looking at the path again. A
// commit it turns down is a rollback.
class FileGuard {
public:
    // Records the file at path as db opened it and has db ask before each
    // commit.
    void guard(sqlite3* db, const QString& path);

    // Throws the error of a commit turned down for the file when the ledger
    // at the opened path is no longer the file db holds: for a write that
    // passes no commit, as a copy put in through the backup API.
    void checkTheLedger() const;
    // True while the opened path still names the file db holds (always for
    // an in-memory database).
    bool holdsTheLedger() const;
    // The file as it was opened; none for an in-memory database.
    const std::optional<FileIdentity>& openedFile() const { return identity_; }
    // The file a path names now; none when it names nothing.
    static std::optional<FileIdentity> identityOf(const QString& path);

private:
    static int beforeCommit(void* guard);

    sqlite3* db_ = nullptr;
    QString path_;
    std::optional<FileIdentity> identity_;  // of the file at path_ as it was opened
};

#pragma once

#include <QString>

class Connection;
struct sqlite3;
struct sqlite3_backup;

// The copies' engine: SQLite's backup API on the ledger's open connection, so
// that the lock is kept, from the ledger into a copy's file and back.

// A copy being made, page by page, from the open ledger into a temporary file
// named after the given path. Only a complete copy, synced, is renamed into
// place, so a copy cut short never passes for one; the temporary file goes
// with the object.
class CopyInMaking {
public:
    CopyInMaking(Connection& ledger, const QString& path);
    ~CopyInMaking();
    CopyInMaking(const CopyInMaking&) = delete;
    CopyInMaking& operator=(const CopyInMaking&) = delete;

    // Copies up to the given number of pages more; true once the copy is
    // complete and synced. While the ledger is in the middle of writing
    // nothing is copied. The ledger's own writes meanwhile reach the copy.
    bool step(int pages);
    // Gives the complete copy its name. The copy holds the ledger as it was
    // when it completed, so that is the moment its name should tell.
    void putInPlace(const QString& path);
    int pagesDone() const;
    int pageCount() const;
    QString partPath() const { return part_; }

private:
    void openCopy(Connection& ledger);
    void release();
    [[noreturn]] void fail(int code) const;
    void finishCopy();

    QString path_;
    QString part_;
    sqlite3* copy_ = nullptr;
    sqlite3_backup* backup_ = nullptr;
    bool complete_ = false;
    bool done_ = false;
};

// Puts the copy's contents into the open ledger in one step; the ledger is
// left as it was when that fails. The backup API writes the ledger's pages
// past the engine's notes of changed rows, so every table the ledger then
// holds is noted as changed.
void putBack(Connection& ledger, const QString& copyPath);

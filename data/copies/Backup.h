#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>

#include "Error.h"

class Connection;
class Progress;
struct sqlite3;
struct sqlite3_backup;

namespace Copies {
Q_NAMESPACE
// What a copy of the ledger was made before; each names its copies' files.
// Known to the meta-object system, so that every reason can be gone through.
enum class Reason { CsvImport, Recalculation, SummaryBuild, Start, Undo, DateOrder, StatementImport };
Q_ENUM_NS(Reason)
}
using CopyReason = Copies::Reason;

// One copy of the ledger in the folder, as its file name tells it; made is
// never later than the file itself.
struct LedgerCopy {
    QString path;
    QDateTime made;
    QString operation;
    // Orders copies whose names tell the same second.
    QDateTime modified;
};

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

// A copy that cannot be put in: damaged, cut short or no ledger at all. The
// message names its file and the reason.
class DamagedCopy : public MavoError {
public:
    using MavoError::MavoError;
};

// The ledger's copies, in the folder バックアップ beside the open ledger. A
// copy that cannot be made throws a MavoError naming its file and the
// system's reason, and leaves nothing behind.
class Backups {
public:
    explicit Backups(Connection& ledger);
    ~Backups();

    QString folder() const;
    // Newest first. A link is no copy: one to the open ledger would be read
    // as the ledger itself.
    std::vector<LedgerCopy> copies() const;

    // Run first by every copy made before an operation, so that the copy and
    // the operation take what the user sees; what it throws stops the
    // operation before anything changed.
    void beforeCopying(std::function<void()> prepare);
    // Copies the whole ledger before an operation changes it, as part of the
    // operation's progress; stopped there, it throws WorkStopped.
    void copyBefore(CopyReason reason, Progress& progress);

    // The first start of each day copies the ledger too, a few pages at a
    // time while the window has nothing else to do.
    bool startCopyDue() const;
    void beginStartCopy();
    // False once there is nothing more to copy.
    bool stepStartCopy(int pages);
    // A start copy left unfinished holds on to the ledger's connection, which
    // cannot close until the copy is dropped.
    void dropStartCopy();

    // Puts a copy's contents into the open ledger in one step, after copying
    // the ledger as it is, so that this too can be taken back. Every table
    // of the ledger is then told as changed. The copy is looked at first,
    // read-only: one the engine finds damaged, or that lacks a table of the
    // ledger, throws DamagedCopy and nothing changes.
    void restore(const LedgerCopy& copy, Progress& progress);

private:
    QString ledgerPath() const;
    QString ledgerFile() const;
    QString newCopyPath(CopyReason reason) const;
    void keepNewest();
    void noteEveryTable();

    Connection& ledger_;
    std::function<void()> prepare_;
    std::unique_ptr<CopyInMaking> startCopy_;
};

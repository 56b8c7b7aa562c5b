#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "CopyFolder.h"
#include "Error.h"

class Connection;
class CopyInMaking;
class Progress;

// A copy that cannot be put in: damaged, cut short or no ledger at all. The
// message names its file and the reason.
class DamagedCopy : public MavoError {
public:
    using MavoError::MavoError;
};

// The ledger's copies, in the folder バックアップ beside the open ledger: when
// they are made and put back. The folder names and keeps them, the engine
// copies. A copy that cannot be made throws a MavoError naming its file and
// the system's reason, and leaves nothing behind.
class Backups {
public:
    explicit Backups(Connection& ledger);
    ~Backups();

    QString folder() const { return folder_.path(); }
    // Newest first. A link is no copy: one to the open ledger would be read
    // as the ledger itself.
    std::vector<LedgerCopy> copies() const { return folder_.copies(); }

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
    void keepNewest();

    Connection& ledger_;
    CopyFolder folder_;
    std::function<void()> prepare_;
    std::unique_ptr<CopyInMaking> startCopy_;
};

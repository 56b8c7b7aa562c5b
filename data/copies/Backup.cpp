#include "Backup.h"

#include <QDir>

#include "CopyCheck.h"
#include "CopyEngine.h"
#include "Progress.h"
#include "Sqlite.h"

namespace {

constexpr int pagesPerStep = 256;

}

Backups::Backups(Connection& ledger) : ledger_(ledger), folder_(ledger) {}

Backups::~Backups() = default;

void Backups::beforeCopying(std::function<void()> prepare)
{
    prepare_ = std::move(prepare);
}

void Backups::copyBefore(CopyReason reason, Progress& progress)
{
    if (prepare_)
        prepare_();
    // This copy holds the ledger as the start copy would have: the start copy
    // follows every write of the ledger until it completes.
    dropStartCopy();
    CopyInMaking copy(ledger_, folder_.newCopyPath(reason));
    while (!copy.step(pagesPerStep)) {
        if (!progress.advance(copy.pagesDone(), copy.pageCount()))
            throw WorkStopped(QStringLiteral("バックアップの作成を中止しました。何も変更していません"));
    }
    copy.putInPlace(folder_.newCopyPath(reason));
    keepNewest();
}

bool Backups::startCopyDue() const
{
    return ledger_.isConnected() && !startCopy_ && !folder_.holdsCopyMadeOn(CopyReason::Start, QDate::currentDate());
}

void Backups::beginStartCopy()
{
    startCopy_ = std::make_unique<CopyInMaking>(ledger_, folder_.newCopyPath(CopyReason::Start));
}

bool Backups::stepStartCopy(int pages)
{
    if (!startCopy_)
        return false;
    try {
        if (!startCopy_->step(pages))
            return true;
        // Writes made since it began reached it: it is named when complete.
        startCopy_->putInPlace(folder_.newCopyPath(CopyReason::Start));
    } catch (const MavoError&) {
        startCopy_.reset();
        throw;
    }
    startCopy_.reset();
    keepNewest();
    return false;
}

void Backups::dropStartCopy()
{
    startCopy_.reset();
}

// The backup API writes the ledger past the commit hook, so the file check
// is made here: before anything, and again once the step back is kept.
void Backups::restore(const LedgerCopy& copy, Progress& progress)
{
    ledger_.checkTheLedger();
    if (const QString reason = damageOf(copy.path); !reason.isEmpty())
        throw DamagedCopy(QStringLiteral("バックアップ %1 は壊れているため戻せません: %2")
                              .arg(QDir::toNativeSeparators(copy.path), reason));
    copyBefore(CopyReason::Undo, progress);
    ledger_.checkTheLedger();
    putBack(ledger_, copy.path);
}

// The start copy being made keeps its part file.
void Backups::keepNewest()
{
    folder_.keepNewest(startCopy_ ? startCopy_->partPath() : QString());
}

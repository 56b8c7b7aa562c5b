#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "Backup.h"
#include "Benchmarks.h"
#include "Plain.h"
#include "Progress.h"
#include "Sqlite.h"

namespace {

// The program's connection on a ledger of its own, and its copies.
struct CopiedLedger {
    explicit CopiedLedger(int rows) : ledger(rows, Use::Change)
    {
        db.open(ledger.path());
    }

    BenchLedger ledger;
    Connection db;
    Backups backups{db};
};

// Each copy goes before the next is timed, so that the disk holds one at a
// time and the retention finds a folder like a user's.
void removeCopies(benchmark::State& state, const QString& folder)
{
    state.PauseTiming();
    QDir(folder).removeRecursively();
    state.ResumeTiming();
}

// The copy made before a CSV import: in steps into a temporary file, synced,
// renamed into place, the old copies looked over.
void ledgerCopy(benchmark::State& state, const Case& c)
{
    CopiedLedger& copied = kept<CopiedLedger>(c, c.rows);
    SilentProgress progress;
    for (auto _ : state) {
        copied.backups.copyBefore(CopyReason::CsvImport, progress);
        removeCopies(state, copied.backups.folder());
    }
}

void plainBackup(benchmark::State& state, const Case& c)
{
    PlainLedger& plain = keptPlain(c, Use::Change);
    for (auto _ : state) {
        plainCopy(plain);
        removeCopies(state, plain.ledger.folder() + QStringLiteral("/plain-copies"));
    }
}

}

void registerBackup()
{
    registerPair({"ledgerCopy", "the copy before a CSV import (Backups::copyBefore), 256 pages a step",
                  "sqlite3_backup_step(-1) into a new file", 1.5},
                 ledgerCopy, plainBackup);
}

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

// The whole file in one backup step into a new file of default settings.
void plainBackup(benchmark::State& state, const Case& c)
{
    PlainLedger& plain = keptPlain(c, Use::Change);
    const QString folder = plain.ledger.folder() + QStringLiteral("/plain-copies");
    const QByteArray path = (folder + QStringLiteral("/copy.DB")).toUtf8();
    for (auto _ : state) {
        QDir().mkpath(folder);
        sqlite3* copy = nullptr;
        sqlite3_open(path.constData(), &copy);
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", plain.db.handle(), "main");
        if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(copy));
        sqlite3_backup_finish(backup);
        sqlite3_close(copy);
        removeCopies(state, folder);
    }
}

}

void registerBackup()
{
    registerPair({"ledgerCopy", "the copy before a CSV import (Backups::copyBefore), 256 pages a step",
                  "sqlite3_backup_step(-1) into a new file", 1.5},
                 ledgerCopy, plainBackup);
}

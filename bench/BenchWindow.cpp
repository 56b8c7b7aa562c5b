#include "BenchWindow.h"

#include <sqlite3.h>

BenchLedger::BenchLedger()
{
    createLedger(dir_.path());
}

void BenchLedger::fill(const std::function<void(sqlite3*)>& fill) const
{
    sqlite3* db = nullptr;
    sqlite3_open(path().toUtf8().constData(), &db);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    fill(db);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

BenchWindow::BenchWindow(const BenchLedger& ledger)
{
    QDir::setCurrent(ledger.folder());
    window = std::make_unique<TmavoF>(dm, &dialogs);
    window->FormActivate();
}

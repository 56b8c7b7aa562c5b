#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include "BenchWindow.h"
#include "CashBookPage.h"

namespace {

// The cash book with the given number of rows, their balances all wrong.
void fillCashBook(const BenchLedger& ledger, int rows)
{
    ledger.fill([rows](sqlite3* db) {
        sqlite3_exec(db,
                     "create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60))",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "insert into AKZGIO values (?1, '2024/01/01', ?2, ?3, 0, 'ｺｰﾋｰ代')", -1, &insert, nullptr);
        for (int n = 1; n <= rows; ++n) {
            sqlite3_bind_int(insert, 1, n);
            sqlite3_bind_int(insert, 2, n % 3 == 0 ? 0 : 120);
            sqlite3_bind_int(insert, 3, n % 3 == 0 ? 500 : 0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    });
}

// The cash book's recalculation as its button runs it.
void cashBookRecalculation(benchmark::State& state)
{
    BenchLedger ledger;
    fillCashBook(ledger, int(state.range(0)));
    BenchWindow bench(ledger);
    for (auto _ : state)
        bench.window->ts5->uq4(7);
}

// Plain SQLite doing the same work: the rows read in CNT order, the running
// balance written back by rowid in one transaction.
void baselineRecalculation(benchmark::State& state)
{
    BenchLedger ledger;
    fillCashBook(ledger, int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open(ledger.path().toUtf8().constData(), &db);
    for (auto _ : state) {
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db, "select rowid, SG, NG from AKZGIO order by CNT", -1, &read, nullptr);
        sqlite3_prepare_v2(db, "update AKZGIO set ZG = ?1 where rowid = ?2", -1, &update, nullptr);
        long long balance = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            balance += sqlite3_column_int64(read, 2) - sqlite3_column_int64(read, 1);
            sqlite3_bind_int64(update, 1, balance);
            sqlite3_bind_int64(update, 2, sqlite3_column_int64(read, 0));
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(update);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

}

BENCHMARK(baselineRecalculation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(cashBookRecalculation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include "BenchWindow.h"
#include "CashBookPage.h"
#include "LedgerGenerator.h"

namespace {

// A generated ledger whose cash book holds the given number of rows.
void generateCashBook(const BenchLedger& ledger, int rows)
{
    LedgerShape shape;
    shape.cashRows = rows;
    fillLedger(ledger.path(), shape);
}

// The cash book's load as a reset runs it: the catalogue read, the cursor
// opened on every row in CNT order, the grid following.
void cashBookLoad(benchmark::State& state)
{
    BenchLedger ledger;
    generateCashBook(ledger, int(state.range(0)));
    BenchWindow bench(ledger);
    for (auto _ : state)
        bench.window->ts5->ud5(1);
}

// Plain SQLite reading the same rows as text.
void baselineLoad(benchmark::State& state)
{
    BenchLedger ledger;
    generateCashBook(ledger, int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open(ledger.path().toUtf8().constData(), &db);
    for (auto _ : state) {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "select CNT, DT, SG, NG, ZG, TYO from AKZGIO order by CNT", -1, &read, nullptr);
        long long bytes = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < 6; ++c)
                bytes += sqlite3_column_bytes(read, c) + (sqlite3_column_text(read, c) ? 1 : 0);
        }
        benchmark::DoNotOptimize(bytes);
        sqlite3_finalize(read);
    }
    sqlite3_close(db);
}

}

BENCHMARK(baselineLoad)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(cashBookLoad)->Arg(100000)->Unit(benchmark::kMillisecond);

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <QLineEdit>

#include "BenchWindow.h"
#include "SummaryPage.h"

namespace {

constexpr int accounts = 50;

// Fifty accounts in five groups and the given number of ledger rows spread
// over them, dated through a year.
void fillLedger(const BenchLedger& ledger, int rows)
{
    ledger.fill([rows](sqlite3* db) {
        sqlite3_exec(db,
                     "create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10),"
                     " KZNO nchar(20), BKO nchar(60));"
                     "create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer,"
                     " UG Integer, ZG Integer, TYO nchar(60))",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* account = nullptr;
        sqlite3_prepare_v2(db, "insert into AKZLST values (?1, ?2, '普通', '銀行' || ?1, '001', '1234567', NULL)", -1,
                           &account, nullptr);
        for (int kid = 1; kid <= accounts; ++kid) {
            sqlite3_bind_int(account, 1, kid);
            sqlite3_bind_int(account, 2, kid % 5 + 1);
            sqlite3_step(account);
            sqlite3_reset(account);
        }
        sqlite3_finalize(account);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into AKZDTY values (?1, ?2, printf('2024/%02d/%02d', ?3, ?4), 12, 300, NULL, ?1,"
                           " '電気代')",
                           -1, &insert, nullptr);
        for (int n = 1; n <= rows; ++n) {
            sqlite3_bind_int(insert, 1, n);
            sqlite3_bind_int(insert, 2, n % accounts + 1);
            sqlite3_bind_int(insert, 3, (n * 12 / rows) % 12 + 1);
            sqlite3_bind_int(insert, 4, n % 28 + 1);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    });
}

// The summary build as its button runs it, as of the middle of the year.
void summaryBuild(benchmark::State& state)
{
    BenchLedger ledger;
    fillLedger(ledger, int(state.range(0)));
    BenchWindow bench(ledger);
    bench.window->ts2->b01dtE->setText(QStringLiteral("2024/06/30"));
    for (auto _ : state)
        bench.window->ts2->uq2(1);
}

// Plain SQLite reading the ledger table once.
void baselineLedgerPass(benchmark::State& state)
{
    BenchLedger ledger;
    fillLedger(ledger, int(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open(ledger.path().toUtf8().constData(), &db);
    for (auto _ : state) {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "select KID, DT, ZG, TYO, CNT from AKZDTY", -1, &read, nullptr);
        long long sum = 0;
        while (sqlite3_step(read) == SQLITE_ROW)
            sum += sqlite3_column_int64(read, 2) + sqlite3_column_bytes(read, 1) + sqlite3_column_bytes(read, 3);
        benchmark::DoNotOptimize(sum);
        sqlite3_finalize(read);
    }
    sqlite3_close(db);
}

}

BENCHMARK(baselineLedgerPass)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(summaryBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

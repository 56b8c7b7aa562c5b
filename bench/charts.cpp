#include "BenchWindow.h"
#include "Benchmarks.h"
#include "MonthFigures.h"
#include "Plain.h"

namespace {

// What the 推移 page reads as it is shown: every month of the ledger's ten
// years (the page draws 60 of them at the most), fifty accounts in five
// groups and the cash book.
void chartFigures(benchmark::State& state, const Case& c)
{
    Connection& db = keptWindow(c, Use::Read).dm().csq;
    for (auto _ : state)
        benchmark::DoNotOptimize(MonthFigures::read(db));
}

// The page's own statements, read plainly: the account list, then every row
// of each book from the last back.
void plainChartQueries(benchmark::State& state, const Case& c)
{
    sqlite3* db = keptPlain(c, Use::Read).db.handle();
    const QStringList statements = MonthFigures::statements();
    for (auto _ : state)
        for (const QString& statement : statements)
            benchmark::DoNotOptimize(readAsText(db, statement));
}

}

void registerCharts()
{
    registerPair({"chartFigures", "the 推移 page's figures (MonthFigures::read): month-end balances of five groups, "
                                  "the cash book and the total, receipts and payments, for every month of ten years",
                  "the same three queries (the account list, then every row of each book from the last back, with no "
                  "sort), every column read as text",
                  1.5, 1000000},
                 chartFigures, plainChartQueries);
}

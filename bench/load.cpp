/*
 * Times the loads behind the pages: the cash book, one account's ledger, the account list and the
 * balance summary. The window side calls the page's own load methods, or for the summary repeats
 * the builder and cursor steps; the plain side sends a SELECT through readRows, which reads the
 * rows as text. Nothing here changes data, so both sides use what is kept for Use::Read.
 */
#include <QString>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Builder.h"
#include "CashBookPage.h"
#include "LedgerPage.h"
#include "Plain.h"

namespace {

void readRows(benchmark::State& state, const Case& c, const QString& sql)
{
    sqlite3* db = keptPlain(c, Use::Read).db.handle();
    // DoNotOptimize keeps the compiler from dropping a result that nobody uses.
    for (auto _ : state)
        benchmark::DoNotOptimize(readAsText(db, sql));
}

void plainCashBook(benchmark::State& state, const Case& c)
{
    readRows(state, c, QStringLiteral("select %1 from AKZGIO order by CNT").arg(cashBookColumns));
}

void plainLedger(benchmark::State& state, const Case& c)
{
    // QString::arg fills the lowest marker left, so the columns go to %1 and the account to %2.
    readRows(state, c,
             QStringLiteral("select %1 from AKZDTY where KID = %2 order by CNT").arg(ledgerColumns).arg(benchAccount));
}

// As the first activation and every summary build load it.
void accountListLoad(benchmark::State& state, const Case& c)
{
    TmavoF& w = keptWindow(c, Use::Read).w();
    for (auto _ : state)
        w.ts1->uq3();
}

void plainAccountList(benchmark::State& state, const Case& c)
{
    readRows(state, c, QStringLiteral("select KID, SD, SYU, KNAM, TNO, KZNO, BKO from AKZLST order by KID"));
}

// The end of a summary build: the builder's SELECT of LKSZ opened on qzs, the
// cursor of the summary grid. The page opens it only at the end of a build.
void summaryGridLoad(benchmark::State& state, const Case& c)
{
    LedgerWindow& f = keptWindow(c, Use::Read);
    Builder& b = f.w().builder();
    Cursor& qzs = f.dm().qzs;
    for (auto _ : state) {
        b.stnm = QStringLiteral("LKSZ");
        // swh holds the text after the table name, such as an ORDER BY; emptied, it makes ucSql
        // build the plain SELECT into sqw.
        b.swh.clear();
        b.ucSql(SqlKind::Select);
        // Closed in each pass, so that open loads the rows again.
        qzs.close();
        qzs.setSql(b.sqw);
        qzs.open();
    }
}

void plainSummaryGrid(benchmark::State& state, const Case& c)
{
    // No ORDER BY, in step with the empty swh of summaryGridLoad.
    readRows(state, c, QStringLiteral("select SD, KID, KNAM, TDT, ZG, TYO, SDT from LKSZ"));
}

void cashBookReset(benchmark::State& state, const Case& c)
{
    TmavoF& w = keptWindow(c, Use::Read).w();
    for (auto _ : state)
        w.ts5->ud5(CashBookPage::View::Reset);
}

void ledgerAccountLoad(benchmark::State& state, const Case& c)
{
    TmavoF& w = keptWindow(c, Use::Read).w();
    for (auto _ : state)
        w.ts1->ud1(LedgerPage::View::TakeAccount);
}

}

void registerLoads()
{
    // One baseline text serves the four pairs, since their plain sides share readRows and differ
    // only in the SELECT.
    const std::string textLoop = "a sqlite3_step loop reading the same rows as text";
    registerPair({"cashBookLoad", "the cash book reset (ud5 1): every row by CNT into qgg and the grid", textLoop, 1.5},
                 cashBookReset, plainCashBook);
    registerPair({"ledgerLoad", "the ledger taking its account (ud1 1): the account's rows by CNT into qkm", textLoop,
                  1.5},
                 ledgerAccountLoad, plainLedger);
    registerPair({"accountListLoad", "the account list by KID into qkl (uq3)", textLoop, 1.5}, accountListLoad,
                 plainAccountList);
    registerPair({"summaryGridLoad", "the balance summary LKSZ into qzs, as a build ends", textLoop, 1.5},
                 summaryGridLoad, plainSummaryGrid);
}

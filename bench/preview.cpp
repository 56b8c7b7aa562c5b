/*
 * Times the balance preview of the cash book and of the ledger against the one query that finds
 * the previous balance. The entry or row is set up before the loop, so a pass costs only the
 * preview call or the query.
 */
#include <QLineEdit>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CashBookPage.h"
#include "LedgerPage.h"
#include "Plain.h"

namespace {

// A withdrawal typed in new mode: the previous balance is the last row's.
void cashBookPreview(benchmark::State& state, const Case& c)
{
    CashBookPage& page = *keptWindow(c, Use::Read).w().ts5;
    // Typed once; the passes all preview this same withdrawal of 680.
    page.d13sgE->setText(QStringLiteral("680"));
    for (auto _ : state)
        page.uc5Zg();
}

void plainLastBalance(benchmark::State& state, const Case& c)
{
    sqlite3* db = keptPlain(c, Use::Read).db.handle();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAsText(db, QStringLiteral("select ZG from AKZGIO order by CNT desc limit 1")));
}

// The middle row of the account taken with F3: the previous balance is that
// of the row before it.
void ledgerPreview(benchmark::State& state, const Case& c)
{
    LedgerWindow& f = keptWindow(c, Use::Read);
    LedgerPage& page = *f.w().ts1;
    Cursor& qkm = f.dm().qkm;
    // The cursor moves first, because TakeRow takes the row it stands on.
    qkm.moveTo(qkm.recordCount() / 2);
    page.ud1(LedgerPage::View::TakeRow);
    for (auto _ : state)
        page.uc1Zg();
}

void plainPreviousBalance(benchmark::State& state, const Case& c)
{
    sqlite3* db = keptPlain(c, Use::Read).db.handle();
    // One arg call fills both %1 markers. For an account of 100 rows the offset is 50, so this is
    // the CNT of its 51st row.
    const qint64 middle = integerOf(db, QStringLiteral("select CNT from AKZDTY where KID = %1 order by CNT limit 1"
                                                       " offset (select count(*) / 2 from AKZDTY where KID = %1)")
                                            .arg(benchAccount));
    // The largest CNT below the middle one, found by order and not by subtracting one, so gaps in
    // CNT and rows of other accounts do no harm. In the example above it is the 50th row.
    const QString previous =
        QStringLiteral("select ZG from AKZDTY where KID = %1 and CNT < %2 order by CNT desc limit 1")
            .arg(benchAccount)
            .arg(middle);
    for (auto _ : state)
        benchmark::DoNotOptimize(readAsText(db, previous));
}

}

void registerPreviews()
{
    registerPair({"cashBookPreview", "the balance preview in new mode (uc5Zg)",
                  "the query for the balance of the last row by CNT"},
                 cashBookPreview, plainLastBalance);
    registerPair({"ledgerPreview", "the balance preview of a row taken with F3 (uc1Zg)",
                  "the query for the balance of the account's row before it by CNT"},
                 ledgerPreview, plainPreviousBalance);
}

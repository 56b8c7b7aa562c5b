#include <QLineEdit>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Plain.h"
#include "SummaryPage.h"

namespace {

// The button of the summary page, fifty accounts in five groups, as of the
// middle of the ledger's years.
void summaryBuild(benchmark::State& state, const Case& c)
{
    SummaryPage& page = *keptWindow(c, Use::Change).w().ts2;
    page.b01dtE->setText(asOfDate());
    for (auto _ : state)
        page.uq2(SummaryPage::Operation::Build);
}

// The copy before the build, then what the build reads of the ledger, read
// once.
void plainLedgerPass(benchmark::State& state, const Case& c)
{
    PlainLedger& plain = keptPlain(c, Use::Read);
    for (auto _ : state) {
        plainCopy(plain);
        benchmark::DoNotOptimize(
            readAsText(plain.db.handle(), QStringLiteral("select KID, DT, ZG, TYO, CNT from AKZDTY")));
    }
}

}

void registerSummary()
{
    registerPair({"summaryBuild", "集計 on the summary page (uq2 1): LKSZ rewritten for 50 accounts, qkl and qzs reopened",
                  "the ledger copied in one backup step, then one pass over the ledger table reading KID, DT, ZG, TYO, CNT "
                  "as text",
                  3},
                 summaryBuild, plainLedgerPass);
}

/*
 * Times the making of a whole window on a kept ledger, beside opening a ledger with plain SQLite
 * and reading two tables. Both loops build their object on the clock and destroy it with the clock
 * paused; the ledger itself is fetched before the loop.
 */
#include <memory>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "Plain.h"

namespace {

// Closing the window is not part of the start.
void startUp(benchmark::State& state, const Case& c)
{
    const BenchLedger& ledger = kept<BenchLedger>(c, c.rows, Use::Read);
    for (auto _ : state) {
        // Held by pointer so that reset can destroy it while the clock is paused; a local object
        // would die at the end of the pass, on the clock.
        auto bench = std::make_unique<BenchWindow>(ledger.folder());
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
}

void openAndReadCatalogue(benchmark::State& state, const Case& c)
{
    const BenchLedger& ledger = kept<BenchLedger>(c, c.rows, Use::Read);
    for (auto _ : state) {
        auto db = std::make_unique<PlainDb>(ledger.path());
        benchmark::DoNotOptimize(readAsText(db->handle(), QStringLiteral("select * from AAATBN"))
                                 + readAsText(db->handle(), QStringLiteral("select * from AAATST")));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

}

void registerStartUp()
{
    registerPair({"startUp",
                  "the window made and activated the first time: connect, make sure of the four tables, load the "
                  "account list, the first account's ledger and the cash book",
                  "open the file and read both catalogue tables"},
                 startUp, openAndReadCatalogue);
}

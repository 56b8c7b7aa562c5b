#include "BenchLedger.h"
#include "Benchmarks.h"
#include "Builder.h"
#include "DataModule.h"
#include "HeapPeak.h"
#include "PairTable.h"
#include "Pairs.h"
#include "Plain.h"

namespace {

// The cash book opened on qgg with the builder's SELECT, so that it can be
// edited, and put on its last row, as the page opens it but without the grid.
void cursorMemory(benchmark::State& state)
{
    // What the last benchmark kept goes first, so that only the load moves
    // the heap.
    releaseKept();
    const int rows = int(state.range(0));
    const BenchLedger ledger(rows, Use::Read);
    const double text = double(readAsText(PlainDb(ledger.path()).handle(),
                                          QStringLiteral("select %1 from AKZGIO").arg(cashBookColumns)));
    Tdm dm;
    dm.csq.open(ledger.path());
    Builder b(dm.builderSources(), [](const QString& message) { qFatal("%s", qPrintable(message)); });
    b.stnm = QStringLiteral("AKZGIO");
    b.swh = QStringLiteral(" order by CNT ");
    b.ucSql(SqlKind::Select);
    Cursor& qgg = dm.qgg;
    qgg.setSql(b.sqw);
    // The first load fills the connection's page cache, which stays; the
    // second measures the cursor alone.
    qgg.open();
    qgg.close();
    double before = 0;
    double peak = 0;
    double held = 0;
    for (auto _ : state) {
        before = heapInUse();
        HeapPeak watch;
        qgg.open();
        qgg.last();
        peak = watch.stop();
        held = heapInUse();
        state.PauseTiming();
        qgg.close();
        state.ResumeTiming();
    }
    state.counters[MemoryFigures::heldBytes] = held - before;
    state.counters[MemoryFigures::held] = (held - before) / rows;
    state.counters[MemoryFigures::peak] = (peak - before) / rows;
    state.counters[MemoryFigures::text] = text / rows;
}

}

void registerMemory()
{
    benchmark::RegisterBenchmark(MemoryFigures::name, cursorMemory)
        ->Arg(MemoryFigures::smallRows)
        ->Arg(MemoryFigures::rows)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CashBookPage.h"
#include "DataModule.h"
#include "HeapPeak.h"
#include "Plain.h"

namespace {

// A frame at 60 Hz: the list must be up before the next one.
constexpr double frameLimit = 0.016;

const QString committed = QStringLiteral("すー");

QLineEdit& shownDescription(TmavoF& w)
{
    if (!w.isVisible()) {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowExposed(&w))
            qFatal("the window was never shown");
    }
    QLineEdit& field = *w.ts5->d16tyE;
    field.setFocus();
    return field;
}

void commitInto(QLineEdit& field)
{
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(&field, &commit);
    QCoreApplication::processEvents();
}

// A kana committed by the input method into the cash book's description, to
// the list shown, each time after a registration has added a row: the
// descriptions were read at the first key and are kept current since.
void cashBookCompletion(benchmark::State& state, const Case& c)
{
    LedgerWindow& f = keptWindow(c, Use::Change);
    QLineEdit& field = shownDescription(f.w());
    const QListWidget& list = *field.findChild<QListWidget*>();
    // The first key reads the descriptions; the keys measured come after it.
    commitInto(field);
    QElapsedTimer timer;
    qint64 timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.dm().csq.exec(QStringLiteral("insert into AKZGIO (CNT, DT, SG, ZG, TYO)"
                                       " select max(CNT) + 1, '2030/01/01', 100, 0, 'ｽｰﾊﾟｰ 食料品' from AKZGIO"));
        field.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        timer.start();
        commitInto(field);
        timed += timer.nsecsElapsed();
        if (!list.isVisible())
            state.SkipWithError("no list was shown");
    }
    state.counters["ms"] = double(timed) / std::max<qint64>(state.iterations(), 1) / 1e6;
    if (state.iterations() > 0 && double(timed) / state.iterations() / 1e9 > frameLimit)
        state.SkipWithError("the list took longer than 16 ms");
}

// The first kana committed into the cash book's description after a start,
// to the list shown: what the descriptions cost to read before the first
// offer, in time and in the heap held after it (the engine's page cache
// included). The ledger has kept its counts since its first key, as one in use
// has.
void cashBookFirstCompletion(benchmark::State& state, const Case& c)
{
    const BenchLedger& ledger = kept<BenchLedger>(c, c.rows, Use::Read);
    QElapsedTimer timer;
    qint64 timed = 0;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchWindow>(ledger.folder());
        QLineEdit& field = shownDescription(*bench->window);
        const double before = heapInUse();
        state.ResumeTiming();
        timer.start();
        commitInto(field);
        timed += timer.nsecsElapsed();
        state.PauseTiming();
        held = heapInUse() - before;
        if (!field.findChild<QListWidget*>()->isVisible())
            state.SkipWithError("no list was shown");
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["ms"] = double(timed) / std::max<qint64>(state.iterations(), 1) / 1e6;
    state.counters["heldMB"] = held / 1e6;
}

// What the first key must read at least: the cash book's counted
// descriptions, as text.
void plainCountsRead(benchmark::State& state, const Case& c)
{
    sqlite3* db = keptPlain(c, Use::Read).db.handle();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            readAsText(db, QStringLiteral("select GRP, TYO, N, LATEST from TYOUSE where TBL = 'AKZGIO'")));
}

// What a query at each key would cost: the table's descriptions containing
// the text, counted and ranked.
void plainQueryAtEachKey(benchmark::State& state, const Case& c)
{
    sqlite3* db = keptPlain(c, Use::Read).db.handle();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAsText(db, QStringLiteral("select TYO from AKZGIO where TYO like '%ｽｰ%'"
                                                               " group by TYO order by count(*) desc, max(rowid) desc"
                                                               " limit 10")));
}

}

void registerCompletion()
{
    registerPair({"cashBookCompletion", "a committed kana to the description list shown, after a registration",
                  "a grouped query of the descriptions containing it"},
                 cashBookCompletion, plainQueryAtEachKey);
    registerPair({"cashBookFirstCompletion", "the first committed kana after a start to the description list shown",
                  "a plain read of the cash book's counted descriptions"},
                 cashBookFirstCompletion, plainCountsRead);
}

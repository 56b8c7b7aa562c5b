#include <sqlite3.h>

#include <QLineEdit>
#include <QPushButton>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CashBookPage.h"
#include "DataGrid.h"
#include "LedgerPage.h"
#include "Plain.h"

namespace {

// The first recalculation of a ledger also makes the index on CNT that every
// later one uses; the figures are those of the recalculations after it.
struct RecalculatedWindow {
    explicit RecalculatedWindow(int rows) : window(rows, Use::Change)
    {
        window.w().ts5->uq4(EntryOperation::Recalculate);
        window.w().ts1->uq1(EntryOperation::Recalculate);
    }

    LedgerWindow window;
};

TmavoF& recalculatedWindow(const Case& c)
{
    return kept<RecalculatedWindow>(c, c.rows).window.w();
}

// The button's question answered "はい", the closing message confirmed.
void cashBookRecalculation(benchmark::State& state, const Case& c)
{
    CashBookPage& page = *recalculatedWindow(c).ts5;
    for (auto _ : state)
        page.uq4(EntryOperation::Recalculate);
}

void ledgerRecalculation(benchmark::State& state, const Case& c)
{
    LedgerPage& page = *recalculatedWindow(c).ts1;
    for (auto _ : state)
        page.uq1(EntryOperation::Recalculate);
}

// The first row of the cash book taken with F3 and its deposit changed, so
// that every row after it takes a new balance; the entry is typed outside
// the timing.
void cashBookModifyFirst(benchmark::State& state, const Case& c)
{
    TmavoF& w = recalculatedWindow(c);
    CashBookPage& page = *w.ts5;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.dg4->cursor().first();
        page.ud5(CashBookPage::View::TakeRow);
        page.d14ngE->setText(QString::number(100000 + 10 * (n++ % 2)));
        page.d15zgE->setText(page.d14ngE->text());
        state.ResumeTiming();
        page.d17rgB->click();
    }
}

// The copy before the recalculation, then the rows read in CNT order and the
// running balance written back by rowid, in one transaction.
void runningBalance(benchmark::State& state, const Case& c, const QString& select, const char* update)
{
    PlainLedger& plain = keptPlain(c, Use::Change);
    sqlite3* db = plain.db.handle();
    for (auto _ : state) {
        plainCopy(plain);
        execPlain(db, "begin");
        sqlite3_stmt* read = preparePlain(db, select);
        sqlite3_stmt* write = preparePlain(db, QString::fromLatin1(update));
        qint64 balance = 0;
        while (sqlite3_step(read) == SQLITE_ROW) {
            balance += sqlite3_column_int64(read, 2) - sqlite3_column_int64(read, 1);
            sqlite3_bind_int64(write, 1, balance);
            sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 0));
            stepPlain(db, write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        execPlain(db, "commit");
    }
}

void plainCashBookBalances(benchmark::State& state, const Case& c)
{
    runningBalance(state, c, QStringLiteral("select rowid, SG, NG from AKZGIO order by CNT"),
                   "update AKZGIO set ZG = ?1 where rowid = ?2");
}

void plainLedgerBalances(benchmark::State& state, const Case& c)
{
    runningBalance(state, c,
                   QStringLiteral("select rowid, HG, UG from AKZDTY where KID = %1 order by CNT").arg(benchAccount),
                   "update AKZDTY set ZG = ?1 where rowid = ?2");
}

}

void registerRecalculations()
{
    const std::string update =
        "the ledger copied in one backup step, then the running balance UPDATEd by rowid in one transaction";
    registerPair({"cashBookRecalculation", "残高再計算 on the cash book (uq4 7), answered はい, then the page reset",
                  update, 3},
                 cashBookRecalculation, plainCashBookBalances);
    registerPair({"cashBookModifyFirst",
                  "登録 clicked on the cash book's first row taken with F3: UPDATE, the balances of every row after "
                  "it carried on, the page reset",
                  "残高再計算 on the cash book (uq4 7) in Mavo", 1.5},
                 cashBookModifyFirst, cashBookRecalculation);
    registerPair({"ledgerRecalculation", "残高再計算 on the account (uq1 7), answered はい, then the account reloaded",
                  update, 3},
                 ledgerRecalculation, plainLedgerBalances);
}

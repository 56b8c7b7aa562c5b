/*
 * Times the register button of the cash book and the ledger, for a new entry and for a changed
 * row. On the page side, registration types the entry with the clock stopped and times only the
 * click. The other side, reloadAndWrite, adds up the two things a registration cannot do without:
 * the page's reload, run in the window, and the write, run on a plain connection. The SQL
 * constants are the plain versions of the four writes.
 */
#include <functional>

#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CashBookPage.h"
#include "LedgerPage.h"
#include "Plain.h"

namespace {

// An amount that differs from the last one, so that every modification
// changes the row.
QString nextAmount(int& n)
{
    // Gives 500, 510, 500 and so on; the caller keeps n across the passes.
    return QString::number(500 + 10 * (n++ % 2));
}

// The click of the page's button, the entry typed beforehand outside the
// timing.
void registration(benchmark::State& state, QPushButton* button, const std::function<void()>& typeEntry)
{
    // The entry is typed again for each pass, since the click before it registered the fields and
    // reset or reloaded the page.
    for (auto _ : state) {
        state.PauseTiming();
        typeEntry();
        state.ResumeTiming();
        button->click();
    }
}

void cashBookNew(benchmark::State& state, const Case& c)
{
    CashBookPage& page = *keptWindow(c, Use::Change).w().ts5;
    registration(state, page.d17rgB, [&page] {
        page.d12dtE->setText(asOfDate());
        page.d13sgE->setText(QStringLiteral("680"));
        // The entry is a withdrawal, so the deposit field is emptied of anything left from before.
        page.d14ngE->clear();
        page.d15zgE->setText(QStringLiteral("12000"));
        page.d16tyE->setText(QStringLiteral("昼食"));
    });
}

// The row in the middle of the cash book taken with F3, its withdrawal
// changed.
void cashBookModify(benchmark::State& state, const Case& c)
{
    LedgerWindow& f = keptWindow(c, Use::Change);
    CashBookPage& page = *f.w().ts5;
    Cursor& qgg = f.dm().qgg;
    int n = 0;
    // The lambda holds references to locals; that works because registration calls it only before
    // it returns.
    registration(state, page.d17rgB, [&] {
        // The row is chosen and taken again in each pass because the registration before it reset
        // the page. The amount is set after TakeRow, which would otherwise fill the field with the
        // stored one.
        qgg.moveTo(qgg.recordCount() / 2);
        page.ud5(CashBookPage::View::TakeRow);
        page.d13sgE->setText(nextAmount(n));
        page.d14ngE->clear();
    });
}

void ledgerNew(benchmark::State& state, const Case& c)
{
    LedgerPage& page = *keptWindow(c, Use::Change).w().ts1;
    registration(state, page.a19rgB, [&page] {
        page.a13dtE->setText(asOfDate());
        page.a14kbE->setText(QStringLiteral("12"));
        page.a15hgE->setText(QStringLiteral("3800"));
        page.a16ugE->clear();
        page.a17zgE->setText(QStringLiteral("120000"));
        page.a18tyoE->setText(QStringLiteral("電気料金"));
    });
}

void ledgerModify(benchmark::State& state, const Case& c)
{
    LedgerWindow& f = keptWindow(c, Use::Change);
    LedgerPage& page = *f.w().ts1;
    Cursor& qkm = f.dm().qkm;
    int n = 0;
    // Same order as in cashBookModify: move, take the row, then overwrite its fields.
    registration(state, page.a19rgB, [&] {
        qkm.moveTo(qkm.recordCount() / 2);
        page.ud1(LedgerPage::View::TakeRow);
        page.a14kbE->setText(QStringLiteral("12"));
        page.a15hgE->setText(nextAmount(n));
        page.a16ugE->clear();
    });
}

// A registration's least work: the page's reload in Mavo, and on a plain
// connection the same write, committed with the same full sync.
struct ReloadAndWrite {
    // Two ledgers of the same size: the window only reloads its own, and the writes go to the one
    // behind the plain connection. The rows added or changed there therefore do not alter what the
    // window loads.
    explicit ReloadAndWrite(int rows) : window(rows, Use::Read), plain(rows, Use::Change) {}

    LedgerWindow window;
    PlainLedger plain;
};

// Each pass makes one reload and one write. The write is prepared, run and finalized inside the
// timing, and with no transaction opened around it SQLite commits it on its own.
void reloadAndWrite(benchmark::State& state, const Case& c, const std::function<void(TmavoF&)>& reload,
                    const char* write)
{
    // The leading :: is needed because the local variable of the same name already hides the
    // function template within its own initializer.
    ReloadAndWrite& kept = ::kept<ReloadAndWrite>(c, c.rows);
    int n = 0;
    for (auto _ : state) {
        reload(kept.window.w());
        sqlite3_stmt* statement = preparePlain(kept.plain.db.handle(), QString::fromUtf8(write));
        // The statements have a single parameter, the amount. Where ?1 stands twice, as in the
        // updates, one binding fills both places. It alternates between 500 and 510.
        sqlite3_bind_int(statement, 1, 500 + 10 * (n++ % 2));
        stepPlain(kept.plain.db.handle(), statement);
        sqlite3_finalize(statement);
    }
}

void resetCashBook(TmavoF& w)
{
    w.ts5->ud5(CashBookPage::View::Reset);
}

void loadAccount(TmavoF& w)
{
    w.ts1->ud1(LedgerPage::View::TakeAccount);
}

// The rows after a modified one take the change of its balance; the row
// modified is the hundredth from the end, as the middle of the rows a page
// holds after its reload.
constexpr const char* cashBookInsert = "insert into AKZGIO select max(CNT) + 1, '2030/01/01', ?1, NULL, 12000, '昼食'"
                                       " from AKZGIO";
// m holds the CNT and old withdrawal of the row that follows the newest hundred. That row gets the
// new withdrawal, and it and the rows after it get their balance moved by old minus new: from 500
// to 510, a balance of 12000 becomes 11990. ifnull counts a row without a withdrawal as 0, as a
// NULL there would turn the balances into NULL. With a hundred rows or fewer m is empty and
// nothing is updated.
constexpr const char* cashBookUpdate =
    "with m(c, s) as (select CNT, ifnull(SG, 0) from AKZGIO order by CNT desc limit 1 offset 100) "
    "update AKZGIO set SG = case when CNT = (select c from m) then ?1 else SG end, ZG = ZG + (select s from m) - ?1"
    " where CNT >= (select c from m)";
// CNT runs on across the accounts, so max is taken over the whole table. Values go in by column
// position.
constexpr const char* ledgerInsert = "insert into AKZDTY select max(CNT) + 1, 1, '2030/01/01', 12, ?1, NULL, 120000,"
                                     " '電気料金' from AKZDTY";
// As cashBookUpdate, but limited to one account. The KID test is needed twice: in m to count back
// within the account, and in the WHERE to leave alone other accounts' rows with a higher CNT. An
// old amount of 3800 replaced by 500 raises the balances by 3300.
constexpr const char* ledgerUpdate =
    "with m(c, s) as (select CNT, ifnull(HG, 0) from AKZDTY where KID = 1 order by CNT desc limit 1 offset 100) "
    "update AKZDTY set HG = case when CNT = (select c from m) then ?1 else HG end, ZG = ZG + (select s from m) - ?1"
    " where KID = 1 and CNT >= (select c from m)";

}

void registerRegistrations()
{
    const std::string write = ", and the same row written on a plain connection, committed with full sync";
    const std::string cashBookLoad = "one cash book reset in Mavo (ud5 1)" + write;
    const std::string ledgerLoad = "one load of the account's ledger in Mavo (ud1 1)" + write;
    // Added for the two modify pairs only, whose plain write is an UPDATE over many rows and not a
    // single INSERT.
    const std::string carried = " (with the balances of the rows after it)";
    // Each pair joins a page benchmark with a small lambda that gives reloadAndWrite the matching
    // reload and SQL; the cash book pairs reset the page, the ledger pairs load the account.
    registerPair({"cashBookRegisterNew", "登録 clicked in new mode: next CNT, INSERT, the page reset", cashBookLoad, 1.5},
                 cashBookNew, [](benchmark::State& state, const Case& c) {
                     reloadAndWrite(state, c, resetCashBook, cashBookInsert);
                 });
    registerPair({"cashBookRegisterModify",
                  "登録 clicked on a row taken with F3: UPDATE by CNT, the balances of the rows after it, the page reset",
                  cashBookLoad + carried, 1.5},
                 cashBookModify, [](benchmark::State& state, const Case& c) {
                     reloadAndWrite(state, c, resetCashBook, cashBookUpdate);
                 });
    registerPair({"ledgerRegisterNew", "登録 clicked in new mode: next CNT, INSERT, the account reloaded", ledgerLoad,
                  1.5},
                 ledgerNew, [](benchmark::State& state, const Case& c) {
                     reloadAndWrite(state, c, loadAccount, ledgerInsert);
                 });
    registerPair({"ledgerRegisterModify",
                  "登録 clicked on a row taken with F3: its account checked, UPDATE by CNT, the balances of the "
                  "account's rows after it, the account reloaded",
                  ledgerLoad + carried, 1.5},
                 ledgerModify, [](benchmark::State& state, const Case& c) {
                     reloadAndWrite(state, c, loadAccount, ledgerUpdate);
                 });
}

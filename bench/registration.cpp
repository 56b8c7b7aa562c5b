#include <functional>

#include <QLineEdit>
#include <QPushButton>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CashBookPage.h"
#include "LedgerPage.h"
#include "PageLoads.h"

namespace {

// An amount that differs from the last one, so that every modification
// changes the row.
QString nextAmount(int& n)
{
    return QString::number(500 + 10 * (n++ % 2));
}

// The click of the page's button, the entry typed beforehand outside the
// timing.
void registration(benchmark::State& state, QPushButton* button, const std::function<void()>& typeEntry)
{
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
    registration(state, page.d17rgB, [&] {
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
    registration(state, page.a19rgB, [&] {
        qkm.moveTo(qkm.recordCount() / 2);
        page.ud1(LedgerPage::View::TakeRow);
        page.a14kbE->setText(QStringLiteral("12"));
        page.a15hgE->setText(nextAmount(n));
        page.a16ugE->clear();
    });
}

}

void registerRegistrations()
{
    const std::string cashBookLoad = "one cash book reset in Mavo (ud5 1)";
    const std::string ledgerLoad = "one load of the account's ledger in Mavo (ud1 1)";
    registerPair({"cashBookRegisterNew", "登録 clicked in new mode: next CNT, INSERT, the page reset", cashBookLoad, 1.5},
                 cashBookNew, cashBookReset);
    registerPair({"cashBookRegisterModify", "登録 clicked on a row taken with F3: UPDATE by CNT, the page reset",
                  cashBookLoad, 1.5},
                 cashBookModify, cashBookReset);
    registerPair({"ledgerRegisterNew", "登録 clicked in new mode: next CNT, INSERT, the account reloaded", ledgerLoad,
                  1.5},
                 ledgerNew, ledgerAccountLoad);
    registerPair({"ledgerRegisterModify",
                  "登録 clicked on a row taken with F3: its account checked, UPDATE by CNT, the account reloaded",
                  ledgerLoad, 1.5},
                 ledgerModify, ledgerAccountLoad);
}

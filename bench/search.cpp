/*
 * Times a search for one fixed word on two pages, beside a LIKE query for the same word on the
 * tables. Each page body passes its field, its word and a callback that resets the page to search,
 * which leaves only the key press timed; each plain body builds its SQL once, before the loop.
 * registerSearches pairs the two sides under one name.
 */
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CashBookPage.h"
#include "LedgerPage.h"
#include "Plain.h"

namespace {

const QString cashWord = QStringLiteral("ｺﾝﾋﾞﾆ");
const QString ledgerWord = QStringLiteral("振込");

// The word typed into the description field and F1 pressed there, as the
// page's key handler receives it. Each search starts from the page's rows as
// a reset leaves them, not from the matches of the last one.
void search(benchmark::State& state, QLineEdit* description, const QString& word, const std::function<void()>& reset)
{
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        description->setText(word);
        state.ResumeTiming();
        // sendEvent runs the handlers before it returns, so the whole search falls into the timed
        // stretch. The event is made anew each time because handling can change its accepted flag.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(description, &f1);
    }
}

void cashBookSearch(benchmark::State& state, const Case& c)
{
    CashBookPage& page = *keptWindow(c, Use::Read).w().ts5;
    search(state, page.d16tyE, cashWord, [&page] { page.ud5(CashBookPage::View::Reset); });
}

void ledgerSearch(benchmark::State& state, const Case& c)
{
    LedgerPage& page = *keptWindow(c, Use::Read).w().ts1;
    search(state, page.a18tyoE, ledgerWord, [&page] { page.ud1(LedgerPage::View::TakeAccount); });
}

void plainSearch(benchmark::State& state, const Case& c, const QString& sql)
{
    sqlite3* db = keptPlain(c, Use::Read).db.handle();
    for (auto _ : state)
        benchmark::DoNotOptimize(readAsText(db, sql));
}

void plainCashBookSearch(benchmark::State& state, const Case& c)
{
    // arg replaces only a % followed by a digit, so the outer signs in '%%2%' stay as LIKE
    // wildcards: the pattern becomes '%ｺﾝﾋﾞﾆ%'.
    plainSearch(state, c,
                QStringLiteral("select %1 from AKZGIO where TYO like '%%2%' order by CNT").arg(cashBookColumns, cashWord));
}

void plainLedgerSearch(benchmark::State& state, const Case& c)
{
    // Chained arg calls fill the lowest marker left, so the order must stay columns, account,
    // word.
    plainSearch(state, c,
                QStringLiteral("select %1 from AKZDTY where KID = %2 and TYO like '%%3%' order by CNT")
                    .arg(ledgerColumns)
                    .arg(benchAccount)
                    .arg(ledgerWord));
}

}

void registerSearches()
{
    const std::string select = "a LIKE select of the same rows, read as text";
    registerPair({"cashBookSearch", "F1 in the description field with \"ｺﾝﾋﾞﾆ\": the matching rows into qgg", select},
                 cashBookSearch, plainCashBookSearch);
    registerPair({"ledgerSearch", "F1 in the description field with \"振込\": the account's matching rows into qkm",
                  select},
                 ledgerSearch, plainLedgerSearch);
}

#pragma once

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabBar>

#include "DataGrid.h"
#include "Keyboard.h"
#include "LedgerPage.h"
#include "MainWindowFixture.h"
#include "PageControl.h"

// The account ledger page driven from the keyboard, on a ledger of three
// accounts whose rows interleave in CNT.
namespace LedgerKeys {

using namespace Keyboard;

inline const QString accounts = QStringLiteral("(1, 1, '普通', '銀行A', '001', '1111', NULL),"
                                               "(3, 2, '定期', '銀行C', '003', '3333', NULL),"
                                               "(2, 1, '普通', '銀行B', '002', '2222', NULL)");
inline const QString interleaved = QStringLiteral("(1, 1, '2023/01/01', 1, NULL, 1000, 1000, '繰越'),"
                                                  "(4, 2, '2023/01/06', 12, 1000, NULL, 4000, '家賃'),"
                                                  "(2, 2, '2023/01/01', 1, NULL, 5000, 5000, '繰越'),"
                                                  "(3, 1, '2023/01/05', 12, 300, NULL, 700, 'ｶﾞｽ'),"
                                                  "(5, 1, '2023/01/09', 5, NULL, 50, 750, '利息')");

// Creates the account list and the ledger with these rows before start-up.
inline void prepare(MainWindowFixture& f, const QString& ledgerRows = interleaved,
                    const QString& accountRows = accounts)
{
    f.exec(QStringLiteral("create table AKZLST ( KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40),"
                          " TNO nchar(10), KZNO nchar(20), BKO nchar(60))"));
    f.exec(QStringLiteral("insert into AKZLST values ") + accountRows);
    f.exec(QStringLiteral("create table AKZDTY ( CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer,"
                          " UG Integer, ZG Integer, TYO nchar(60))"));
    if (!ledgerRows.isEmpty())
        f.exec(QStringLiteral("insert into AKZDTY values ") + ledgerRows);
}

// Every ledger row in CNT order, quoted by SQLite.
inline QStringList rows(MainWindowFixture& f)
{
    return f.column(QStringLiteral("select quote(CNT)||' '||quote(KID)||' '||quote(DT)||' '||quote(KB)||' '"
                                   "||quote(HG)||' '||quote(UG)||' '||quote(ZG)||' '||quote(TYO)"
                                   " from AKZDTY order by CNT, rowid"));
}

// From the cash book's date field to the ledger's account id field, by the
// keys: Esc to the tabs, Right to the ledger's tab, Tab into the page.
inline bool toLedger(MainWindowFixture& f)
{
    press(Qt::Key_Escape);
    if (focused() != f.window->pc->tabBar())
        return false;
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    return focused() == f.window->ts1->a01idE;
}

// The window started on a prepared ledger, with the focus in the ledger's
// account id field; null when it did not get there.
inline LedgerPage* startOnLedger(MainWindowFixture& f, const QString& ledgerRows = interleaved)
{
    prepare(f, ledgerRows);
    if (!f.start() || !toLedger(f))
        return nullptr;
    return f.window->ts1;
}

// Mode, count and the six entry fields, as the user reads them.
inline QStringList entry(const LedgerPage& page)
{
    return {page.a11modL->text(), page.a12cntL->text(), page.a13dtE->text(), page.a14kbE->text(),
            page.a15hgE->text(),  page.a16ugE->text(),  page.a17zgE->text(), page.a18tyoE->text()};
}

// The account header: id, name and number.
inline QStringList header(const LedgerPage& page)
{
    return {page.a01idE->text(), page.a02nmL->text(), page.a03knL->text()};
}

// The CNT of every row the grid shows, top to bottom.
inline QStringList gridCounts(const DataGrid& grid)
{
    const QAbstractItemModel* model = grid.model();
    QStringList counts;
    for (int row = 0; row < model->rowCount(); ++row)
        counts << model->index(row, 6).data().toString();
    return counts;
}

// From the account id field into the grid by the keys the hints offer:
// Enter down to the empty description field, then F1. The category is given
// so that its Enter can move on.
inline bool intoGrid(LedgerPage& page)
{
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    type(QStringLiteral("12"));
    for (int n = 0; n < 3; ++n)
        press(Qt::Key_Return);
    if (focused() != page.a18tyoE || !page.a18tyoE->text().isEmpty())
        return false;
    press(Qt::Key_F1);
    return focused() == page.dg1;
}

}

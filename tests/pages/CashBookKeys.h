#pragma once

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include "CashBookPage.h"
#include "DataGrid.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"

// Drives the cash book page the way a user does: every step is a key event
// sent to whichever widget has the focus at that moment.
namespace CashBookKeys {

using namespace Keyboard;

inline const QString dateHint = QStringLiteral("↑↓で日付が変わります");
inline const QString searchHint = QStringLiteral("F1ｷｰで表中の摘要欄を検索します");
// Three rows out of CNT order, with gaps in CNT.
inline const QString threeRows = QStringLiteral("(30, '2023/02/10', 500, NULL, 999, 'ﾀｸｼｰ'),"
                                                "(10, '2023/02/01', NULL, 3000, 3000, '繰越'),"
                                                "(20, '2023/02/05', 100, 20, 2920, NULL)");
inline const QString gridHint = QStringLiteral("F1ｷｰ:摘要欄ｺﾋﾟｰ F3ｷｰ:行修正 F5ｷｰ:新規入力");

// Creates AKZGIO with these rows before start-up, so the window loads them
// instead of seeding a table of its own.
inline void prepare(MainWindowFixture& f, const QString& values)
{
    f.exec(QStringLiteral("create table AKZGIO ( CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer,"
                          " TYO nchar(60))"));
    f.exec(QStringLiteral("insert into AKZGIO (CNT, DT, SG, NG, ZG, TYO) values ") + values);
}

// Every stored row in CNT order, quoted by SQLite so that NULL, numbers and
// texts stay apart.
inline QStringList rows(MainWindowFixture& f)
{
    return f.column(QStringLiteral("select quote(CNT)||' '||quote(DT)||' '||quote(SG)||' '||quote(NG)||' '"
                                   "||quote(ZG)||' '||quote(TYO) from AKZGIO order by CNT, rowid"));
}

// Mode, count and the five entry fields, as the user reads them.
inline QStringList entry(const CashBookPage& page)
{
    return {page.d10modL->text(), page.d11cntL->text(), page.d12dtE->text(), page.d13sgE->text(),
            page.d14ngE->text(),  page.d15zgE->text(),  page.d16tyE->text()};
}

// The CNT of every row the grid shows, top to bottom.
inline QStringList gridCounts(const DataGrid& grid)
{
    const QAbstractItemModel* model = grid.model();
    QStringList counts;
    for (int row = 0; row < model->rowCount(); ++row)
        counts << model->index(row, 5).data().toString();
    return counts;
}

// From the freshly started page into the grid by the keys its hints offer:
// Enter down to the empty description field, then F1.
inline bool intoGrid(CashBookPage& page)
{
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Return);
    if (focused() != page.d16tyE || !page.d16tyE->text().isEmpty())
        return false;
    press(Qt::Key_F1);
    return focused() == page.dg4;
}

}

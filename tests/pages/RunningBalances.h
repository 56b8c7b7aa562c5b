#pragma once

#include <QStringList>

#include "MainWindowFixture.h"

// The stored balances of a book against a running sum the test computes:
// each row's balance is the one before it less its payment plus its receipt,
// in CNT order, from 0. Gives "CNT n: ZG stored, computed" for each row that
// differs, none when all hold.
inline QStringList wrongBalances(MainWindowFixture& f, const QString& table, const QString& paid,
                                 const QString& received, const QString& condition = QStringLiteral("1"))
{
    const QStringList rows = f.column(QStringLiteral("select CNT||' '||ifnull(%1,0)||' '||ifnull(%2,0)||' '||"
                                                     "ifnull(ZG,'NULL') from %3 where %4 order by CNT, rowid")
                                          .arg(paid, received, table, condition));
    QStringList wrong;
    qint64 balance = 0;
    for (const QString& row : rows) {
        const QStringList v = row.split(u' ');
        balance += v[2].toLongLong() - v[1].toLongLong();
        if (v[3] != QString::number(balance))
            wrong << QStringLiteral("CNT %1: ZG %2, computed %3").arg(v[0], v[3]).arg(balance);
    }
    return wrong;
}

#include "Balances.h"

#include <vector>

#include "Cursor.h"
#include "Numbers.h"
#include "Progress.h"
#include "Schema.h"
#include "Sqlite.h"

namespace {

struct RowBalance {
    qint64 rowid;
    Value count;
    int balance;
};

QString selectAmounts(const BalanceRows& rows)
{
    QString sql = QStringLiteral("select rowid, CNT, %1, %2 from %3")
                      .arg(rows.paidOutField, rows.receivedField, rows.table);
    if (!rows.condition.isEmpty())
        sql += QStringLiteral(" where ") + rows.condition;
    // Rows that share a CNT keep the order the CNT index gives them, which is
    // the order the page's grid shows.
    return sql + QStringLiteral(" order by CNT");
}

std::vector<RowBalance> computeBalances(Connection& db, const BalanceRows& rows)
{
    Statement amounts(db.handle(), selectAmounts(rows));
    std::vector<RowBalance> balances;
    int balance = 0;
    while (amounts.step()) {
        const Value count = amounts.column(1);
        try {
            balance = Numbers::checked(qint64(balance) - Field(amounts.column(2)).asInteger()
                                       + Field(amounts.column(3)).asInteger());
        } catch (const MavoError& e) {
            throw MavoError(QStringLiteral("CNT %1 の残高を計算できません(%2)").arg(count.text, e.message()));
        }
        balances.push_back({amounts.integer(0), count, balance});
    }
    return balances;
}

// Each row is written by its rowid, so that rows sharing a CNT, or having
// none, still get a balance of their own.
void writeBalances(Connection& db, const QString& table, const std::vector<RowBalance>& balances,
                   Progress& progress)
{
    Statement update(db.handle(), QStringLiteral("update %1 set ZG = ?1 where rowid = ?2").arg(table));
    const int total = int(balances.size());
    int done = 0;
    for (const RowBalance& row : balances) {
        update.bind(1, qint64(row.balance));
        update.bind(2, row.rowid);
        try {
            update.step();
        } catch (const MavoError& e) {
            throw MavoError(QStringLiteral("CNT %1 の残高を書き込めません(%2)").arg(row.count.text, e.message()));
        }
        if (db.changes() != 1)
            throw MavoError(QStringLiteral("CNT %1 の行が見つからず、残高を書き込めません").arg(row.count.text));
        update.reset();
        if (!progress.advance(++done, total))
            throw WorkStopped(QStringLiteral("残高の再計算を中止しました。残高は一つも変更していません"));
    }
}

}

int Balances::recalculate(Connection& db, const BalanceRows& rows, Progress& progress)
{
    Transaction transaction(db);
    // Without the index each row's lookup in CNT order would read the whole
    // table, which made large tables take minutes.
    createCountIndex(db, rows.table);
    const std::vector<RowBalance> balances = computeBalances(db, rows);
    writeBalances(db, rows.table, balances, progress);
    transaction.commit();
    return int(balances.size());
}

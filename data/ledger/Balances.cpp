/*
 * Computes running balances in CNT order and writes them to the column ZG. Both ways in take the
 * same path: select the amounts, compute every balance in memory, then write, so an amount that
 * cannot be used stops the work before any balance is written. recalculate puts rewrite in a
 * transaction of its own; rewrite and carryForward begin none here, so a caller that needs all or
 * nothing must hold one around them.
 */
#include "Balances.h"

#include <vector>

#include <QStringList>

#include "BoundStatement.h"
#include "Cursor.h"
#include "Numbers.h"
#include "Progress.h"
#include "CountIndex.h"
#include "Sqlite.h"

namespace {

// The rowid finds the row again for writing; count serves only to name the row in error messages.
struct RowBalance {
    qint64 rowid;
    Value count;
    int balance;
};

// Rows that share a CNT keep the order the CNT index gives them, which is the
// order the page's grid shows.
BuiltStatement selectAmounts(const BalanceRows& rows, const SqlTail& where)
{
    return {QStringLiteral("select rowid, CNT, %1, %2 from %3").arg(rows.paidOutField, rows.receivedField, rows.table)
                + where.text + QStringLiteral(" order by CNT"),
            where.values};
}

std::vector<RowBalance> computeBalances(Statement& amounts, int balance)
{
    std::vector<RowBalance> balances;
    while (amounts.step()) {
        const Value count = amounts.column(1);
        try {
            // A balance of 1000 with 300 paid out and 50 received becomes 750, which is stored for
            // this row and carried into the next. The sum starts in 64 bits, so that a result
            // beyond int reaches the check instead of overflowing first.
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
        // An update that matches no row is no error to SQLite, so only the change count tells that
        // the row is gone.
        if (db.changes() != 1)
            throw MavoError(QStringLiteral("CNT %1 の行が見つからず、残高を書き込めません").arg(row.count.text));
        // The one prepared statement serves all rows and has to be reset before it is bound again.
        update.reset();
        // Rows may already be written when the user stops; the message holds only because the
        // exception passes the commit by.
        if (!progress.advance(++done, total))
            throw WorkStopped(QStringLiteral("残高の再計算を中止しました。残高は一つも変更していません"));
    }
}

}

// The marks are bound by position, so each condition and its values are added in the same order.
// Account 3 with the condition "CNT > ?" and the value 10 gives " where KID = ? and CNT > ?" with
// 3 and 10. With neither, the text stays empty and the whole table is taken.
SqlTail BalanceRows::where(const QString& condition, const std::vector<Value>& values) const
{
    QStringList conditions;
    SqlTail tail;
    if (account) {
        conditions << QStringLiteral("KID = ?");
        tail.values.push_back(*account);
    }
    if (!condition.isEmpty()) {
        conditions << condition;
        tail.values.insert(tail.values.end(), values.begin(), values.end());
    }
    if (!conditions.isEmpty())
        tail.text = QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    return tail;
}

int Balances::recalculate(Connection& db, const BalanceRows& rows, Progress& progress)
{
    Transaction transaction(db);
    const int written = rewrite(db, rows, progress);
    // Not reached when rewrite throws, whether from a bad amount, a failed write or a stop.
    transaction.commit();
    return written;
}

int Balances::rewrite(Connection& db, const BalanceRows& rows, Progress& progress)
{
    // Without the index each row's lookup in CNT order would read the whole
    // table, which made large tables take minutes.
    createCountIndex(db, rows.table);
    BoundStatement amounts(db, selectAmounts(rows, rows.where()));
    // The first row by CNT starts from 0, whatever balance is stored.
    const std::vector<RowBalance> balances = computeBalances(amounts, 0);
    writeBalances(db, rows.table, balances, progress);
    return int(balances.size());
}

// Takes the balance stored at count as it stands and rewrites only the rows with a greater CNT.
// With 500 stored at CNT 10 and 200 received in the next row, that row gets 700. The result is the
// number of rows written, 0 when none follows.
int Balances::carryForward(Connection& db, const BalanceRows& rows, const QString& count)
{
    Statement start(db.handle(), QStringLiteral("select ZG from %1 where CNT = ?1 limit 1").arg(rows.table));
    start.bind(1, count);
    if (!start.step())
        throw MavoError(QStringLiteral("CNT %1 の行が見つかりません").arg(count));
    // A balance left empty counts as 0, as the preview counts it.
    const Value zg = start.column(0);
    int balance = 0;
    try {
        balance = zg.isNull() || zg.text.isEmpty() ? 0 : Field(zg).asInteger();
    } catch (const MavoError& e) {
        throw MavoError(QStringLiteral("CNT %1 の残高を計算できません(%2)").arg(count, e.message()));
    }
    BoundStatement amounts(db, selectAmounts(rows, rows.where(QStringLiteral("CNT > ?"), {textValue(count)})));
    const std::vector<RowBalance> balances = computeBalances(amounts, balance);
    SilentProgress unwatched;
    writeBalances(db, rows.table, balances, unwatched);
    return int(balances.size());
}

/*
 * Compares a book's CNT order with its date order and, on request, deals the same CNT values out
 * again by date. Rows are read in CNT order, a copy is sorted by DT, and the row now at a place
 * takes the CNT that place held. rowsToMove and sort share this step, so the number told
 * beforehand is the number moved if the rows stay unchanged. outOfOrder looks only at one row and
 * its neighbours.
 */
#include "DateOrder.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "BoundStatement.h"
#include "Sqlite.h"

namespace {

struct PlacedRow {
    qint64 rowid;
    Value count;
    Value date;
};

// The columns of the rows that also meet condition, whose "?" take values,
// with a tail after the where clause.
BuiltStatement scoped(const BalanceRows& rows, const QString& condition, const std::vector<Value>& values,
                      const QString& tail, const QString& columns = QStringLiteral("rowid, CNT, DT"))
{
    const SqlTail where = rows.where(condition, values);
    return {QStringLiteral("select %1 from %2").arg(columns, rows.table) + where.text + tail, where.values};
}

// Dates are compared as the engine compares them, as stored text, which is
// date order for yyyy/MM/dd.
bool before(const Value& a, const Value& b)
{
    return Value::compare(a, b) < 0;
}

std::vector<PlacedRow> rowsInCountOrder(Connection& db, const BalanceRows& rows)
{
    // rowid settles the order of rows with an equal CNT, so each reading gives the same places.
    BoundStatement select(db, scoped(rows, {}, {}, QStringLiteral(" order by CNT, rowid")));
    std::vector<PlacedRow> placed;
    while (select.step())
        placed.push_back({select.integer(0), select.column(1), select.column(2)});
    return placed;
}

// The rows in date order, each paired with the CNT its new place takes.
std::vector<std::pair<qint64, Value>> newCounts(const std::vector<PlacedRow>& placed)
{
    std::vector<PlacedRow> byDate = placed;
    // Rows with CNT 1, 2, 3 dated the 5th, 7th and 6th: the third takes CNT 2, the second takes 3,
    // and the first is not listed. The sort has to be stable, or rows of one date would change
    // places for nothing.
    std::stable_sort(byDate.begin(), byDate.end(),
                     [](const PlacedRow& a, const PlacedRow& b) { return before(a.date, b.date); });
    std::vector<std::pair<qint64, Value>> moves;
    for (size_t i = 0; i < byDate.size(); ++i) {
        if (byDate[i].rowid != placed[i].rowid)
            moves.emplace_back(byDate[i].rowid, placed[i].count);
    }
    return moves;
}

// The date of the nearest row on one side, or none at the book's end. Rows sharing the same CNT
// are not neighbours.
std::optional<Value> neighbourDate(Connection& db, const BalanceRows& rows, const QString& count, bool previous)
{
    BoundStatement select(db, scoped(rows, previous ? QStringLiteral("CNT < ?") : QStringLiteral("CNT > ?"),
                                     {textValue(count)},
                                     previous ? QStringLiteral(" order by CNT desc limit 1")
                                              : QStringLiteral(" order by CNT limit 1")));
    if (!select.step())
        return std::nullopt;
    return select.column(2);
}

}

namespace DateOrder {

bool outOfOrder(Connection& db, const BalanceRows& rows, const QString& count)
{
    BoundStatement own(db, scoped(rows, QStringLiteral("CNT = ?"), {textValue(count)}, QStringLiteral(" limit 1")));
    if (!own.step())
        return false;
    const Value date = own.column(2);
    const std::optional<Value> previous = neighbourDate(db, rows, count, true);
    const std::optional<Value> next = neighbourDate(db, rows, count, false);
    return (previous && before(date, *previous)) || (next && before(*next, date));
}

int rowsToMove(Connection& db, const BalanceRows& rows)
{
    return int(newCounts(rowsInCountOrder(db, rows)).size());
}

int undatedRows(Connection& db, const BalanceRows& rows)
{
    // The brackets keep the "or" whole when the account's condition is joined to it.
    BoundStatement count(db, scoped(rows, QStringLiteral("(DT is null or DT = '')"), {}, {}, QStringLiteral("count(*)")));
    count.step();
    return int(count.integer(0));
}

int sort(Connection& db, const BalanceRows& rows, Progress& progress)
{
    Transaction transaction(db);
    const auto moves = newCounts(rowsInCountOrder(db, rows));
    // Rows are found by rowid because two of them may hold the same CNT until the loop ends. For
    // the same reason a unique index on CNT would make this fail.
    Statement update(db.handle(), QStringLiteral("update %1 set CNT = ?1 where rowid = ?2").arg(rows.table));
    for (const auto& [rowid, count] : moves) {
        update.bind(1, count);
        update.bind(2, rowid);
        update.step();
        update.reset();
    }
    // Balances follow CNT order, so this comes after the last update, and before the commit so
    // that both take effect together.
    Balances::rewrite(db, rows, progress);
    transaction.commit();
    return int(moves.size());
}

}

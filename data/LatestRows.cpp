#include "LatestRows.h"

namespace {

int rank(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Integer:
    case Value::Kind::Real: return 1;
    case Value::Kind::Text: return 2;
    }
    return 0;
}

template<typename T>
int ordered(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}

int LatestRows::compare(const Value& a, const Value& b)
{
    if (rank(a) != rank(b))
        return ordered(rank(a), rank(b));
    switch (a.kind) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Text: return ordered(a.text.toUtf8(), b.text.toUtf8());
    default: break;
    }
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
        return ordered(a.integer, b.integer);
    const auto number = [](const Value& v) { return v.kind == Value::Kind::Integer ? double(v.integer) : v.real; };
    return ordered(number(a), number(b));
}

// The query walks the CNT index, where rows that share a CNT follow each
// other by rowid. Reading in rowid order and letting a later row win a tie
// therefore ends on the same row, rows without a CNT included.
QHash<QString, LatestRow> LatestRows::read(Connection& db, const QString& asOf)
{
    QHash<QString, LatestRow> latest;
    Statement rows(db.handle(), QStringLiteral(" select KID, CNT, DT, ZG, TYO from AKZDTY"
                                               " where DT <= ?1 and KID is not null order by rowid "));
    rows.bind(1, asOf);
    while (rows.step()) {
        const QString kid = rows.column(0).text;
        const Value count = rows.column(1);
        const auto found = latest.constFind(kid);
        if (found != latest.constEnd() && compare(count, found->cnt) < 0)
            continue;
        latest.insert(kid, {count, rows.column(2), rows.column(3), rows.column(4)});
    }
    return latest;
}

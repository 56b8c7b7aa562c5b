#include "LatestRows.h"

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
        if (found != latest.constEnd() && Value::compare(count, found->cnt) < 0)
            continue;
        latest.insert(kid, {count, rows.column(2), rows.column(3), rows.column(4)});
    }
    return latest;
}

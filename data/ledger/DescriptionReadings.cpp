/*
 * Upserts one reading per description into TYOYOMI, creating the table on demand so readers can
 * join to it even before a reading is kept.
 */
#include "DescriptionReadings.h"

#include "Sqlite.h"

void DescriptionReadings::ensure(Connection& db)
{
    db.exec(QStringLiteral("create table if not exists TYOYOMI (TYO text primary key, YOMI text not null)"));
}

void DescriptionReadings::keep(Connection& db, const QString& text, const QString& reading)
{
    Transaction transaction(db);
    // Inside the transaction, so a failed insert leaves no newly made table behind.
    ensure(db);
    // TYO is the primary key: a plain insert would fail on a text already kept.
    Statement keep(db.handle(), QStringLiteral("insert into TYOYOMI (TYO, YOMI) values (?1, ?2)"
                                               " on conflict (TYO) do update set YOMI = excluded.YOMI"));
    keep.bind(1, text);
    keep.bind(2, reading);
    keep.step();
    transaction.commit();
}

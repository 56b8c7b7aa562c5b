/*
 * Keeps in TYOUSE, for each table, group and description (TYO), the number of rows using it and
 * the highest rowid among them. ensure counts a table's rows once and then leaves three triggers
 * to keep the counts up with each insert, delete and change. The triggers also serve as the mark
 * that the counts are current: if one is missing, ensure starts over. Texts writes the SQL, and
 * forget removes a table's triggers and counts.
 */
#include "DescriptionCounts.h"

#include <QStringList>

#include "Sqlite.h"

namespace {

// Texts picks the kinds by place, and triggersOn has one parameter for each, so a change to this
// list needs both changed.
const QStringList triggerKinds{QStringLiteral("ADD"), QStringLiteral("DROP"), QStringLiteral("MOVE")};

QString triggerName(const QString& table, const QString& kind)
{
    return QStringLiteral("%1_TYOUSE_%2").arg(table, kind);
}

int triggersOn(Connection& db, const QString& table)
{
    Statement count(db.handle(), QStringLiteral("select count(*) from sqlite_master where type = 'trigger'"
                                                " and name in (?1, ?2, ?3)"));
    for (int k = 0; k < triggerKinds.size(); ++k)
        count.bind(k + 1, triggerName(table, triggerKinds[k]));
    count.step();
    return int(count.integer(0));
}

// The table and column names below are the program's own; the triggers'
// values come from the rows.
class Texts {
public:
    explicit Texts(const DescriptionCounts::Counted& counted) : c_(counted) {}

    // The group of a row ("new" or "old"), as the table TYOUSE keeps it.
    QString groupOf(const QString& row) const
    {
        // GRP is part of the primary key and not null, so a missing group becomes the empty text.
        // The cast makes the number 5 and the text '5' one group.
        return c_.group.isEmpty() ? QStringLiteral("''")
                                  : QStringLiteral("coalesce(cast(%1.%2 as text), '')").arg(row, c_.group);
    }

    QString countAll() const
    {
        // "group by 2, 3" means the group and TYO. The test TYO <> '' also leaves out NULL, for
        // which it is not true.
        return QStringLiteral("insert into TYOUSE (TBL, GRP, TYO, N, LATEST) select '%1', %2, TYO, count(*),"
                              " max(rowid) from %1 as counted where TYO <> '' group by 2, 3")
            .arg(c_.table, groupOf(QStringLiteral("counted")));
    }

    QString addTrigger() const
    {
        return QStringLiteral("create trigger %1 after insert on %2 when new.TYO <> '' begin %3; end")
            .arg(triggerName(c_.table, triggerKinds[0]), c_.table, add());
    }

    QString dropTrigger() const
    {
        return QStringLiteral("create trigger %1 after delete on %2 when old.TYO <> '' begin %3; end")
            .arg(triggerName(c_.table, triggerKinds[1]), c_.table, drop());
    }

    // A row that moves to another description or group, as the grid and a
    // modification may do; a new balance or row number changes no count.
    QString moveTrigger() const
    {
        const QString columns = c_.group.isEmpty() ? QStringLiteral("TYO") : QStringLiteral("TYO, ") + c_.group;
        return QStringLiteral("create trigger %1 after update of %2 on %3"
                              " when old.TYO is not new.TYO or %4 is not %5 begin %6; %7; end")
            .arg(triggerName(c_.table, triggerKinds[2]), columns, c_.table, groupOf(QStringLiteral("old")),
                 groupOf(QStringLiteral("new")), drop(), add());
    }

private:
    QString add() const
    {
        // With N 2 and LATEST 40, a new row 41 gives 3 and 41, while an older row 12 changed to
        // this description gives 3 and leaves 40. The where clause matters to the move trigger,
        // whose new TYO may be empty.
        return QStringLiteral("insert into TYOUSE (TBL, GRP, TYO, N, LATEST) select '%1', %2, new.TYO, 1,"
                              " new.rowid where new.TYO <> '' on conflict (TBL, GRP, TYO) do update"
                              " set N = N + 1, LATEST = max(LATEST, excluded.LATEST)")
            .arg(c_.table, groupOf(QStringLiteral("new")));
    }

    // The use before the one that goes is found by reading back from it,
    // which stops at the first row of the description; the last use goes
    // without reading.
    QString drop() const
    {
        const QString where = QStringLiteral("TBL = '%1' and GRP = %2 and TYO = old.TYO")
                                  .arg(c_.table, groupOf(QStringLiteral("old")));
        // The expressions see N as it was before the update, so N = 1 means the last use is going.
        // With uses at rowids 3, 8 and 12, removing 12 sets LATEST to 8, and removing 3 leaves it
        // at 12. An old TYO that is empty or NULL matches no counted row, so nothing changes.
        return QStringLiteral("update TYOUSE set N = N - 1, LATEST = case when N = 1 then 0"
                              " when LATEST = old.rowid then coalesce((select rowid from %1 as earlier"
                              " where rowid < old.rowid and TYO = old.TYO and %2 = %3 order by rowid desc"
                              " limit 1), 0) else LATEST end where %4; delete from TYOUSE where %4 and N <= 0")
            .arg(c_.table, groupOf(QStringLiteral("earlier")), groupOf(QStringLiteral("old")), where);
    }

    // Only a reference is kept, so the Counted has to outlive this object.
    const DescriptionCounts::Counted& c_;
};

void dropTriggers(Connection& db, const QString& table)
{
    for (const QString& kind : triggerKinds)
        db.exec(QStringLiteral("drop trigger if exists ") + triggerName(table, kind));
}

void forgetCounts(Connection& db, const QString& table)
{
    Statement forget(db.handle(), QStringLiteral("delete from TYOUSE where TBL = ?1"));
    forget.bind(1, table);
    forget.step();
}

}

void DescriptionCounts::ensure(Connection& db, const Counted& counted)
{
    if (triggersOn(db, counted.table) == int(triggerKinds.size()))
        return;
    const Texts texts(counted);
    Transaction transaction(db);
    // The primary key is also what the "on conflict" clause of the triggers relies on.
    db.exec(QStringLiteral("create table if not exists TYOUSE (TBL text not null, GRP text not null,"
                           " TYO text not null, N integer not null, LATEST integer not null,"
                           " primary key (TBL, GRP, TYO)) without rowid"));
    // Remains of an incomplete set have to go first: creating a trigger that exists fails, and so
    // does inserting a count whose key is already there.
    dropTriggers(db, counted.table);
    forgetCounts(db, counted.table);
    db.exec(texts.countAll());
    db.exec(texts.addTrigger());
    db.exec(texts.dropTrigger());
    db.exec(texts.moveTrigger());
    transaction.commit();
}

void DescriptionCounts::forget(Connection& db, const QString& table)
{
    // Without triggers TYOUSE may not exist at all, and deleting from it would then fail.
    if (triggersOn(db, table) == 0)
        return;
    // With the triggers gone first, any counts left behind are no longer taken as current, and the
    // next ensure replaces them.
    dropTriggers(db, table);
    forgetCounts(db, table);
}

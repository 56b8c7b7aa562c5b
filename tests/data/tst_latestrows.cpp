/*
 * Compares the latest row per account, as LatestRows reads it in one go, with the last row of a
 * plain query per account on the same database. The query is the authority: the cases give just
 * the rows, and the expected result is worked out by SQLite when the test runs. Both sides are
 * written as the same comma-joined literals, with an empty string for an account that has no row
 * in time.
 */
#include <QtTest>

#include "DataFixture.h"
#include "LatestRows.h"
#include "CountIndex.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TestLedger.h"

namespace {

// Dates are texts with the year first and fixed widths, so comparing them as text puts them in
// date order.
const QString asOf = QStringLiteral("2024/06/30");

// The account's row as the summary's designed query ends on it, read through
// SQLite itself: "CNT,DT,ZG,TYO" as literals, or empty when none qualifies.
QString lastOfQuery(sqlite3* db, const QString& kid)
{
    const QStringList rows = fixture::literalRows(
        db, QStringLiteral("select CNT, DT, ZG, TYO from AKZDTY where KID = %1 and DT <= '%2' order by CNT")
                .arg(kid, asOf));
    // The order is ascending, so the last row has the highest CNT, with text above numbers and
    // numbers above NULL.
    return rows.isEmpty() ? QString() : rows.last();
}

QString literal(const Value& v)
{
    // Has to write values just as fixture::literalRows does, or equal rows would compare as
    // different.
    switch (v.kind) {
    case Value::Kind::Null: return QStringLiteral("NULL");
    case Value::Kind::Text: return u'\'' + v.text + u'\'';
    default: return v.text;
    }
}

}

class TestLatestRows : public QObject {
    Q_OBJECT

private slots:
    void matchesTheQuery_data();
    void matchesTheQuery();
};

void TestLatestRows::matchesTheQuery_data()
{
    QTest::addColumn<QString>("rows");

    QTest::newRow("highest CNT, not latest date")
        << "(1, 1, '2024/06/01', 10, 'a'), (2, 1, '2024/01/01', 20, 'b'), (3, 1, '2024/07/01', 30, 'late')";
    // As numbers 10 is above 9; compared as text, 9 would win.
    QTest::newRow("9 against 10") << "(9, 1, '2024/01/01', 9, 'nine'), (10, 1, '2024/01/01', 10, 'ten')";
    QTest::newRow("a row on the date counts") << "(1, 1, '2024/06/30', 5, 'on'), (2, 1, '2024/07/01', 6, 'after')";
    QTest::newRow("two rows share the highest CNT")
        << "(4, 1, '2024/01/01', 1, 'first'), (4, 1, '2024/01/02', 2, 'second'), (3, 1, '2024/01/01', 3, 'c')";
    QTest::newRow("no row has a CNT") << "(NULL, 1, '2024/01/01', 1, 'n1'), (NULL, 1, '2024/01/02', 2, 'n2')";
    QTest::newRow("a CNT beats none") << "(NULL, 1, '2024/01/01', 1, 'n'), (1, 1, '2024/01/01', 2, 'one'),"
                                         " (NULL, 1, '2024/01/01', 3, 'n2')";
    QTest::newRow("a text CNT sorts after numbers")
        << "(100, 1, '2024/01/01', 1, 'number'), ('A', 1, '2024/01/01', 2, 'text')";
    // The single row of account 3 is dated after 2024/06/30, so it must be missing from the result
    // and the query must come back empty.
    QTest::newRow("accounts apart, one with no row in time")
        << "(1, 1, '2024/01/01', 1, 'a'), (2, 2, '2024/01/01', 2, 'b'), (3, 3, '2024/12/01', 3, 'late'),"
           " (4, 1, '2024/02/01', 4, 'a2')";
}

void TestLatestRows::matchesTheQuery()
{
    QFETCH(QString, rows);
    TestLedger ledger(TestLedger::Start::Empty);
    Connection db;
    db.open(ledger.databasePath());
    fixture::execAll(db.handle(), QStringLiteral("create table AKZDTY (CNT Integer, KID Integer, DT varchar(10),"
                                                 " ZG Integer, TYO nchar(20)); insert into AKZDTY values ")
                                      + rows);
    // Created after the rows, on the same connection that LatestRows then reads through.
    createCountIndex(db, QStringLiteral("AKZDTY"));

    const QHash<QString, LatestRow> latest = LatestRows::read(db, asOf);
    // The KID literal, such as 1, serves both as the key into the result and as the condition of
    // the query.
    for (const QString& kid : fixture::literalRows(db.handle(), QStringLiteral("select distinct KID from AKZDTY"))) {
        const auto found = latest.constFind(kid);
        const QString ours = found == latest.constEnd()
                                 ? QString()
                                 : QStringList{literal(found->cnt), literal(found->dt), literal(found->zg),
                                               literal(found->tyo)}
                                       .join(u',');
        QCOMPARE(ours, lastOfQuery(db.handle(), kid));
    }
}

QTEST_GUILESS_MAIN(TestLatestRows)
#include "tst_latestrows.moc"

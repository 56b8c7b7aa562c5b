#include <algorithm>

#include <QtTest>

#include "Builder.h"
#include "DataModule.h"
#include "DataFixture.h"
#include "CountIndex.h"
#include "Schema.h"
#include "TestLedger.h"

namespace {

constexpr int rowCount = 700;

// Rows stored against the CNT order, three to a CNT, some CNTs NULL and some
// text, so that every page boundary falls among equal CNTs somewhere.
const QString rows = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 700) "
    "insert into AKZGIO (CNT, DT, SG, NG, ZG, TYO) select "
    "case when i % 97 = 0 then NULL when i % 89 = 0 then 'x' || (i % 2) else (700 - i) / 3 end, "
    "'2022/10/01', i % 5, NULL, i, 'r' || i from n");

// Rows as an import with an empty CNT column leaves them, more than two pages
// of them, the last ones numbered after it: a page boundary falls among the
// rows without a CNT whichever way the cursor reads.
QString withoutCount(int numbered)
{
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                          "insert into AKZGIO (CNT, DT, SG, NG, ZG, TYO) select "
                          "case when i > %2 then i end, '2022/10/01', i % 5, NULL, i, 'r' || i from n")
        .arg(rowCount)
        .arg(rowCount - numbered);
}

// The cash book table of a new ledger, filled with the rows above, read
// through the builder's SELECT as the pages read it.
struct Pages {
    TestLedger ledger;
    Tdm dm;
    Builder b{dm.builderSources(), [](const QString&) {}};

    explicit Pages(bool countIndex, const QString& fill = rows)
    {
        dm.csq.open(ledger.databasePath());
        b.stdb = QStringLiteral("csq");
        b.stnm = QStringLiteral("AKZGIO");
        b.ucSql(SqlKind::CreateTable);
        b.uexSql();
        if (countIndex)
            createCountIndex(dm.csq, QStringLiteral("AKZGIO"));
        dm.csq.exec(fill);
    }

    QString select(const QString& swh)
    {
        b.stnm = QStringLiteral("AKZGIO");
        b.swh = swh;
        b.ucSql(SqlKind::Select);
        return b.sqw;
    }

    void open(Cursor& cursor, const QString& sql)
    {
        cursor.close();
        cursor.setSql(sql);
        cursor.open();
    }

    // The rows of the text in the engine's own order, by CNT and TYO.
    QStringList engine(const QString& sql) const
    {
        return fixture::literalRows(dm.csq.handle(), QStringLiteral("select CNT, TYO from (%1)").arg(sql));
    }
};

QString shown(const Cursor& cursor)
{
    const Value count = cursor.value(cursor.recNo(), cursor.fieldIndex(QStringLiteral("CNT")));
    const QString cnt = count.isNull() ? QStringLiteral("NULL")
                        : count.kind == Value::Kind::Text ? u'\'' + count.text + u'\''
                                                          : count.text;
    return cnt + QStringLiteral(",'") + cursor.field(QStringLiteral("TYO")).asString() + u'\'';
}

QStringList forward(Cursor& cursor)
{
    QStringList seen;
    for (cursor.first(); !cursor.eof(); cursor.next())
        seen << shown(cursor);
    return seen;
}

QStringList backward(Cursor& cursor)
{
    QStringList seen;
    for (cursor.last(); !cursor.bof(); cursor.prior())
        seen.prepend(shown(cursor));
    return seen;
}

}

// Reading on demand: the rows come in the engine's order whichever way the
// cursor walks, and the last rows without the ones before them.
class TestCursorPages : public QObject {
    Q_OBJECT

private slots:
    void walksInTheEnginesOrder_data();
    void walksInTheEnginesOrder();
    void locateFindsTheFirstRow();
    void storedRowIsReadAlone();
    void otherWritesReadEverythingAgain();
    void onlyWritesToItsTableCount_data();
    void onlyWritesToItsTableCount();
};

void TestCursorPages::walksInTheEnginesOrder_data()
{
    QTest::addColumn<QString>("swh");
    QTest::addColumn<bool>("countIndex");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("fill");

    QTest::newRow("by CNT over its index") << " order by CNT " << true << true << rows;
    QTest::newRow("by CNT sorted") << " order by CNT " << false << true << rows;
    QTest::newRow("a condition, by CNT") << " where SG < 4 order by CNT " << true << true << rows;
    QTest::newRow("a search, by CNT") << " where TYO like '%1%' order by CNT " << true << true << rows;
    QTest::newRow("another order") << " order by ZG desc " << true << false << rows;
    QTest::newRow("no order") << QString() << true << false << rows;
    QTest::newRow("pages without CNT") << " order by CNT " << true << true << withoutCount(0);
    QTest::newRow("pages without CNT, then numbered") << " order by CNT " << true << true << withoutCount(250);
}

void TestCursorPages::walksInTheEnginesOrder()
{
    QFETCH(QString, swh);
    QFETCH(bool, countIndex);
    QFETCH(bool, byKey);
    QFETCH(QString, fill);
    Pages p(countIndex, fill);
    const QString sql = p.select(swh);
    const QStringList expected = p.engine(sql);
    QVERIFY(expected.size() > 100);
    Cursor& c = p.dm.qgg;

    p.open(c, sql);
    QVERIFY(c.recordCount() > 0 && c.recordCount() < rowCount);
    c.last();
    QCOMPARE(shown(c), expected.last());
    // Only a result read by its key reaches its end without its middle.
    QCOMPARE(c.recordCount() == expected.size(), !byKey);
    QCOMPARE(backward(c), expected);

    p.open(c, sql);
    c.last();
    QCOMPARE(forward(c), expected);
    c.last();
    c.fetchAll();
    QCOMPARE(c.recordCount(), expected.size());
}

void TestCursorPages::locateFindsTheFirstRow()
{
    Pages p(true);
    const QString sql = p.select(QStringLiteral(" order by CNT "));
    const QStringList expected = p.engine(sql);
    Cursor& c = p.dm.qgg;
    p.open(c, sql);

    for (const QString& count : {QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("x0")}) {
        c.last();
        QVERIFY(c.locate(QStringLiteral("CNT"), count));
        const auto first = std::find_if(expected.begin(), expected.end(), [&](const QString& row) {
            return row.startsWith(count + u',') || row.startsWith(u'\'' + count + QStringLiteral("',"));
        });
        QCOMPARE(shown(c), *first);
        // The rows around it are the engine's too.
        c.prior();
        QCOMPARE(shown(c), *(first - 1));
        c.next();
        c.next();
        QCOMPARE(shown(c), *(first + 1));
    }
    QVERIFY(!c.locate(QStringLiteral("CNT"), QStringLiteral("9999")));
}

// A row stored by another statement is read back by its CNT alone, and the
// cursor shows the table as stored, on its last row.
void TestCursorPages::storedRowIsReadAlone()
{
    Pages p(true);
    const QString sql = p.select(QStringLiteral(" order by CNT "));
    Cursor& c = p.dm.qgg;
    c.reopenLast(sql, {});

    for (const char* store : {"insert into AKZGIO (CNT, TYO) values (500, 'new')",
                              "update AKZGIO set TYO = 'changed' where CNT = 230"}) {
        p.dm.csq.exec(QString::fromLatin1(store));
        const QString count = QString::fromLatin1(store).contains(QStringLiteral("500")) ? QStringLiteral("500")
                                                                                          : QStringLiteral("230");
        fixture::StatementTrace trace(p.dm.csq.handle());
        c.reopenLast(sql, count);
        QCOMPARE(trace.statements().size(), 1);
        QCOMPARE(shown(c), p.engine(sql).last());
        QCOMPARE(backward(c), p.engine(sql));
    }
}

// Anything else written since the rows were read makes it a whole reload.
void TestCursorPages::otherWritesReadEverythingAgain()
{
    Pages p(true);
    const QString sql = p.select(QStringLiteral(" order by CNT "));
    Cursor& c = p.dm.qgg;
    c.reopenLast(sql, {});

    p.dm.csq.exec(QStringLiteral("update AKZGIO set TYO = 'elsewhere' where CNT = 231"));
    p.dm.csq.exec(QStringLiteral("insert into AKZGIO (CNT, TYO) values (500, 'new')"));
    c.reopenLast(sql, QStringLiteral("500"));

    QCOMPARE(backward(c), p.engine(sql));
    QVERIFY(backward(c).contains(QStringLiteral("231,'elsewhere'")));
}

void TestCursorPages::onlyWritesToItsTableCount_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("readAlone");
    const QString stored = QStringLiteral("insert into AKZGIO (CNT, TYO) values (500, 'new')");
    QTest::newRow("another table written too")
        << QStringList{stored, QStringLiteral("insert into NOTES values (1)")} << true;
    QTest::newRow("another table written before")
        << QStringList{QStringLiteral("insert into NOTES values (1)"), stored} << true;
    QTest::newRow("its own table written again")
        << QStringList{stored, QStringLiteral("update AKZGIO set TYO = 'again' where CNT = 231")} << false;
    QTest::newRow("rows of another CNT written with it")
        << QStringList{QStringLiteral("update AKZGIO set CNT = 500, TYO = 'moved' where CNT = 231 and ZG % 2 = 0")}
        << false;
}

// What was written to other tables since the cursor read leaves its rows in
// step: the stored rows are read alone. Another write to its own table, or
// one that wrote rows of other CNTs, makes it a whole reload.
void TestCursorPages::onlyWritesToItsTableCount()
{
    QFETCH(QStringList, writes);
    QFETCH(bool, readAlone);
    Pages p(true);
    p.dm.csq.exec(QStringLiteral("create table NOTES (N Integer)"));
    const QString sql = p.select(QStringLiteral(" order by CNT "));
    Cursor& c = p.dm.qgg;
    c.reopenLast(sql, {});

    for (const QString& write : writes)
        p.dm.csq.exec(write);
    fixture::StatementTrace trace(p.dm.csq.handle());
    c.reopenLast(sql, QStringLiteral("500"));
    QCOMPARE(trace.statements().size() == 1, readAlone);
    QCOMPARE(shown(c), p.engine(sql).last());
    QCOMPARE(backward(c), p.engine(sql));
}

QTEST_GUILESS_MAIN(TestCursorPages)
#include "tst_cursorpages.moc"

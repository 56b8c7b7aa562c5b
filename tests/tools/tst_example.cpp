#include <QtTest>

#include "DataFixture.h"
#include "ExampleLedger.h"

// The example ledger comes with a balance summary that the program built
// itself, and an existing ledger is never replaced by it.
class TestExample : public QObject {
    Q_OBJECT

private slots:
    void summaryMatchesTheLedger();
    void leavesAnExistingLedgerAlone();
};

void TestExample::summaryMatchesTheLedger()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("example"));
    const QString before = QDir::currentPath();
    QCOMPARE(makeExampleLedger(folder), QString());
    QCOMPARE(QDir::currentPath(), before);

    sqlite3* db = nullptr;
    sqlite3_open(QDir(folder).filePath(QStringLiteral("SQDB.DB")).toUtf8().constData(), &db);
    const QString asOf = exampleSummaryDate();
    // Each account's row carries its latest ledger row; each group a
    // subtotal; the last row the grand total, all as of the year's end.
    const QStringList expected = fixture::literalRows(
        db, QStringLiteral(
                "with latest as (select KID, DT, ZG, TYO from AKZDTY where CNT in"
                "   (select max(CNT) from AKZDTY where DT <= '%1' group by KID)),"
                " accounts as (select L.SD, L.KID, L.KNAM, D.DT, D.ZG, D.TYO from AKZLST L join latest D using (KID))"
                " select SD, KID, KNAM, DT, ZG, TYO, '%1' from ("
                "   select 0 as k, * from accounts"
                "   union all select 1, SD, 99, 'SD計', NULL, sum(ZG), NULL from accounts group by SD"
                "   union all select 2, max(SD), 99, '合計', NULL, sum(ZG), NULL from accounts)"
                " order by SD, k, KID")
                .arg(asOf));
    QCOMPARE(expected.size(), 6 + 3 + 1);
    QCOMPARE(fixture::literalRows(db, QStringLiteral("select * from LKSZ order by rowid")), expected);
    // The program's first start found every table filled and seeded nothing.
    const LedgerShape shape = exampleShape();
    QCOMPARE(fixture::literalRows(db, QStringLiteral("select (select count(*) from AKZLST),"
                                                     " (select count(*) from AKZDTY), (select count(*) from AKZGIO)")),
             QStringList{QStringLiteral("%1,%2,%3").arg(shape.accounts).arg(shape.ledgerRows).arg(shape.cashRows)});
    sqlite3_close(db);
}

void TestExample::leavesAnExistingLedgerAlone()
{
    QTemporaryDir dir;
    QFile mine(dir.filePath(QStringLiteral("SQDB.DB")));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("my own ledger");
    mine.close();

    QVERIFY(!makeExampleLedger(dir.path()).isEmpty());
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("my own ledger"));
}

QTEST_MAIN(TestExample)
#include "tst_example.moc"

#include <QtTest>

#include "Data.h"
#include "Error.h"
#include "TestLedger.h"

class TestCursor : public QObject {
    Q_OBJECT

private slots:
    void navigationFlags();
};

void TestCursor::navigationFlags()
{
    TestLedger ledger;
    Tdm dm;
    dm.csq.open(ledger.databasePath());
    dm.qw.setSql(QStringLiteral("select TNAM from AAATBN order by TBID"));
    dm.qw.open();
    QCOMPARE(dm.qw.recordCount(), 4);
    QVERIFY(dm.qw.bof());
    dm.qw.prior();
    QVERIFY(dm.qw.bof());
    QCOMPARE(dm.qw.field(QStringLiteral("TNAM")).asString(), QStringLiteral("AKZDTY"));
    dm.qw.last();
    QVERIFY(dm.qw.eof());
    dm.qw.next();
    QCOMPARE(dm.qw.field(QStringLiteral("TNAM")).asString(), QStringLiteral("LKSZ"));
}

QTEST_GUILESS_MAIN(TestCursor)
#include "tst_cursor.moc"

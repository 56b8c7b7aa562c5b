/*
 * Runs createLedger directly and then through the MAVO_NEWDB program, with a temporary folder for
 * each test that is removed at its end. An empty string from createLedger means success and other
 * text is the reason for the failure. The program reports the same refusal through exit code 1 and
 * standard error.
 */
#include <QtTest>

#include "DataFixture.h"
#include "NewLedger.h"

// A new ledger holds the catalogue and nothing else, and an existing ledger
// is never touched.
class TestNewLedger : public QObject {
    Q_OBJECT

private slots:
    void createsTheCatalogue();
    void refusesAnExistingLedger();
    void commandExitsWithFailureOnAnExistingLedger();
};

void TestNewLedger::createsTheCatalogue()
{
    QTemporaryDir dir;
    // Neither "new" nor "new/ledger" exists yet, so the call has to make both folder levels
    // itself.
    const QString folder = dir.filePath("new/ledger");
    QCOMPARE(createLedger(folder), QString());

    sqlite3* db = nullptr;
    sqlite3_open(QDir(folder).filePath("SQDB.DB").toUtf8().constData(), &db);
    QCOMPARE(fixture::tableNames(db), (QStringList{"'AAATBN'", "'AAATST'"}));
    QCOMPARE(fixture::literalRows(db, "select TNAM from AAATBN order by TBID"),
             (QStringList{"'AKZDTY'", "'AKZLST'", "'AKZGIO'", "'LKSZ'"}));
    // One count per TBID, in the order of the names above. They equal the column counts
    // tst_schema.cpp expects of the created tables, such as 8 for AKZDTY.
    QCOMPARE(fixture::literalRows(db, "select count(*) from AAATST group by TBID order by TBID"),
             (QStringList{"8", "7", "6", "7"}));
    sqlite3_close(db);
}

void TestNewLedger::refusesAnExistingLedger()
{
    QTemporaryDir dir;
    // Plain text instead of a database, so that a single changed byte shows in the comparison
    // below.
    QFile existing(dir.filePath("SQDB.DB"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("my ledger");
    existing.close();

    const QString message = createLedger(dir.path());
    QVERIFY2(message.contains("既にあります"), qPrintable(message));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("my ledger"));
}

void TestNewLedger::commandExitsWithFailureOnAnExistingLedger()
{
    QTemporaryDir dir;
    QProcess first;
    first.start(MAVO_NEWDB, {dir.path()});
    QVERIFY(first.waitForFinished());
    QCOMPARE(first.exitCode(), 0);

    QProcess second;
    second.start(MAVO_NEWDB, {dir.path()});
    QVERIFY(second.waitForFinished());
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains("SQDB.DB"));
}

QTEST_GUILESS_MAIN(TestNewLedger)
#include "tst_newledger.moc"

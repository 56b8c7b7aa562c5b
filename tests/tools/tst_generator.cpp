/*
 * Generates ledgers in temporary folders with fillLedger and checks the stored rows by SQL,
 * without the program itself. Generated does the work in its constructor: it prepares the
 * catalogue, fills the ledger, keeps the error text and opens a connection for the queries. Most
 * checks are written as a count of faulty rows that has to be 0, or as one line of totals worked
 * out from the requested shape. The data functions supply shapes that must succeed and shapes that
 * must be refused.
 */
#include <QtTest>

#include "DataFixture.h"
#include "LedgerGenerator.h"
#include "NewLedger.h"

namespace {

// A ledger generated into a new file of a temporary folder, read back
// through SQLite's own API.
struct Generated {
    explicit Generated(const LedgerShape& shape, const QString& catalogue = {})
    {
        // Either way only the catalogue is prepared here; fillLedger adds the data tables the
        // catalogue describes.
        if (catalogue.isEmpty())
            createLedger(dir.path());
        else
            fixture::execFile(path(), catalogue);
        error = fillLedger(path(), shape);
        // The connection is opened even when filling failed, so that a test can look at what a
        // refusal left behind.
        sqlite3_open(path().toUtf8().constData(), &db);
    }
    // The body runs before the members are destroyed, so the database is closed by the time dir
    // removes its folder.
    ~Generated() { sqlite3_close(db); }

    QString path() const { return dir.filePath(QStringLiteral("SQDB.DB")); }
    QStringList rows(const QString& sql) const { return fixture::literalRows(db, sql); }
    QString one(const QString& sql) const { return rows(sql).value(0); }

    QTemporaryDir dir;
    QString error;
    sqlite3* db = nullptr;
};

// The seed and the number of days keep their defaults; tests that need others set them on the
// result.
LedgerShape shape(int accounts, int groups, int ledgerRows, int cashRows)
{
    LedgerShape s;
    s.accounts = accounts;
    s.groups = groups;
    s.ledgerRows = ledgerRows;
    s.cashRows = cashRows;
    return s;
}

// Rows whose balance is not the running sum of their account's receipts
// minus payments in CNT order.
const QString ledgerBalanceFaults = QStringLiteral(
    "select count(*) from (select ZG, sum(coalesce(UG, 0) - coalesce(HG, 0))"
    " over (partition by KID order by CNT) as running from AKZDTY) where ZG is not running or ZG < 0");
// Cash has a single running balance, so there is no partition, and here NG adds while SG takes
// away: NG 100 followed by SG 30 must show ZG 100 and then 70. The comparison is "is not" so that
// a missing balance counts as a fault too; with <> the result would be null and the row would slip
// through.
const QString cashBalanceFaults = QStringLiteral(
    "select count(*) from (select ZG, sum(coalesce(NG, 0) - coalesce(SG, 0))"
    " over (order by CNT) as running from AKZGIO) where ZG is not running or ZG < 0");
// Dates are text in the form yyyy/mm/dd, so comparing them as text puts them in date order. The
// first row has no previous date, and a comparison with null does not count it; two rows on the
// same day are no fault either.
QString dateFaults(const QString& table)
{
    return QStringLiteral("select count(*) from (select DT, lag(DT) over (order by CNT) as previous from %1)"
                          " where DT < previous or DT < '2024/01/01' or DT > '2024/12/31'")
        .arg(table);
}

// A catalogue of another shape: other table ids, amounts declared Real, an
// extra column in the ledger table, a longer description.
const QString ownCatalogue = QStringLiteral(R"(
create table AAATBN (CNT Integer, BID Integer, TBID Integer, SKB nchar(4), TNAM nchar(14), TYO nchar(40));
create table AAATST (CNT Integer, BID Integer, TBID Integer, CID Integer, CNAM nchar(14), KT nchar(10),
                     LN Integer, DPW Integer);
insert into AAATBN values (1, 1, 21, 'KZ', 'AKZGIO', ''), (2, 1, 22, 'KZ', 'AKZDTY', ''),
                          (3, 1, 23, 'KZ', 'LKSZ', ''), (4, 1, 24, 'KZ', 'AKZLST', '');
insert into AAATST values
  (1, 1, 22, 1, 'CNT', 'Integer', NULL, 6), (2, 1, 22, 2, 'KID', 'Integer', NULL, 4),
  (3, 1, 22, 3, 'DT', 'varchar', 10, 10), (4, 1, 22, 4, 'KB', 'Integer', NULL, 4),
  (5, 1, 22, 5, 'HG', 'Real', NULL, 10), (6, 1, 22, 6, 'UG', 'Real', NULL, 10),
  (7, 1, 22, 7, 'ZG', 'Real', NULL, 11), (8, 1, 22, 8, 'TYO', 'nchar', 80, 20),
  (9, 1, 22, 9, 'MEMO', 'nchar', 20, 20),
  (1, 1, 24, 1, 'KID', 'Integer', NULL, 4), (2, 1, 24, 2, 'SD', 'Integer', NULL, 4),
  (3, 1, 24, 3, 'SYU', 'nchar', 10, 6), (4, 1, 24, 4, 'KNAM', 'nchar', 40, 20),
  (5, 1, 24, 5, 'TNO', 'nchar', 10, 8), (6, 1, 24, 6, 'KZNO', 'nchar', 20, 10),
  (7, 1, 24, 7, 'BKO', 'nchar', 60, 20),
  (1, 1, 21, 1, 'CNT', 'Integer', NULL, 6), (2, 1, 21, 2, 'DT', 'nchar', 10, 10),
  (3, 1, 21, 3, 'SG', 'Real', NULL, 10), (4, 1, 21, 4, 'NG', 'Real', NULL, 10),
  (5, 1, 21, 5, 'ZG', 'Real', NULL, 11), (6, 1, 21, 6, 'TYO', 'nchar', 60, 20),
  (1, 1, 23, 1, 'SD', 'Integer', NULL, 4), (2, 1, 23, 2, 'KID', 'Integer', NULL, 4),
  (3, 1, 23, 3, 'KNAM', 'nchar', 40, 20), (4, 1, 23, 4, 'TDT', 'nchar', 10, 10),
  (5, 1, 23, 5, 'ZG', 'Real', NULL, 11), (6, 1, 23, 6, 'TYO', 'nchar', 60, 20),
  (7, 1, 23, 7, 'SDT', 'nchar', 10, 10);
)");

}

// The generator's ledgers must read like a real one to the program: rising
// dates, balances that add up, accounts in groups, and nothing overwritten.
class TestGenerator : public QObject {
    Q_OBJECT

private slots:
    void ledgersAddUp_data();
    void ledgersAddUp();
    void catalogueOfOwnMaking();
    void sameSeedSameLedger();
    void refusesWhatItMustNotTouch();
    void refusesShapes_data();
    void refusesShapes();
};

void TestGenerator::ledgersAddUp_data()
{
    QTest::addColumn<int>("accounts");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("ledgerRows");
    QTest::addColumn<int>("cashRows");

    QTest::newRow("the example's size") << 6 << 3 << 480 << 320;
    QTest::newRow("one account, its carried-over row only") << 1 << 1 << 1 << 1;
    // 20 rows among 6 accounts still have to include a row for every account, as the distinct KID
    // count in the test demands.
    QTest::newRow("fewer rows than the monthly entries") << 6 << 3 << 20 << 2;
    // No cash rows at all: the cash checks must also hold for an empty table.
    QTest::newRow("more groups than kinds of account") << 10 << 5 << 800 << 0;
    QTest::newRow("the benchmark's fifty accounts") << 50 << 5 << 20000 << 3000;
}

void TestGenerator::ledgersAddUp()
{
    QFETCH(int, accounts);
    QFETCH(int, groups);
    QFETCH(int, ledgerRows);
    QFETCH(int, cashRows);
    const Generated g(shape(accounts, groups, ledgerRows, cashRows));
    QCOMPARE(g.error, QString());

    // For 6 accounts in 3 groups this expects 6,1,6,3,1,3: ids that run from 1 to 6, and group
    // numbers 1 to 3 with none left unused.
    QCOMPARE(g.one("select count(*), min(KID), max(KID), count(distinct SD), min(SD), max(SD) from AKZLST"),
             QStringLiteral("%1,1,%1,%2,1,%2").arg(accounts).arg(groups));
    // Group numbers may not fall as the account ids rise, so the accounts of a group lie next to
    // each other.
    QCOMPARE(g.one("select count(*) from (select SD, KNAM, lag(SD) over (order by KID) as previous from AKZLST)"
                   " where SD < previous or KNAM is null or KNAM = ''"),
             QStringLiteral("0"));

    // As many distinct numbers as rows, from 1 up to the row count, means that CNT has neither
    // gaps nor duplicates. The balance and date checks depend on it, as they order by CNT.
    QCOMPARE(g.one("select count(*), count(distinct CNT), min(CNT), max(CNT), count(distinct KID) from AKZDTY"),
             QStringLiteral("%1,%1,1,%1,%2").arg(ledgerRows).arg(accounts));
    QCOMPARE(g.one(dateFaults("AKZDTY")), QStringLiteral("0"));
    QCOMPARE(g.one(ledgerBalanceFaults), QStringLiteral("0"));
    // One amount per row, on the side its category names.
    QCOMPARE(g.one("select count(*) from AKZDTY where not ((KB <= 10 and UG > 0 and HG is null)"
                   " or (KB >= 11 and HG > 0 and UG is null)) or TYO is null or TYO = ''"),
             QStringLiteral("0"));
    // Together with the distinct KID count above, this shows that the ledger rows cover the listed
    // accounts and no others.
    QCOMPARE(g.one("select count(*) from AKZDTY where KID not in (select KID from AKZLST)"), QStringLiteral("0"));
    // The summary adds the latest balances in 32 bits.
    QVERIFY(g.one("select sum(ZG) from AKZDTY where CNT in (select max(CNT) from AKZDTY group by KID)").toLongLong()
            < 2147483647LL);

    // Without rows min and max are null; the coalesce turns them into 1 and 0, so an empty table
    // gives 0,0,1,0 and fits the same pattern as a filled one.
    QCOMPARE(g.one("select count(*), count(distinct CNT), coalesce(min(CNT), 1), coalesce(max(CNT), 0) from AKZGIO"),
             QStringLiteral("%1,%1,1,%1").arg(cashRows));
    QCOMPARE(g.one(dateFaults("AKZGIO")), QStringLiteral("0"));
    QCOMPARE(g.one(cashBalanceFaults), QStringLiteral("0"));
    // The two null tests are equal when both sides are filled or both are empty, so a row passes
    // only with exactly one amount.
    QCOMPARE(g.one("select count(*) from AKZGIO where (SG is null) = (NG is null) or TYO is null or TYO = ''"),
             QStringLiteral("0"));
    // The generator creates the summary table but leaves it empty; its rows are for the program to
    // build.
    QCOMPARE(g.one("select count(*) from LKSZ"), QStringLiteral("0"));
}

void TestGenerator::catalogueOfOwnMaking()
{
    const Generated g(shape(4, 2, 200, 50), ownCatalogue);
    QCOMPARE(g.error, QString());
    // count(MEMO) skips nulls, so 200,0 says that the extra column exists and was left null in all
    // 200 rows, instead of upsetting the insert.
    QCOMPARE(g.one("select count(*), count(MEMO) from AKZDTY"), QStringLiteral("200,0"));
    QCOMPARE(g.one(ledgerBalanceFaults), QStringLiteral("0"));
    QCOMPARE(g.one(cashBalanceFaults), QStringLiteral("0"));
    QCOMPARE(g.one("select count(*) from AKZLST"), QStringLiteral("4"));
}

void TestGenerator::sameSeedSameLedger()
{
    // The accounts, ledger and cash rows in one list, so that a difference in any of the three
    // tables shows.
    const auto everything = [](const Generated& g) {
        return g.rows("select * from AKZLST") + g.rows("select * from AKZDTY") + g.rows("select * from AKZGIO");
    };
    LedgerShape first = shape(6, 3, 300, 100);
    const Generated a(first);
    const Generated b(first);
    // a and b were filled when they were constructed, so the new seed affects only c, whose shape
    // is otherwise the same.
    first.seed = 7;
    const Generated c(first);
    QCOMPARE(everything(a), everything(b));
    QVERIFY(everything(a) != everything(c));
}

void TestGenerator::refusesWhatItMustNotTouch()
{
    const Generated g(shape(3, 1, 30, 10));
    const QString before = g.rows("select * from AKZDTY").join(u'\n');
    const QString again = fillLedger(g.path(), shape(3, 1, 30, 10));
    // The message is checked, not just that there is one, so that a failure for some other reason
    // does not pass as this refusal.
    QVERIFY2(again.contains(QStringLiteral("既に行があります")), qPrintable(again));
    QCOMPARE(g.rows("select * from AKZDTY").join(u'\n'), before);

    QTemporaryDir empty;
    const QString missing = empty.filePath(QStringLiteral("SQDB.DB"));
    QVERIFY(!fillLedger(missing, shape(3, 1, 30, 10)).isEmpty());
    // SQLite creates a missing database file when it is opened in the default way, so an error
    // alone would not show that the folder was left untouched.
    QVERIFY(!QFileInfo::exists(missing));
}

void TestGenerator::refusesShapes_data()
{
    QTest::addColumn<int>("accounts");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("ledgerRows");
    QTest::addColumn<int>("cashRows");
    QTest::addColumn<int>("days");

    QTest::newRow("no account") << 0 << 1 << 10 << 1 << 30;
    // Account ids run from 1 to the number of accounts, so 99 accounts would reach id 99, which
    // the summary uses for its subtotals and grand total.
    QTest::newRow("an account id of the summary's total rows") << 99 << 1 << 100 << 1 << 30;
    QTest::newRow("more groups than accounts") << 2 << 3 << 10 << 1 << 30;
    // Each account needs a carried-over row of its own, so 5 accounts cannot do with 4 rows.
    QTest::newRow("fewer rows than carried-over rows") << 5 << 1 << 4 << 1 << 30;
    QTest::newRow("negative cash rows") << 1 << 1 << 10 << -1 << 30;
    QTest::newRow("no day") << 1 << 1 << 10 << 1 << 0;
}

void TestGenerator::refusesShapes()
{
    QFETCH(int, accounts);
    QFETCH(int, groups);
    QFETCH(int, ledgerRows);
    QFETCH(int, cashRows);
    QFETCH(int, days);
    LedgerShape s = shape(accounts, groups, ledgerRows, cashRows);
    s.days = days;
    // Without this check the comparison below would also pass if both texts were empty, that is,
    // if the shape had been accepted.
    QVERIFY(!checkShape(s).isEmpty());
    const Generated g(s);
    QCOMPARE(g.error, checkShape(s));
    // The file and its catalogue exist by now, so a missing AKZDTY shows that the shape was
    // refused before any ledger table was made.
    QCOMPARE(g.one("select count(*) from sqlite_master where name = 'AKZDTY'"), QStringLiteral("0"));
}

// Nothing here needs a window, so the tests run on a core application and require no display.
QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"

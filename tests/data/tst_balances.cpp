/*
 * Checks how running balances are worked out: recalculate goes through all chosen rows from zero,
 * while carryForward starts at one row's stored balance and rewrites only the rows after it. Each
 * data row supplies SQL that fills the small table T, and the ZG column is compared afterwards in
 * the order of insertion. The failing and stopped cases also check that no balance changed and no
 * transaction stayed open.
 */
#include <QtTest>

#include "Balances.h"
#include "DataFixture.h"
#include "Progress.h"
#include "Sqlite.h"
#include "TestLedger.h"

namespace {

// Has to be the text fixture::mavoErrorOf gives when nothing is thrown, since the rows that expect
// success are compared with it.
const QString noError = QStringLiteral("<no MavoError>");

// A table of its own naming, with the running balance in ZG and the amounts
// in two columns the rows name, as any entry table of the catalogue may.
struct Fixture {
    TestLedger ledger{TestLedger::Start::Empty};
    Connection db;

    explicit Fixture(const QString& rows)
    {
        db.open(ledger.databasePath());
        fixture::execAll(db.handle(), QStringLiteral("create table T (CNT Integer, KID Integer, PAY Integer,"
                                                     " GOT Integer, ZG Integer, TYO nchar(20));")
                                          + rows);
    }

    // Rowid order is the order of insertion, so it stays independent of the CNT order the balances
    // are worked out in.
    QStringList balances() const
    {
        return fixture::literalRows(db.handle(), QStringLiteral("select ZG from T order by rowid"));
    }
};

// Stops once the given number of rows were written.
class StopAfter : public Progress {
public:
    explicit StopAfter(int rows) : rows_(rows) {}
    // With 2 rows allowed, a report of 1 done goes on and a report of 2 stops.
    bool advance(int done, int) override { return done < rows_; }

private:
    int rows_;
};

// The rows of the account given, or of every account.
BalanceRows rowsOf(const QString& account)
{
    // Without an account the filter stays empty and all rows form one run. The first column named
    // is taken off the balance, the second added to it.
    return {QStringLiteral("T"), account.isEmpty() ? std::nullopt : std::optional<Value>(decimalValue(account)),
            QStringLiteral("PAY"), QStringLiteral("GOT")};
}

}

class TestBalances : public QObject {
    Q_OBJECT

private slots:
    void recalculation_data();
    void recalculation();
    void stoppedChangesNothing();
    void carryForward_data();
    void carryForward();
};

void TestBalances::recalculation_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("balances");  // ZG in rowid order afterwards
    QTest::addColumn<QString>("error");

    // In CNT order the balance goes 100, then 100 - 30 = 70, then 75. Read back in rowid order,
    // that is 70, 100, 75.
    QTest::newRow("in CNT order, not rowid order")
        << "insert into T values (2, 1, 30, NULL, 0, 'b'), (1, 1, NULL, 100, 0, 'a'), (3, 1, NULL, 5, 0, 'c');"
        << QString() << QStringList{"70", "100", "75"} << noError;
    QTest::newRow("NULL and text amounts")
        << "insert into T values (1, 1, NULL, '250', 9, 'a'), (2, 1, '50', NULL, 9, 'b');" << QString()
        << QStringList{"250", "200"} << noError;
    QTest::newRow("only the account's rows")
        << "insert into T values (1, 1, NULL, 100, 0, 'a'), (2, 2, NULL, 7, 0, 'x'), (3, 1, 40, NULL, 0, 'b');"
        << "1" << QStringList{"100", "0", "60"} << noError;
    // A write that found its row by CNT alone would give both rows with CNT 2 the same balance.
    QTest::newRow("rows sharing a CNT each get their own balance")
        << "insert into T values (1, 1, NULL, 10, 0, 'a'), (2, 1, NULL, 20, 0, 'b'), (2, 1, NULL, 30, 0, 'c');"
        << QString() << QStringList{"10", "30", "60"} << noError;
    // SQLite sorts NULL before numbers, so the second row gets 5 and the first 5 + 10 = 15.
    QTest::newRow("a row without CNT comes first")
        << "insert into T values (1, 1, NULL, 10, 0, 'a'), (NULL, 1, NULL, 5, 0, 'n');" << QString()
        << QStringList{"15", "5"} << noError;
    // An Integer column keeps 1.5 as a fraction and 'abc' as text, so both reach the calculation.
    // The first row could be worked out, but its 0 has to stay: a failure undoes the whole run.
    QTest::newRow("an amount with a fraction")
        << "insert into T values (1, 1, NULL, 10, 0, 'a'), (2, 1, 1.5, NULL, 0, 'b');" << QString()
        << QStringList{"0", "0"} << "CNT 2 の残高を計算できません('1.5' は整数ではありません)";
    QTest::newRow("a text amount that is no number")
        << "insert into T values (1, 1, NULL, 10, 0, 'a'), (2, 1, 'abc', NULL, 0, 'b');" << QString()
        << QStringList{"0", "0"} << "CNT 2 の残高を計算できません('abc' は整数ではありません)";
    QTest::newRow("a balance past 32 bits")
        << "insert into T values (1, 1, NULL, 2147483647, 0, 'a'), (2, 1, NULL, 1, 0, 'b');" << QString()
        << QStringList{"0", "0"} << "CNT 2 の残高を計算できません(整数のオーバーフロー)";
    QTest::newRow("an empty table") << QString() << QString() << QStringList{} << noError;
}

void TestBalances::recalculation()
{
    QFETCH(QString, rows);
    QFETCH(QString, account);
    QFETCH(QStringList, balances);
    QFETCH(QString, error);
    Fixture f(rows);
    SilentProgress progress;
    QCOMPARE(fixture::mavoErrorOf([&] { Balances::recalculate(f.db, rowsOf(account), progress); }), error);
    QCOMPARE(f.balances(), balances);
    // Asked after success and failure alike: an error must not leave the transaction open for the
    // next user of the connection.
    QVERIFY(!f.db.inTransaction());
}

void TestBalances::stoppedChangesNothing()
{
    Fixture f(QStringLiteral("insert into T values (1, 1, NULL, 10, 0, 'a'), (2, 1, NULL, 20, 0, 'b'),"
                             " (3, 1, NULL, 30, 0, 'c');"));
    StopAfter stop(2);
    // Two rows have been worked out by the time of the stop, so the zeros below show that their
    // balances were taken back.
    QVERIFY_THROWS_EXCEPTION(WorkStopped, Balances::recalculate(f.db, rowsOf(QString()), stop));
    QCOMPARE(f.balances(), (QStringList{"0", "0", "0"}));
    QVERIFY(!f.db.inTransaction());
}

// The modified row has CNT 2 throughout. In the first case its stored 100 is taken as it is, not
// worked out again from the 9 before it, and gives 100 - 30 = 70 and 70 + 5 = 75. The number
// carried counts the rewritten rows, not the modified one.
void TestBalances::carryForward_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QStringList>("balances");
    QTest::addColumn<int>("carried");

    // Rows before the modified one keep their balances, right or wrong.
    QTest::newRow("from its own balance on")
        << "insert into T values (1, 1, NULL, 10, 9, 'a'), (2, 1, NULL, 20, 100, 'm'), (3, 1, 30, NULL, 0, 'c'),"
           " (4, 1, NULL, 5, 0, 'd');"
        << QString() << QStringList{"9", "100", "70", "75"} << 2;
    QTest::newRow("only the account's rows")
        << "insert into T values (2, 1, NULL, 20, 100, 'm'), (3, 2, 30, NULL, 0, 'x'), (4, 1, 40, NULL, 0, 'd');"
        << "1" << QStringList{"100", "0", "60"} << 1;
    // The NULL is read as 0 but not replaced: the row itself stays NULL and the next one gets 0 -
    // 30.
    QTest::newRow("an empty balance counts as 0")
        << "insert into T values (2, 1, NULL, 20, NULL, 'm'), (3, 1, 30, NULL, 0, 'c');" << QString()
        << QStringList{"NULL", "-30"} << 1;
    QTest::newRow("the last row") << "insert into T values (1, 1, NULL, 10, 10, 'a'), (2, 1, NULL, 20, 100, 'm');"
                                  << QString() << QStringList{"10", "100"} << 0;
}

void TestBalances::carryForward()
{
    QFETCH(QString, rows);
    QFETCH(QString, account);
    QFETCH(QStringList, balances);
    QFETCH(int, carried);
    Fixture f(rows);
    QCOMPARE(Balances::carryForward(f.db, rowsOf(account), QStringLiteral("2")), carried);
    QCOMPARE(f.balances(), balances);
}

QTEST_GUILESS_MAIN(TestBalances)
#include "tst_balances.moc"

/*
 * Checks how DateOrder gives out the CNT values of a table in date order, rebuilds the running
 * balance in ZG, and tells whether a single row is out of place. Each test fills a fresh table T
 * through Fixture, names the rows and amount columns with rowsOf, calls DateOrder on the open
 * connection and compares the result. Table contents are compared as plain text lines, so a wrong
 * CNT, date, balance or owner of a row all show up in the same comparison.
 */
#include <QtTest>

#include "DataFixture.h"
#include "DateOrder.h"
#include "Progress.h"
#include "Sqlite.h"
#include "TestLedger.h"

namespace {

// An entry table of its own naming, as any entry table of the catalogue may
// be, with the running balance in ZG and the date in DT.
struct Fixture {
    // Declared before db, so that the connection is destroyed before the ledger whose file it has
    // open.
    TestLedger ledger{TestLedger::Start::Empty};
    Connection db;

    // The text goes unchanged after "values", so it must be a list of bracketed rows with all
    // seven columns in table order.
    explicit Fixture(const QString& rows)
    {
        db.open(ledger.databasePath());
        fixture::execAll(db.handle(), QStringLiteral("create table T (CNT Integer, KID Integer, DT nchar(10),"
                                                     " PAY Integer, GOT Integer, ZG Integer, TYO nchar(20));"
                                                     "insert into T values ")
                                          + rows);
    }

    // "CNT DT ZG TYO" in CNT order.
    QStringList rows() const
    {
        // In SQL, joining with a NULL gives NULL, so a row needs its CNT, DT, ZG and TYO filled to
        // be readable here.
        QStringList rows = fixture::literalRows(db.handle(), QStringLiteral("select CNT||' '||DT||' '||ZG||' '||TYO"
                                                                            " from T order by CNT, rowid"));
        // Each text comes back as a quoted literal; cutting the first and last character leaves 1
        // 2023/12/01 1000 a.
        for (QString& row : rows)
            row = row.mid(1, row.size() - 2);
        return rows;
    }
};

// The rows of the account given, or of every account.
BalanceRows rowsOf(const QString& account)
{
    return {QStringLiteral("T"), account.isEmpty() ? std::nullopt : std::optional<Value>(decimalValue(account)),
            QStringLiteral("PAY"), QStringLiteral("GOT")};
}

}

class TestDateOrder : public QObject {
    Q_OBJECT

private slots:
    void sort_data();
    void sort();
    void stoppedChangesNothing();
    void outOfOrder_data();
    void outOfOrder();
};

void TestDateOrder::sort_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("moved");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("a late row moves back, balances follow")
        << "(1, 1, '2023/12/01', NULL, 1000, 1000, 'a'), (2, 1, '2023/12/13', 300, NULL, 700, 'c'),"
           " (3, 1, '2023/12/09', NULL, 50, 750, 'late')"
        << QString() << 2
        << QStringList{"1 2023/12/01 1000 a", "2 2023/12/09 1050 late", "3 2023/12/13 750 c"};
    // Equal dates keep their old CNT order: y (20) and w (40) come before x (10) and z (30). They
    // receive 10, 20, 30 and 40, so all four rows move, and the balances add up to 2, 10, 11 and
    // 15.
    QTest::newRow("one date keeps its order, gaps in CNT kept")
        << "(10, 1, '2023/12/05', NULL, 1, 0, 'x'), (20, 1, '2023/12/01', NULL, 2, 0, 'y'),"
           " (30, 1, '2023/12/05', NULL, 4, 0, 'z'), (40, 1, '2023/12/01', NULL, 8, 0, 'w')"
        << QString() << 4
        << QStringList{"10 2023/12/01 2 y", "20 2023/12/01 10 w", "30 2023/12/05 11 x", "40 2023/12/05 15 z"};
    // Account 1 owns only CNT 1 and 3, which its two rows swap. The other account's balance stays
    // 99, although its own amounts would give 7.
    QTest::newRow("only the account's rows, the others untouched")
        << "(1, 1, '2023/12/05', NULL, 100, 0, 'a'), (2, 2, '2023/12/01', NULL, 7, 99, 'other'),"
           " (3, 1, '2023/12/02', 10, NULL, 0, 'b')"
        << "1" << 2 << QStringList{"1 2023/12/02 -10 b", "2 2023/12/01 99 other", "3 2023/12/05 90 a"};
    QTest::newRow("already in order: nothing moves, balances still recalculated")
        << "(1, 1, '2023/12/01', NULL, 5, 9, 'a'), (2, 1, '2023/12/02', NULL, 5, 9, 'b')" << QString() << 0
        << QStringList{"1 2023/12/01 5 a", "2 2023/12/02 10 b"};
}

// The rows keep the set of CNT values they had, given out in date order.
void TestDateOrder::sort()
{
    QFETCH(QString, rows);
    QFETCH(QString, account);
    QFETCH(int, moved);
    QFETCH(QStringList, after);
    Fixture f(rows);
    // Asked before sorting, while there are still rows to move; it must announce the number that
    // sort then returns.
    QCOMPARE(DateOrder::rowsToMove(f.db, rowsOf(account)), moved);
    SilentProgress progress;
    QCOMPARE(DateOrder::sort(f.db, rowsOf(account), progress), moved);
    QCOMPARE(f.rows(), after);
    QVERIFY(!f.db.inTransaction());
}

namespace {
class StopAtOnce : public Progress {
public:
    bool advance(int, int) override { return false; }
};
}

// Stopped during the balances, the order goes back too.
void TestDateOrder::stoppedChangesNothing()
{
    // The two dates are the wrong way round, so a new order left behind would change the rows
    // compared below.
    Fixture f(QStringLiteral("(1, 1, '2023/12/13', NULL, 10, 10, 'a'), (2, 1, '2023/12/01', NULL, 20, 30, 'b')"));
    const QStringList before = f.rows();
    StopAtOnce stop;
    QVERIFY_THROWS_EXCEPTION(WorkStopped, DateOrder::sort(f.db, rowsOf(QString()), stop));
    QCOMPARE(f.rows(), before);
    QVERIFY(!f.db.inTransaction());
}

void TestDateOrder::outOfOrder_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("out");
    QTest::newRow("the newest row, dated before the one above it") << "4" << true;
    QTest::newRow("a row dated after the one below it") << "2" << true;
    QTest::newRow("in its place") << "1" << false;
    // CNT 5 is dated 12/20, after the 12/09 of CNT 4, the account's row before it. The later 12/31
    // of CNT 3 belongs to account 2.
    QTest::newRow("another account's rows between do not count") << "5" << false;
    QTest::newRow("no such row") << "9" << false;
}

void TestDateOrder::outOfOrder()
{
    QFETCH(QString, count);
    QFETCH(bool, out);
    Fixture f(QStringLiteral("(1, 1, '2023/12/01', 0, 0, 0, 'a'), (2, 1, '2023/12/13', 0, 0, 0, 'b'),"
                             " (3, 2, '2023/12/31', 0, 0, 0, 'x'), (4, 1, '2023/12/09', 0, 0, 0, 'late'),"
                             " (5, 1, '2023/12/20', 0, 0, 0, 'c')"));
    QCOMPARE(DateOrder::outOfOrder(f.db, rowsOf(QStringLiteral("1")), count), out);
}

QTEST_GUILESS_MAIN(TestDateOrder)
#include "tst_dateorder.moc"

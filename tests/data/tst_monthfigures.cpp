/*
 * Checks the monthly balances, receipts and payments of MonthFigures against figures worked out
 * with simple queries, one per book and month. A case gives the rows of the three tables and the
 * months it expects; both sides then read the same database. The expected side favours plainness
 * over speed, so it shows what the figures mean: a balance is that of the last row in CNT order
 * dated up to the month's end. A second test covers amounts that cannot be summed and the message
 * naming the book and date.
 */
#include <QtTest>

#include "DataFixture.h"
#include "MonthFigures.h"
#include "CountIndex.h"
#include "Schema.h"
#include "Sqlite.h"
#include "TestLedger.h"

namespace {

// The last value of a query's rows as a number, 0 when it has none or it is
// NULL.
qint64 lastNumber(sqlite3* db, const QString& sql)
{
    const QStringList rows = fixture::literalRows(db, sql);
    // A sum over no rows is one row holding NULL, while a plain select may have no row; both count
    // as 0.
    return rows.isEmpty() || rows.last() == u"NULL" ? 0 : rows.last().toLongLong();
}

QString endOf(const QDate& month)
{
    // The last day follows the calendar: February 2024 gives 2024/02/29.
    return QDate(month.year(), month.month(), month.daysInMonth()).toString(QStringLiteral("yyyy/MM/dd"));
}

// A book's balance at a month's end as the summary's designed query ends on
// it: its last row in CNT order among those dated on or before the day.
qint64 summaryBalance(sqlite3* db, const QString& table, const QString& book, const QDate& month)
{
    // The month's start plays no part, so a month without rows takes the last balance from earlier
    // ones.
    return lastNumber(db, QStringLiteral("select ZG from %1 where %2 and DT <= '%3' order by CNT")
                              .arg(table, book, endOf(month)));
}

// Lines and months run in parallel: balances[i][m] belongs to names[i] and months[m]. Receipts and
// payments have one sum per month over the books together.
struct Expected {
    QList<QDate> months;
    QStringList names;
    QList<QList<qint64>> balances;
    QList<qint64> receipts;
    QList<qint64> payments;
};

// Restricts sums to accounts that are in the account list with a KID from 1 to 98.
const QString listed = QStringLiteral("KID in (select KID from AKZLST where KID > 0 and KID < 99)");

// The first day of each month written "yyyy/MM".
QList<QDate> firstDays(const QStringList& months)
{
    QList<QDate> days;
    for (const QString& month : months)
        days << QDate::fromString(month + QStringLiteral("/01"), QStringLiteral("yyyy/MM/dd"));
    return days;
}

// Each month's figures as the summary's queries give them, for the months
// the case expects.
Expected expected(sqlite3* db, const QList<QDate>& months)
{
    Expected e;
    e.months = months;
    // No SD literal reads like this, so the first account opens a group.
    QString group = QStringLiteral("none");
    for (const QString& account :
         fixture::literalRows(db, QStringLiteral("select KID, SD, KNAM from AKZLST where KID > 0 and KID < 99"
                                                 " order by SD, KID"))) {
        // The row is split at commas, so an account name in these cases must not contain one.
        const QStringList kidSdName = account.split(u',');
        // Sorting by SD and then KID keeps a group together, and its first account, the one with
        // the lowest KID, gives the line its name.
        if (kidSdName[1] != group) {
            group = kidSdName[1];
            // Takes off the quotes that the literal form puts round the name.
            e.names << kidSdName[2].mid(1, kidSdName[2].size() - 2);
            e.balances << QList<qint64>(e.months.size(), 0);
        }
        // Accounts of one group add up in the same line, month by month.
        for (qsizetype m = 0; m < e.months.size(); ++m)
            e.balances.last()[m] += summaryBalance(db, QStringLiteral("AKZDTY"), QStringLiteral("KID = ") + kidSdName[0], e.months[m]);
    }
    e.names << QStringLiteral("現金") << QStringLiteral("合計");
    QList<qint64> cash;
    QList<qint64> total(e.months.size(), 0);
    for (qsizetype m = 0; m < e.months.size(); ++m) {
        // The cash book is a single book without accounts, so its condition is simply true.
        cash << summaryBalance(db, QStringLiteral("AKZGIO"), QStringLiteral("1 = 1"), e.months[m]);
        // At this point balances holds the account groups alone. The cash line is appended after
        // the loop; were it there already, cash would be counted twice.
        for (const QList<qint64>& line : e.balances)
            total[m] += line[m];
        total[m] += cash[m];
        // BETWEEN includes both ends, so rows on the first and on the last day of the month belong
        // to it.
        const QString within = QStringLiteral("DT between '%1' and '%2'")
                                   .arg(e.months[m].toString(QStringLiteral("yyyy/MM/dd")), endOf(e.months[m]));
        // Money coming in is UG in the accounts and NG in the cash book; the payments below use HG
        // and SG.
        e.receipts << lastNumber(db, QStringLiteral("select sum(UG) from AKZDTY where %1 and %2").arg(listed, within))
                          + lastNumber(db, QStringLiteral("select sum(NG) from AKZGIO where %1").arg(within));
        e.payments << lastNumber(db, QStringLiteral("select sum(HG) from AKZDTY where %1 and %2").arg(listed, within))
                          + lastNumber(db, QStringLiteral("select sum(SG) from AKZGIO where %1").arg(within));
    }
    e.balances << cash << total;
    return e;
}

// The tables as the catalogue declares them, with the program's CNT index.
void makeLedger(Connection& db, const QString& ledger, const QString& accounts, const QString& cash)
{
    fixture::execAll(db.handle(),
                     QStringLiteral("create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer,"
                                    " HG Integer, UG Integer, ZG Integer, TYO nchar(40));"
                                    "create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40),"
                                    " TNO nchar(10), KZNO nchar(20), BKO nchar(40));"
                                    "create table AKZGIO (CNT Integer, DT nchar(10), SG Integer, NG Integer,"
                                    " ZG Integer, TYO nchar(40));"));
    // An empty text means no rows. An insert without values would be a syntax error.
    if (!ledger.isEmpty())
        fixture::execAll(db.handle(), QStringLiteral("insert into AKZDTY (CNT, KID, DT, HG, UG, ZG) values ") + ledger);
    if (!accounts.isEmpty())
        fixture::execAll(db.handle(), QStringLiteral("insert into AKZLST (KID, SD, KNAM) values ") + accounts);
    if (!cash.isEmpty())
        fixture::execAll(db.handle(), QStringLiteral("insert into AKZGIO (CNT, DT, SG, NG, ZG) values ") + cash);
    createCountIndex(db, QStringLiteral("AKZDTY"));
    createCountIndex(db, QStringLiteral("AKZGIO"));
}

// A ledger file of its own holding the rows given.
struct Ledger {
    // The file has to be opened before the tables are made. The body can rely on both members,
    // which are built before it runs.
    Ledger(const QString& ledger, const QString& accounts, const QString& cash)
    {
        db.open(file.databasePath());
        makeLedger(db, ledger, accounts, cash);
    }

    // Declared ahead of the connection, so on destruction the connection goes first and the file
    // after it.
    TestLedger file{TestLedger::Start::Empty};
    Connection db;
};

const QString oneAccount = QStringLiteral("(1, 1, 'ゆうちょ')");

}

class TestMonthFigures : public QObject {
    Q_OBJECT

private slots:
    void matchesTheSummary_data();
    void matchesTheSummary();
    void refusesTextForAmounts_data();
    void refusesTextForAmounts();
};

// Ledger rows are (CNT, KID, DT, HG, UG, ZG), accounts (KID, SD, KNAM), cash
// book rows (CNT, DT, SG, NG, ZG).
void TestMonthFigures::matchesTheSummary_data()
{
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QString>("accounts");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QStringList>("months");

    const QStringList january{"2024/01"};
    const QStringList toFebruary{"2024/01", "2024/02"};
    const QStringList toMarch{"2024/01", "2024/02", "2024/03"};
    // The account stands at 100 from January to March and at 70 in April, cash at 0 and then 50.
    // The totals are 100, 150, 150 and 120.
    QTest::newRow("empty months carry the last balance on")
        << "(1, 1, '2024/01/05', NULL, 100, 100), (2, 1, '2024/04/10', 30, NULL, 70)" << oneAccount
        << "(1, '2024/02/01', NULL, 50, 50)" << QStringList{"2024/01", "2024/02", "2024/03", "2024/04"};
    // Both accounts have SD 1 and share a line: 100 in January and February, 100 + 40 = 140 in
    // March.
    QTest::newRow("an account with no rows yet is 0")
        << "(1, 1, '2024/01/05', NULL, 100, 100), (2, 2, '2024/03/01', NULL, 40, 40)"
        << "(1, 1, 'ゆうちょ'), (2, 1, '三井')" << QString() << toMarch;
    // At the end of March CNT 3 with 105 counts, although CNT 2 has the later date and a balance
    // of 110.
    QTest::newRow("the highest CNT, not the latest date")
        << "(1, 1, '2024/01/05', NULL, 100, 100), (2, 1, '2024/03/01', NULL, 10, 110),"
           " (3, 1, '2024/02/01', 5, NULL, 105)"
        << oneAccount << QString() << toMarch;
    QTest::newRow("one date, rows out of CNT order")
        << "(3, 1, '2024/01/01', NULL, 30, 30), (5, 1, '2024/01/01', NULL, 20, 50), (4, 1, '2024/01/01', 10, NULL, 20)"
        << oneAccount << "(2, '2024/01/01', NULL, 7, 7), (1, '2024/01/01', NULL, 3, 3)" << january;
    QTest::newRow("a row on the month's last day counts")
        << "(1, 1, '2024/01/31', NULL, 100, 100), (2, 1, '2024/02/01', NULL, 1, 101)" << oneAccount << QString()
        << toFebruary;
    // January has rows without a CNT alone, and the last stored gives 3. In February CNT 1 with 7
    // outranks the NULL row stored after it with 15.
    QTest::newRow("rows without a CNT come first, in rowid order")
        << "(NULL, 1, '2024/01/01', NULL, 1, 1), (NULL, 1, '2024/01/02', NULL, 2, 3), (1, 1, '2024/02/01', NULL, 4, 7),"
           " (NULL, 1, '2024/02/02', NULL, 8, 15)"
        << oneAccount << "(NULL, '2024/01/01', NULL, 5, 5), (NULL, '2024/01/01', NULL, 6, 11)" << toFebruary;
    // Of the two rows with CNT 4 the one stored later gives 3. February keeps 3, since its own row
    // has the lower CNT 3.
    QTest::newRow("a CNT shared: the later row")
        << "(4, 1, '2024/01/01', NULL, 1, 1), (4, 1, '2024/01/02', NULL, 2, 3), (3, 1, '2024/02/01', NULL, 4, 7)"
        << oneAccount << "(2, '2024/01/03', NULL, 5, 5), (2, '2024/01/02', NULL, 6, 11)" << toFebruary;
    QTest::newRow("within a date: a CNT shared, then NULL before a number")
        << "(4, 1, '2024/01/01', NULL, 1, 1), (4, 1, '2024/01/01', NULL, 2, 3), (3, 1, '2024/01/01', NULL, 4, 7),"
           " (NULL, 1, '2024/02/01', NULL, 1, 8), (1, 1, '2024/02/01', NULL, 2, 10), (NULL, 1, '2024/02/01', NULL, 4, 14)"
        << oneAccount << "(2, '2024/01/03', NULL, 5, 5), (2, '2024/01/03', NULL, 6, 11), (1, '2024/01/03', NULL, 1, 12)"
        << toFebruary;
    // The text CNT of January outranks 100, so February's balance remains 1 and not 3.
    QTest::newRow("a text CNT after the numbers")
        << "('A', 1, '2024/01/01', NULL, 1, 1), (100, 1, '2024/02/01', NULL, 2, 3)" << oneAccount << QString()
        << toFebruary;
    // SD 1 holds accounts 2 and 3 and is named b after the lower KID, whatever the order of the
    // list. Its balances are 10, then 10 + 30 = 40 for the last two months.
    QTest::newRow("groups by SD, named by their first account")
        << "(1, 3, '2024/01/01', NULL, 10, 10), (2, 1, '2024/01/01', NULL, 20, 20), (3, 2, '2024/02/01', NULL, 30, 30)"
        << "(3, 1, 'c'), (1, 2, 'a'), (2, 1, 'b')" << "(1, '2024/03/01', 5, NULL, -5)" << toMarch;
    // Rows left out must not stretch the range of months either: those of 2023/01 and 2024/02
    // belong to accounts that do not count, so January 2024 stands alone.
    QTest::newRow("accounts outside 1 to 98 and unlisted ones left out")
        << "(1, 1, '2024/01/01', NULL, 10, 10), (2, 99, '2024/01/01', NULL, 20, 20), (3, 7, '2023/01/01', NULL, 1, 1),"
           " (4, 0, '2024/02/01', NULL, 30, 30)"
        << "(1, 1, 'a'), (99, 1, 'ninety-nine'), (0, 2, 'zero')" << QString() << january;
    // Without a month the lines still exist, with their names and empty balances.
    QTest::newRow("a ledger with no dated row") << QString() << oneAccount << QString() << QStringList();
    // The NULL date is not on or before any day, so the balance of 150 is passed over: January
    // ends on 100 and February on 101.
    QTest::newRow("a row without a date is in no month")
        << "(1, 1, '2024/01/05', NULL, 100, 100), (2, 1, NULL, NULL, 50, 150), (3, 1, '2024/02/01', NULL, 1, 101)"
        << oneAccount << "(1, '2024/01/05', NULL, 5, 5), (2, NULL, NULL, 7, 12)" << toFebruary;
    QTest::newRow("a year's turn and a leap day")
        << "(1, 1, '2023/11/30', NULL, 10, 10), (2, 1, '2024/02/29', 4, NULL, 6)" << oneAccount
        << "(1, '2023/12/31', 1, NULL, -1)" << QStringList{"2023/11", "2023/12", "2024/01", "2024/02"};
    // February 5 is less than a whole month after January 10, yet February must appear. Months are
    // counted by the calendar and not by time elapsed.
    QTest::newRow("the last month's latest day before the first date's day")
        << "(1, 1, '2024/01/10', NULL, 100, 100), (2, 1, '2024/02/05', 30, NULL, 70)" << oneAccount << QString()
        << toFebruary;
    QTest::newRow("a cash book's December on an earlier day than November's")
        << QString() << oneAccount << "(1, '2024/11/25', NULL, 500, 500), (2, '2024/12/10', 200, NULL, 300)"
        << QStringList{"2024/11", "2024/12"};
    // January 31 has no counterpart in February, so stepping from month to month must neither skip
    // February nor lose March.
    QTest::newRow("from the 31st past a short month")
        << "(1, 1, '2024/01/31', NULL, 100, 100)" << oneAccount << "(1, '2024/03/05', NULL, 5, 5)" << toMarch;
}

void TestMonthFigures::matchesTheSummary()
{
    QFETCH(QString, ledger);
    QFETCH(QString, accounts);
    QFETCH(QString, cash);
    QFETCH(QStringList, months);
    Ledger made(ledger, accounts, cash);

    const MonthFigures::Figures ours = MonthFigures::read(made.db);
    const Expected theirs = expected(made.db.handle(), firstDays(months));
    // Checked first, because the figures below can be compared only when they stand for the same
    // months.
    QCOMPARE(ours.months, theirs.months);
    QStringList names;
    QList<QList<qint64>> balances;
    for (const MonthFigures::Line& line : ours.lines) {
        names << line.name;
        balances << line.balances;
    }
    QCOMPARE(names, theirs.names);
    QCOMPARE(balances, theirs.balances);
    QCOMPARE(ours.receipts, theirs.receipts);
    QCOMPARE(ours.payments, theirs.payments);
}

void TestMonthFigures::refusesTextForAmounts_data()
{
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("message");

    QTest::newRow("a balance") << "(1, 1, '2024/01/05', NULL, 100, 'abc')" << QString()
                               << "口座 KID 1 の 2024/01/05 の残高 'abc' は整数ではありません";
    // NULL means no amount and is accepted, but an empty text is a value that is no number and is
    // refused.
    QTest::newRow("an empty receipt") << "(1, 1, '2024/01/05', NULL, '', 100)" << QString()
                                      << "口座 KID 1 の 2024/01/05 の入金か出金に数でない値があります";
    QTest::newRow("a cash payment") << QString() << "(1, '2024/02/01', '1,000', NULL, 50)"
                                    << "現金出納 の 2024/02/01 の入金か出金に数でない値があります";
    // KID 1 has unreadable amounts on 2024/03/01 and, stored after it, on 2024/02/01. The earlier
    // date is named, and the account comes ahead of the cash book although that has a still
    // earlier one.
    QTest::newRow("texts in several books: the lowest KID's first date")
        << "(1, 2, '2024/01/05', 'x', NULL, 0), (2, 1, '2024/03/01', NULL, 'y', 0), (3, 1, '2024/02/01', '', NULL, 0)"
        << "(1, '2024/01/01', 'z', NULL, 0)" << "口座 KID 1 の 2024/02/01 の入金か出金に数でない値があります";
    // The Integer column keeps 0.5 as a real number because converting it would lose the fraction.
    QTest::newRow("a fraction of a yen") << "(1, 1, '2024/01/05', NULL, 0.5, 100)" << QString()
                                         << "口座 KID 1 の 2024/01/05 の入金 '0.5' は整数ではありません";
    // The first amount is the largest signed 64-bit number. Both amounts can be read, but adding 1
    // goes past the range and has to be reported instead of wrapping round.
    QTest::newRow("a date's receipts past 64 bits")
        << "(1, 1, '2024/01/05', NULL, 9223372036854775807, 1), (2, 1, '2024/01/05', NULL, 1, 2)" << QString()
        << "整数のオーバーフロー";
}

void TestMonthFigures::refusesTextForAmounts()
{
    QFETCH(QString, ledger);
    QFETCH(QString, cash);
    QFETCH(QString, message);
    Ledger made(ledger, oneAccount, cash);
    // The figures are dropped, as the message alone matters. If nothing were thrown, the text
    // returned would match none of the cases.
    QCOMPARE(fixture::mavoErrorOf([&made] { MonthFigures::read(made.db); }), message);
}

QTEST_GUILESS_MAIN(TestMonthFigures)
#include "tst_monthfigures.moc"

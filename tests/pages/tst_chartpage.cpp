#include <QtTest>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>

#include "ChartPage.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "MonthCharts.h"
#include "PageControl.h"

using namespace Keyboard;

namespace {

// One row of a book as the test makes it: the month counted from December
// 2022, the day, and the amount in (positive) or out (negative).
struct Made {
    int kid;  // 0 for the cash book
    int month;
    int day;
    qint64 amount;
};

constexpr int months = 26;
const QDate firstMonth(2022, 12, 1);

// Accounts 1 and 2 are group 1, named by A; account 3 is group 2. Some
// months have no row, and C has none before its fifth month.
QList<Made> madeRows()
{
    QList<Made> rows;
    for (int m = 0; m < months; ++m) {
        rows.append({1, m, 10, 1000 * (m + 1)});
        if (m % 3 == 0)
            rows.append({2, m, 28, -200 - m});
        if (m >= 4 && m % 2 == 0)
            rows.append({3, m, 1, 50000});
        if (m % 4 == 1)
            rows.append({0, m, 15, m % 8 == 1 ? 3000 : -700});
    }
    return rows;
}

QString dateOf(const Made& row)
{
    return firstMonth.addMonths(row.month).addDays(row.day - 1).toString(QStringLiteral("yyyy/MM/dd"));
}

// The rows with their running balances, in date order, which is also CNT
// order, written as the program writes, so that each table is told changed.
void storeRows(MainWindowFixture& f, const QList<Made>& rows)
{
    Connection& db = f.dm.csq;
    for (const char* table : {"AKZDTY", "AKZGIO", "AKZLST"})
        db.exec(QStringLiteral("delete from %1").arg(QLatin1StringView(table)));
    db.exec(QStringLiteral("insert into AKZLST (KID, SD, SYU, KNAM) values (1, 1, '普通', 'A'), (2, 1, '普通', 'B'),"
                           " (3, 2, '定期', 'C')"));
    QMap<int, qint64> balance;
    int cnt = 0;
    for (const Made& row : rows) {
        balance[row.kid] += row.amount;
        const QString in = row.amount > 0 ? QString::number(row.amount) : QStringLiteral("NULL");
        const QString out = row.amount < 0 ? QString::number(-row.amount) : QStringLiteral("NULL");
        db.exec(row.kid == 0 ? QStringLiteral("insert into AKZGIO (CNT, DT, SG, NG, ZG) values (%1, '%2', %3, %4, %5)")
                                  .arg(++cnt).arg(dateOf(row), out, in).arg(balance[row.kid])
                            : QStringLiteral("insert into AKZDTY (CNT, KID, DT, KB, HG, UG, ZG) values"
                                             " (%1, %2, '%3', 1, %4, %5, %6)")
                                  .arg(++cnt).arg(row.kid).arg(dateOf(row), out, in).arg(balance[row.kid]));
    }
}

struct Month {
    QDate month;
    qint64 a = 0, c = 0, cash = 0, in = 0, out = 0;
    qint64 total() const { return a + c + cash; }
};

// Each month's figures from the rows made: the balance at its end carried
// from the rows before, and its own receipts and payments.
QList<Month> expectedMonths(const QList<Made>& rows)
{
    QList<Month> result;
    QMap<int, qint64> balance;
    for (int m = 0; m < months; ++m) {
        Month month{firstMonth.addMonths(m)};
        for (const Made& row : rows) {
            if (row.month != m)
                continue;
            balance[row.kid] += row.amount;
            (row.amount > 0 ? month.in : month.out) += qAbs(row.amount);
        }
        month.a = balance[1] + balance[2];
        month.c = balance[3];
        month.cash = balance[0];
        result.append(month);
    }
    return result;
}

QString tableOf(const QList<Month>& all, qsizetype count)
{
    QString text = QStringLiteral("月\tA\tC\t現金\t合計\t入金\t出金\n");
    for (qsizetype i = all.size() - count; i < all.size(); ++i) {
        const Month& m = all[i];
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                    .arg(m.month.toString(QStringLiteral("yyyy/MM")))
                    .arg(m.a)
                    .arg(m.c)
                    .arg(m.cash)
                    .arg(m.total())
                    .arg(m.in)
                    .arg(m.out);
    }
    return text;
}

QString hintOf(const Month& m)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return QStringLiteral("%1末 合計 %2 入金 %3 出金 %4")
        .arg(m.month.toString(QStringLiteral("yyyy/MM")), japanese.toString(m.total()), japanese.toString(m.in),
             japanese.toString(m.out));
}

QString copied()
{
    press(Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

// From the cash book round to the charts, the page before the last, with
// Ctrl+PgUp, then from its tab into the charts.
void toCharts(MainWindowFixture& f)
{
    press(Qt::Key_PageUp, Qt::ControlModifier);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(f.window->pc->currentWidget(), f.window->ts7);
    press(Qt::Key_Escape);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), f.window->ts7->charts);
}

}

class TestChartPage : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void followsAChange();
};

// The keys pressed on the charts, then how many months the copied table
// holds and which month the cursor is on, counted back from the last.
void TestChartPage::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("fromLast");

    QTest::newRow("first shown: a year, its last month") << QList<int>{} << 12 << 0;
    QTest::newRow("← twice") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 12 << 2;
    QTest::newRow("Home, then ← stays on the span's first month")
        << QList<int>{Qt::Key_Home, Qt::Key_Left} << 12 << 11;
    QTest::newRow("Home, End, → stays on the last") << QList<int>{Qt::Key_Home, Qt::Key_End, Qt::Key_Right} << 12 << 0;
    QTest::newRow("↑ to 24 months, Home") << QList<int>{Qt::Key_Up, Qt::Key_Home} << 24 << 23;
    QTest::newRow("↑ to 60: every month there is") << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Home} << 26 << 25;
    QTest::newRow("↑ past all stays on all") << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up} << 26 << 0;
    QTest::newRow("↓ brings the cursor into the year")
        << QList<int>{Qt::Key_Up, Qt::Key_Home, Qt::Key_Down} << 12 << 11;
    QTest::newRow("↓ below a year stays a year") << QList<int>{Qt::Key_Down, Qt::Key_Left} << 12 << 1;
}

void TestChartPage::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, span);
    QFETCH(int, fromLast);
    MainWindowFixture f;
    QVERIFY(f.start());
    const QList<Made> rows = madeRows();
    storeRows(f, rows);
    toCharts(f);

    for (int key : keys)
        press(Qt::Key(key));
    const QList<Month> expected = expectedMonths(rows);
    QCOMPARE(f.window->a0P->text(), hintOf(expected[expected.size() - 1 - fromLast]));
    QCOMPARE(copied(), tableOf(expected, span));
    press(Qt::Key_Escape);
    QCOMPARE(focused(), f.window->pc->tabBar());
}

// Rows registered while the page is hidden are on it when it is shown again.
void TestChartPage::followsAChange()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QList<Made> rows = madeRows();
    storeRows(f, rows);
    toCharts(f);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    press(Qt::Key_PageDown, Qt::ControlModifier);

    f.dm.csq.exec(QStringLiteral("insert into AKZGIO (CNT, DT, SG, NG, ZG) values (500, '%1', NULL, 9999, 9999)")
                      .arg(dateOf({0, months - 1, 20, 0})));
    rows.append({0, months - 1, 20, 9999});
    toCharts(f);
    QList<Month> expected = expectedMonths(rows);
    expected.last().cash = 9999;  // the new row's own balance, as typed
    QCOMPARE(copied(), tableOf(expected, 12));
}

QTEST_MAIN(TestChartPage)
#include "tst_chartpage.moc"

#include <algorithm>

#include <QtTest>

#include "CashBookKeys.h"
#include "LedgerKeys.h"
#include "RunningBalances.h"
#include "SummaryPage.h"

using namespace Keyboard;

namespace {

// Account 1's rows with account 2's between them; 12/09 is still to come.
const QString ledgerRows = QStringLiteral("(1, 1, '2023/12/01', 1, NULL, 100000, 100000, 'a'),"
                                          "(2, 1, '2023/12/05', 12, 3000, NULL, 97000, 'b'),"
                                          "(3, 2, '2023/12/06', 1, NULL, 500, 500, 'other'),"
                                          "(4, 1, '2023/12/13', 12, 10000, NULL, 87000, 'c')");

// Account 1's balance as of a date by a running sum in date order,
// computed here from the stored amounts.
qint64 balanceByDate(MainWindowFixture& f, const QString& asOf)
{
    QStringList rows = f.column(QStringLiteral("select DT||' '||ifnull(HG,0)||' '||ifnull(UG,0) from AKZDTY"
                                               " where KID = 1"));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QString& a, const QString& b) { return a.left(10) < b.left(10); });
    qint64 balance = 0;
    for (const QString& row : rows) {
        const QStringList v = row.split(u' ');
        if (v[0] <= asOf)
            balance += v[2].toLongLong() - v[1].toLongLong();
    }
    return balance;
}

}

// A receipt found late is registered after the later rows; the hint says so
// and F6 puts the book in date order, after a copy Ctrl+Z can go back to.
class TestLateEntry : public QObject {
    Q_OBJECT

private slots:
    void ledgerLateRow();
    void cashBookInOrderAsksNothing();
    void undatedRowsAreNamed();
};

void TestLateEntry::ledgerLateRow()
{
    MainWindowFixture f;
    LedgerPage* page = LedgerKeys::startOnLedger(f, ledgerRows);
    QVERIFY(page);
    LedgerPage& p = *page;
    press(Qt::Key_Return);
    type(QStringLiteral("9"));
    press(Qt::Key_Return);
    QCOMPARE(p.a13dtE->text(), QStringLiteral("2023/12/09"));
    type(QStringLiteral("1"));
    press(Qt::Key_Return);
    type(QStringLiteral("5000"));
    press(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QVERIFY2(f.window->a0P->text().contains(QStringLiteral("F6")), qPrintable(f.window->a0P->text()));

    f.dialogs.answers << Dialogs::Answer::Yes;
    press(Qt::Key_F6);

    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("2 行の位置が変わります。日付順に並べ替えて残高を再計算しますか?")});
    QCOMPARE(f.column(QStringLiteral("select CNT||' '||DT from AKZDTY where KID = 1 order by CNT")),
             QStringList({"1 2023/12/01", "2 2023/12/05", "4 2023/12/09", "5 2023/12/13"}));
    QCOMPARE(f.column(QStringLiteral("select CNT||' '||DT||' '||ZG from AKZDTY where KID = 2")),
             QStringList{"3 2023/12/06 500"});
    QCOMPARE(wrongBalances(f, QStringLiteral("AKZDTY"), QStringLiteral("HG"), QStringLiteral("UG"),
                           QStringLiteral("KID = 1")),
             QStringList());
    QCOMPARE(LedgerKeys::gridCounts(*p.dg1), QStringList({"1", "2", "4", "5"}));
    QVERIFY(!QDir(QStringLiteral("バックアップ")).entryList({QStringLiteral("*日付順並べ替え.DB")}).isEmpty());

    // The summary as of a date between the rows now matches the running sum.
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), f.window->ts2->b01dtE);
    retype(QStringLiteral("2023/12/10"));
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(f.column(QStringLiteral("select ZG from LKSZ where KID = 1")),
             QStringList{QString::number(balanceByDate(f, QStringLiteral("2023/12/10")))});
}

// A book already in date order is left alone, without a question.
void TestLateEntry::cashBookInOrderAsksNothing()
{
    MainWindowFixture f;
    CashBookKeys::prepare(f, QStringLiteral("(1, '2023/12/01', NULL, 10, 10, 'a'), (2, '2023/12/02', 5, NULL, 5, 'b')"));
    QVERIFY(f.start());
    const QStringList before = CashBookKeys::rows(f);
    press(Qt::Key_F6);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(f.window->a0P->text(), QStringLiteral("行は日付順に並んでいます"));
    QCOMPARE(CashBookKeys::rows(f), before);
}

// The question says how many rows have no date and that they go first,
// where the sort then puts them.
void TestLateEntry::undatedRowsAreNamed()
{
    MainWindowFixture f;
    CashBookKeys::prepare(f, QStringLiteral("(1, '2023/12/05', NULL, 10, 10, 'a'), (2, NULL, 5, NULL, 5, 'b'),"
                                            "(3, '2023/12/01', NULL, 7, 12, 'c'), (4, '', 1, NULL, 11, 'd')"));
    QVERIFY(f.start());
    f.dialogs.answers << Dialogs::Answer::Yes;
    press(Qt::Key_F6);

    QCOMPARE(f.dialogs.texts(), QStringList{QStringLiteral("3 行の位置が変わります。日付のない 2 行は先頭に並びます。"
                                                           "日付順に並べ替えて残高を再計算しますか?")});
    QCOMPARE(f.column(QStringLiteral("select quote(DT)||' '||TYO||' '||ZG from AKZGIO order by CNT")),
             QStringList({"NULL b -5", "'' d -6", "'2023/12/01' c 1", "'2023/12/05' a 11"}));
}

QTEST_MAIN(TestLateEntry)
#include "tst_late_entry.moc"

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AccountListPage.h"
#include "LedgerKeys.h"
#include "SummaryPage.h"

using namespace LedgerKeys;

namespace {

// Three groups: accounts out of KID order, one with KID 99, one without any
// row and a group whose only account has rows after the date alone.
const QString groupedAccounts = QStringLiteral("(1, 2, '普通', 'A', '', '', NULL), (2, 1, '普通', 'B', '', '', NULL),"
                                               "(99, 1, '普通', 'D99', '', '', NULL), (3, 1, '普通', 'C', '', '', NULL),"
                                               "(4, 3, '定期', 'E', '', '', NULL), (5, 2, '普通', 'F', '', '', NULL)");
// B's rows were entered out of date order: the highest CNT on or before the
// date counts, not the latest date. C's row falls on the date itself.
const QString groupedRows = QStringLiteral("(10, 2, '2023/03/01', 1, NULL, 100, 100, 'b1'),"
                                           "(11, 3, '2023/03/31', 1, NULL, 300, 300, 'c'),"
                                           "(12, 2, '2023/02/01', 1, NULL, 50, 150, 'b2'),"
                                           "(13, 99, '2023/01/01', 1, NULL, 50, 50, 'd'),"
                                           "(14, 1, '2023/03/15', 1, NULL, 1000, 1000, 'a'),"
                                           "(15, 2, '2023/05/01', 1, NULL, 849, 999, 'after'),"
                                           "(16, 4, '2023/04/01', 1, NULL, 7, 7, 'e')");
const QStringList groupedSummary{
    "1,2,'B','2023/02/01',150,'b2','2023/03/31'",   "1,3,'C','2023/03/31',300,'c','2023/03/31'",
    "1,99,'D99','2023/01/01',50,'d','2023/03/31'",  "1,99,'SD計',NULL,500,NULL,'2023/03/31'",
    "2,1,'A','2023/03/15',1000,'a','2023/03/31'",   "2,99,'SD計',NULL,1000,NULL,'2023/03/31'",
    "3,99,'SD計',NULL,NULL,NULL,'2023/03/31'",      "3,99,'合計',NULL,1450,NULL,'2023/03/31'"};

QStringList summary(MainWindowFixture& f)
{
    return f.column(QStringLiteral("select quote(SD)||','||quote(KID)||','||quote(KNAM)||','||quote(TDT)||','"
                                   "||quote(ZG)||','||quote(TYO)||','||quote(SDT) from LKSZ order by rowid"));
}

// From the cash book's date field to the summary's date field by the keys,
// where the date is typed over.
bool toSummaryDate(MainWindowFixture& f, const QString& date)
{
    press(Qt::Key_Escape);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    if (focused() != f.window->ts2->b01dtE)
        return false;
    retype(date);
    return true;
}

// The KID of every row a grid shows, from the column titled KID.
QStringList gridKids(const DataGrid& grid)
{
    const QAbstractItemModel* model = grid.model();
    int column = 0;
    while (column < model->columnCount() && model->headerData(column, Qt::Horizontal).toString() != u"KID")
        ++column;
    QStringList kids;
    for (int row = 0; row < model->rowCount(); ++row)
        kids << model->index(row, column).data().toString();
    return kids;
}

}

class TestSummary : public QObject {
    Q_OBJECT

private slots:
    void buildsGroupedSummary();
    void emptyDateIsNoError();
    void failedBuildKeepsPreviousSummary_data();
    void failedBuildKeepsPreviousSummary();
    void accountListFollowsTheBuild();
    void unknownAccountTakesTheOneReached_data();
    void unknownAccountTakesTheOneReached();
};

// Typed from the keyboard, built with Enter on the button and again with
// Alt+S: the same rows both times, in the order written; a third build
// stopped part-way keeps them.
void TestSummary::buildsGroupedSummary()
{
    MainWindowFixture f;
    prepare(f, groupedRows, groupedAccounts);
    f.exec(QStringLiteral("create table LKSZ (SD Integer, KID Integer, KNAM nchar(40), TDT nchar(10), ZG Integer,"
                          " TYO nchar(60), SDT nchar(10)); insert into LKSZ (KNAM) values ('前回')"));
    QVERIFY(f.start());
    SummaryPage& p = *f.window->ts2;
    QCOMPARE(p.dg2->model()->rowCount(), 0);
    QVERIFY(toSummaryDate(f, QStringLiteral("2023/03/31")));
    QCOMPARE(f.window->a0P->text(), QStringLiteral("↑↓ｷｰで日付が変わります"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.b02skB);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(summary(f), groupedSummary);
    QCOMPARE(gridKids(*p.dg2), QStringList({"2", "3", "99", "99", "1", "99", "99", "99"}));

    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(summary(f), groupedSummary);
    QCOMPARE(p.dg2->model()->rowCount(), groupedSummary.size());
    // Each build counted the six accounts.
    QCOMPARE(f.dialogs.watched.size(), 2);
    QCOMPARE(f.dialogs.watched[1].done, 6);
    QCOMPARE(f.dialogs.watched[1].total, 6);

    // Stopped at its third account, a build for another date leaves the
    // summary of the last one.
    f.dialogs.stopAt = 3;
    p.b01dtE->setFocus();
    retype(QStringLiteral("2023/12/31"));
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(f.dialogs.texts(), QStringList({QStringLiteral("残高表の集計を中止しました。残高表は前回の集計のままです")}));
    QCOMPARE(summary(f), groupedSummary);
    QCOMPARE(p.dg2->model()->rowCount(), groupedSummary.size());
}

// Only rows without a date qualify for an empty as-of date.
void TestSummary::emptyDateIsNoError()
{
    MainWindowFixture f;
    prepare(f, groupedRows + QStringLiteral(", (17, 5, '', 1, NULL, 9, 9, 'undated')"), groupedAccounts);
    QVERIFY(f.start());
    QVERIFY(toSummaryDate(f, QString()));
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);

    QCOMPARE(f.dialogs.texts(), QStringList());
    // An empty date, like every empty value, is stored as NULL.
    QCOMPARE(summary(f), QStringList({"1,99,'SD計',NULL,NULL,NULL,NULL", "2,5,'F',NULL,9,'undated',NULL",
                                      "2,99,'SD計',NULL,9,NULL,NULL", "3,99,'SD計',NULL,NULL,NULL,NULL",
                                      "3,99,'合計',NULL,9,NULL,NULL"}));
}

void TestSummary::failedBuildKeepsPreviousSummary_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");

    const QString kept = QStringLiteral("。残高表は前回の集計のままです");
    QTest::newRow("KID with a letter") << "insert into AKZLST values ('x', 1, '', 'X', '', '', NULL)"
                                       << "口座 X (KID 'x') の KID 'x' は整数ではありません" + kept;
    QTest::newRow("KID NULL") << "insert into AKZLST values (NULL, 2, '', 'N', '', '', NULL)"
                              << "口座 N (KID '') の KID '' は整数ではありません" + kept;
    QTest::newRow("SD NULL") << "insert into AKZLST values (7, NULL, '', 'S', '', '', NULL)"
                             << "口座 S (KID '7') の SD '' は整数ではありません" + kept;
    QTest::newRow("no accounts") << "delete from AKZLST" << "口座リストに口座がありません" + kept;
    QTest::newRow("balance that is no number")
        << "insert into AKZDTY values (20, 3, '2023/03/02', 1, NULL, 1, 'abc', 'x')"
        << "C (KID '3') の行に残高表の列に合わない値があります" + kept;
    QTest::newRow("group sum beyond 64 bits")
        << "insert into AKZDTY values (20, 2, '2023/03/02', 1, NULL, 1, 9000000000000000000, 'x'),"
           " (21, 3, '2023/03/02', 1, NULL, 1, 9000000000000000000, 'y')"
        << "整数のオーバーフロー" + kept;
}

// A build that fails part-way leaves the last good summary in the table and
// in the grid, and says which account is at fault.
void TestSummary::failedBuildKeepsPreviousSummary()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    MainWindowFixture f;
    prepare(f, groupedRows, groupedAccounts);
    QVERIFY(f.start());
    QVERIFY(toSummaryDate(f, QStringLiteral("2023/03/31")));
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(summary(f), groupedSummary);
    f.exec(change);

    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);

    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(summary(f), groupedSummary);
    QCOMPARE(f.window->ts2->dg2->model()->rowCount(), groupedSummary.size());
}

// After a build the account list runs by SD, then KID, and the ledger page
// still shows the account its header names, stepping on from there.
void TestSummary::accountListFollowsTheBuild()
{
    MainWindowFixture f;
    prepare(f, groupedRows, groupedAccounts);
    QVERIFY(f.start());
    QVERIFY(toSummaryDate(f, QStringLiteral("2023/03/01")));
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    QCOMPARE(f.dialogs.texts(), QStringList());

    LedgerPage& ledger = *f.window->ts1;
    QCOMPARE(header(ledger), QStringList({"1", "A", ""}));
    QCOMPARE(gridCounts(*ledger.dg1), QStringList{"14"});
    QCOMPARE(gridKids(*f.window->ts3->dg3), QStringList({"2", "3", "99", "1", "5", "4"}));

    // Alt+S moved the focus to the button, as moving to it by keys would.
    QCOMPARE(focused(), f.window->ts2->b02skB);
    press(Qt::Key_Backtab);
    press(Qt::Key_Escape);
    press(Qt::Key_Left);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), ledger.a01idE);
    QStringList stepped;
    for (int n = 0; n < 4; ++n) {
        press(Qt::Key_Down);
        stepped << ledger.a01idE->text();
    }
    QCOMPARE(stepped, QStringList({"5", "4", "2", "3"}));
    QCOMPARE(gridCounts(*ledger.dg1), QStringList{"11"});
}

void TestSummary::unknownAccountTakesTheOneReached_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("header");

    QTest::newRow("built: the last account") << QString() << QStringList({"4", "E", ""});
    QTest::newRow("failed: the account at fault")
        << "insert into AKZDTY values (20, 3, '2023/03/02', 1, NULL, 1, 'abc', 'x')" << QStringList({"3", "C", ""});
}

// A ledger header naming no account of the list takes the account the build
// had reached in the list, which the list stays on.
void TestSummary::unknownAccountTakesTheOneReached()
{
    QFETCH(QString, change);
    QFETCH(QStringList, header);
    MainWindowFixture f;
    prepare(f, groupedRows, groupedAccounts);
    if (!change.isEmpty())
        f.exec(change);
    QVERIFY(f.start());
    QVERIFY(toLedger(f));
    retype(QStringLiteral("77"));
    press(Qt::Key_Escape);
    press(Qt::Key_Right);
    press(Qt::Key_Tab);
    QCOMPARE(focused(), f.window->ts2->b01dtE);
    retype(QStringLiteral("2023/03/31"));
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);

    QCOMPARE(::header(*f.window->ts1), header);
    QCOMPARE(f.dialogs.texts().size(), change.isEmpty() ? 0 : 1);
}

QTEST_MAIN(TestSummary)
#include "tst_summary.moc"

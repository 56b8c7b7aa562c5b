#include <QtTest>

#include <QLabel>
#include <QLineEdit>

#include "AccountListPage.h"
#include "CashBookPage.h"
#include "CursorModel.h"
#include "DataGrid.h"
#include "Keyboard.h"
#include "LedgerPage.h"
#include "MainWindowFixture.h"
#include "PageTrips.h"
#include "SummaryPage.h"

using namespace Keyboard;
using namespace PageTrips;

namespace {

// What a grid shows of one field, top to bottom.
QStringList shownColumn(const DataGrid& grid, const QString& field)
{
    const auto* model = static_cast<const CursorModel*>(grid.model());
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, model->columnOf(field)).data().toString();
    return values;
}

QStringList errors(const MainWindowFixture& f)
{
    QStringList texts;
    for (const ScriptedDialogs::Shown& shown : f.dialogs.shown) {
        if (shown.kind == ScriptedDialogs::Kind::Error)
            texts << shown.text;
    }
    return texts;
}

// Two accounts before start-up, instead of the seed row.
void prepareAccounts(MainWindowFixture& f)
{
    f.exec(QStringLiteral("create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40),"
                          " TNO nchar(10), KZNO nchar(20), BKO nchar(60))"));
    f.exec(QStringLiteral("insert into AKZLST values (1, 1, 'a', 'first', '001', '111', NULL),"
                          " (2, 1, 'b', 'second', '002', '222', NULL)"));
}

// The ledger's header after Up or Down in its account id field.
QString stepAccount(MainWindowFixture& f, Qt::Key key)
{
    LedgerPage& ledger = *f.window->ts1;
    ledger.a01idE->setFocus(Qt::TabFocusReason);
    press(key);
    return ledger.a01idE->text() + u' ' + ledger.a02nmL->text();
}

// The summary built on today's date, so that its grid is open.
void buildSummary(MainWindowFixture& f)
{
    SummaryPage& summary = *f.window->ts2;
    showPage(f, &summary);
    summary.b01dtE->setFocus(Qt::TabFocusReason);
    press(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
}

}

// A table another page changed is read again by every page that shows it,
// before that page is next shown; each page keeps its entry and its account.
class TestPagesAsStored : public QObject {
    Q_OBJECT

private slots:
    void importShowsOnItsPage_data();
    void importShowsOnItsPage();
    void pendingEditIsWrittenFirst();
    void accountListReachesTheLedger_data();
    void accountListReachesTheLedger();
    void restoredLedgerShowsOnEveryPage_data();
    void restoredLedgerShowsOnEveryPage();
};

void TestPagesAsStored::importShowsOnItsPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    // The entry page's count label, which F3 fills from the grid's row.
    QTest::addColumn<QString>("countLabel");

    QTest::newRow("AKZGIO") << QStringLiteral("現金.CSV")
                            << QByteArray("1,2022/10/07,,10,10,a\r\n2,2023/01/02,,300,310,new\r\n")
                            << int(Qt::Key_H) << QStringLiteral("ts5") << QStringLiteral("dg4") << QStringLiteral("CNT")
                            << QStringLiteral("select CNT from AKZGIO order by CNT") << QStringLiteral("d11cntL");
    QTest::newRow("AKZDTY") << QStringLiteral("明細.CSV")
                            << QByteArray("1,1,2022/10/01,3,,10,10,a\r\n2,1,2023/01/05,3,,20,30,new\r\n")
                            << int(Qt::Key_B) << QStringLiteral("ts1") << QStringLiteral("dg1") << QStringLiteral("CNT")
                            << QStringLiteral("select CNT from AKZDTY where KID = 1 order by CNT")
                            << QStringLiteral("a12cntL");
    QTest::newRow("AKZLST") << QStringLiteral("口座.CSV")
                            << QByteArray("1,1,a,first,001,111,\r\n2,1,b,second,002,222,\r\n") << int(Qt::Key_D)
                            << QStringLiteral("ts3") << QStringLiteral("dg3") << QStringLiteral("KID")
                            << QStringLiteral("select KID from AKZLST order by KID") << QString();
    QTest::newRow("LKSZ") << QStringLiteral("残高.CSV")
                          << QByteArray("1,1,first,2023/01/01,10,a,2023/01/31\r\n1,2,second,2023/01/01,5,b,2023/01/31\r\n")
                          << int(Qt::Key_F) << QStringLiteral("ts2") << QStringLiteral("dg2") << QStringLiteral("KID")
                          << QStringLiteral("select KID from LKSZ order by rowid") << QString();
}

void TestPagesAsStored::importShowsOnItsPage()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, letter);
    QFETCH(QString, page);
    QFETCH(QString, grid);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, countLabel);
    MainWindowFixture f;
    QVERIFY(f.start());
    auto* shownPage = f.window->findChild<QWidget*>(page);
    auto* shownGrid = f.window->findChild<DataGrid*>(grid);
    // The page has been shown once, and the summary's grid opened by a build.
    showPage(f, shownPage);
    if (page == u"ts2")
        buildSummary(f);

    writeCsv(file, bytes);
    importByKey(f, Qt::Key(letter));
    QCOMPARE(f.column(stored).size(), 2);
    showPage(f, shownPage);
    QCOMPARE(shownColumn(*shownGrid, key), f.column(stored));
    if (countLabel.isEmpty())
        return;
    shownGrid->setFocus();
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_F3);
    QCOMPARE(f.window->findChild<QLabel*>(countLabel)->text(), QStringLiteral("2"));
    QCOMPARE(errors(f), QStringList());
}

// A row typed into the grid and not yet written is written before the import
// (into the copy made for it), not left pending over rows the import
// replaced: the page then shows the rows imported, with no error.
void TestPagesAsStored::pendingEditIsWrittenFirst()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    CashBookPage& cashBook = *f.window->ts5;
    cashBook.dg4->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    cashBook.dg4->selectField(QStringLiteral("TYO"));
    type(QStringLiteral("edited"));
    press(Qt::Key_Return);
    QCOMPARE(f.dm.qgg.state(), Cursor::State::Edit);

    // The seed row as it was ("繰越" in code page 932), and one more.
    writeCsv(QStringLiteral("現金.CSV"), "1,2022/10/07,,10,10,\x8c\x4a\x89\x7a\r\n2,2023/01/02,,300,310,new\r\n");
    importByKey(f, Qt::Key_H);
    showPage(f, &cashBook);
    QCOMPARE(f.column(QStringLiteral("select TYO from AKZGIO order by CNT")), QStringList({"繰越", "new"}));
    QCOMPARE(shownColumn(*cashBook.dg4, QStringLiteral("TYO")), QStringList({"繰越", "new"}));
    QCOMPARE(errors(f), QStringList());
}

void TestPagesAsStored::accountListReachesTheLedger_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("imported") << false;
    QTest::newRow("typed into the account list") << true;
}

// The ledger's header names its account as now stored, and Up and Down step
// through the accounts now stored, from the list's current row.
void TestPagesAsStored::accountListReachesTheLedger()
{
    QFETCH(bool, typed);
    MainWindowFixture f;
    if (typed)
        prepareAccounts(f);
    QVERIFY(f.start());
    LedgerPage& ledger = *f.window->ts1;
    showPage(f, &ledger);
    const QString account = ledger.a01idE->text();
    if (typed) {
        AccountListPage& accounts = *f.window->ts3;
        showPage(f, &accounts);
        accounts.dg3->setFocus();
        accounts.dg3->selectField(QStringLiteral("KNAM"));
        type(QStringLiteral("renamed"));
        press(Qt::Key_Return);
        press(Qt::Key_Down);
        press(Qt::Key_Up);
    } else {
        writeCsv(QStringLiteral("口座.CSV"), "1,1,a,renamed,001,111,\r\n2,1,b,second,002,222,\r\n");
        importByKey(f, Qt::Key_D);
    }
    QCOMPARE(f.column(QStringLiteral("select KNAM from AKZLST order by KID")), QStringList({"renamed", "second"}));

    showPage(f, &ledger);
    QCOMPARE(ledger.a01idE->text(), account);
    QCOMPARE(ledger.a02nmL->text(), QStringLiteral("renamed"));
    QCOMPARE(ledger.a03knL->text(), QStringLiteral("111"));
    QCOMPARE(stepAccount(f, Qt::Key_Down), QStringLiteral("2 second"));
    QCOMPARE(stepAccount(f, Qt::Key_Down), QStringLiteral("1 renamed"));
}

void TestPagesAsStored::restoredLedgerShowsOnEveryPage_data()
{
    QTest::addColumn<bool>("fromCashBook");
    QTest::newRow("taken back on the CSV page") << false;
    QTest::newRow("taken back on the cash book") << true;
}

// Ctrl+Z puts back the copy made before an import: the cash book shows the
// rows as they were, whether it was hidden or shown, and keeps its entry; the
// ledger keeps its account and its entry.
void TestPagesAsStored::restoredLedgerShowsOnEveryPage()
{
    QFETCH(bool, fromCashBook);
    MainWindowFixture f;
    prepareAccounts(f);
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    const QStringList before = f.column(QStringLiteral("select CNT from AKZGIO order by CNT"));
    showPage(f, w.ts1);
    QCOMPARE(stepAccount(f, Qt::Key_Down), QStringLiteral("2 second"));
    w.ts1->a18tyoE->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("ledger entry"));
    showPage(f, w.ts5);
    w.ts5->d16tyE->setFocus(Qt::TabFocusReason);
    type(QStringLiteral("cash entry"));

    writeCsv(QStringLiteral("現金.CSV"), "1,2022/10/07,,10,10,a\r\n2,2023/01/02,,300,310,new\r\n");
    importByKey(f, Qt::Key_H);
    if (fromCashBook) {
        showPage(f, w.ts5);
        QCOMPARE(shownColumn(*w.ts5->dg4, QStringLiteral("CNT")), QStringList({"1", "2"}));
        w.ts5->dg4->setFocus();
    }
    press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Question);
    QCOMPARE(f.column(QStringLiteral("select CNT from AKZGIO order by CNT")), before);
    if (fromCashBook)
        QCOMPARE(shownColumn(*w.ts5->dg4, QStringLiteral("CNT")), before);

    showPage(f, w.ts5);
    QCOMPARE(shownColumn(*w.ts5->dg4, QStringLiteral("CNT")), before);
    QCOMPARE(w.ts5->d16tyE->text(), QStringLiteral("cash entry"));
    showPage(f, w.ts1);
    QCOMPARE(w.ts1->a01idE->text(), QStringLiteral("2"));
    QCOMPARE(w.ts1->a02nmL->text(), QStringLiteral("second"));
    QCOMPARE(w.ts1->a18tyoE->text(), QStringLiteral("ledger entry"));
}

QTEST_MAIN(TestPagesAsStored)
#include "tst_pagesasstored.moc"

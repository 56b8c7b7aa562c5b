#include <QtTest>

#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>

#include "AccountListPage.h"
#include "CashBookKeys.h"
#include "Cursor.h"
#include "LedgerPage.h"
#include "PageControl.h"
#include "SummaryPage.h"

using namespace CashBookKeys;

namespace {

// The columns of dg3, left to right.
enum Column { KID, SD, SYU, KNAM, TNO, KZNO, BKO };

const QString threeAccounts = QStringLiteral("(1, 1, '普通', '銀行A', '001', '1111', NULL),"
                                             "(2, 1, '普通', '銀行B', '002', '2222', NULL),"
                                             "(3, 2, '定期', '銀行C', '003', '3333', 'x')");

// Creates AKZLST with these rows before start-up, so the window loads them
// instead of its seed row.
void prepareAccounts(MainWindowFixture& f, const QString& values)
{
    f.exec(QStringLiteral("create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10),"
                          " KZNO nchar(20), BKO nchar(60))"));
    f.exec(QStringLiteral("insert into AKZLST values ") + values);
}

// Every stored account in the order the rows were written, quoted by SQLite.
QStringList accounts(MainWindowFixture& f)
{
    return f.column(QStringLiteral("select quote(KID)||' '||quote(SD)||' '||quote(SYU)||' '||quote(KNAM)||' '"
                                   "||quote(TNO)||' '||quote(KZNO)||' '||quote(BKO) from AKZLST order by rowid"));
}

// A window started on the accounts, on the account list page with
// the focus in its grid on the given row and column; none when the window
// did not start.
DataGrid* startInAccounts(MainWindowFixture& f, int row, Column column, const QString& values = threeAccounts)
{
    prepareAccounts(f, values);
    if (!f.start())
        return nullptr;
    DataGrid* dg3 = f.window->ts3->dg3;
    f.window->pc->setCurrentWidget(f.window->ts3);
    dg3->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int n = 0; n < row; ++n)
        press(Qt::Key_Down);
    for (int n = 0; n < column; ++n)
        press(Qt::Key_Right);
    return dg3;
}

// The answers a control gives the input method when it asks whether it may
// compose there, in the order asked.
class ComposeAnswers : public QObject {
public:
    explicit ComposeAnswers(QWidget* control) { control->installEventFilter(this); }
    QList<bool> answers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::InputMethodQuery)
            return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (!(query->queries() & Qt::ImEnabled))
            return false;
        watched->event(query);
        answers << query->value(Qt::ImEnabled).toBool();
        return true;
    }
};

QStringList shownNames(const DataGrid& grid)
{
    QStringList names;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        names << grid.model()->index(row, KNAM).data().toString();
    return names;
}

// The ledger page's account stepped with Up or Down in its account id
// field, and what its header then shows.
QStringList stepLedger(MainWindowFixture& f, Qt::Key key)
{
    LedgerPage& ledger = *f.window->ts1;
    f.window->pc->setCurrentWidget(&ledger);
    ledger.a01idE->setFocus(Qt::TabFocusReason);
    press(key);
    return {ledger.a01idE->text(), ledger.a02nmL->text(), ledger.a03knL->text()};
}

}

// The account list edited in place, and the in-place editing that every grid
// of the window shares.
class TestAccountList : public QObject {
    Q_OBJECT

private slots:
    void pageShowsTheAccounts();
    void renamedAccountReachesTheLedger();
    void downOnTheLastRowThenEscAddsNothing();
    void newAccountIsStoredAndSteppedTo();
    void ctrlDeleteAsksFirst_data();
    void ctrlDeleteAsksFirst();
    void equalAccountsStayApart();
    void refusedIdKeepsTheRowInEditing();
    void pendingEditFollowsTheSharedCursor_data();
    void pendingEditFollowsTheSharedCursor();
    void cellEditorKeepsTheGridsHintAndKeys();
    void cellTakesItsColumnsInputMethod_data();
    void cellTakesItsColumnsInputMethod();
    void directCellsStoreHalfWidth_data();
    void directCellsStoreHalfWidth();
    void everyGridWritesItsTable_data();
    void everyGridWritesItsTable();
};

void TestAccountList::cellTakesItsColumnsInputMethod_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("inputMethod");

    // Numbers and codes are typed half-width; names and notes in kana.
    QTest::newRow("KID") << int(KID) << false;
    QTest::newRow("SD") << int(SD) << false;
    QTest::newRow("種別") << int(SYU) << true;
    QTest::newRow("口座名") << int(KNAM) << true;
    QTest::newRow("支店番号") << int(TNO) << false;
    QTest::newRow("口座番号") << int(KZNO) << false;
    QTest::newRow("備考") << int(BKO) << true;
}

// The first key typed into a cell reaches the grid before any editor is
// open: the input method must be told the cell's mode as the cell is
// reached, or it composes that key, and the Tab after it, in a cell that
// takes none.
void TestAccountList::cellTakesItsColumnsInputMethod()
{
    QFETCH(int, column);
    QFETCH(bool, inputMethod);
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 1, Column(column));
    QVERIFY(dg3);

    ComposeAnswers asked(dg3);
    press(column == KID ? Qt::Key_Right : Qt::Key_Left);
    press(column == KID ? Qt::Key_Left : Qt::Key_Right);
    QVERIFY(!asked.answers.isEmpty());
    QCOMPARE(asked.answers.last(), inputMethod);

    press(Qt::Key_F2);
    QWidget* editor = dg3->cellEditor();
    QVERIFY(editor);
    QCOMPARE(editor->testAttribute(Qt::WA_InputMethodEnabled), inputMethod);
}

void TestAccountList::directCellsStoreHalfWidth_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("支店番号") << int(TNO) << "１３５" << "'135'";
    QTest::newRow("口座番号 with a hyphen") << int(KZNO) << "１２－３４５" << "'12-345'";
    QTest::newRow("口座番号, letters and a space") << int(KZNO) << "ＡＢ　１" << "'AB 1'";
    QTest::newRow("KID") << int(KID) << "１３" << "13";
    QTest::newRow("備考 keeps its form") << int(BKO) << "１３５" << "'１３５'";
}

// Full-width text reaches a cell without an input method by paste, or from
// an input method that does not ask: stored as the half-width keyboard
// types it.
void TestAccountList::directCellsStoreHalfWidth()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 1, Column(column));
    QVERIFY(dg3);

    type(typed);
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    const QString field = QStringList{"KID", "SD", "SYU", "KNAM", "TNO", "KZNO", "BKO"}.at(column);
    QCOMPARE(f.column(QStringLiteral("select quote(%1) from AKZLST where rowid = 2").arg(field)),
             QStringList{stored});
}

void TestAccountList::pageShowsTheAccounts()
{
    MainWindowFixture f;
    prepareAccounts(f, threeAccounts);
    QVERIFY(f.start());
    const DataGrid& dg3 = *f.window->ts3->dg3;
    QStringList titles;
    for (int c = 0; c < dg3.model()->columnCount(); ++c)
        titles << dg3.model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, QStringList({"KID", "SD", "種別", "口座名", "支店番号", "口座番号", "備考"}));
    QCOMPARE(shownNames(dg3), QStringList({"銀行A", "銀行B", "銀行C"}));
    QCOMPARE(dg3.model()->index(0, TNO).data().toString(), QStringLiteral("001"));
    const auto* title = f.window->ts3->findChild<QLabel*>(QStringLiteral("Label25"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("預金口座表(直接編集できます)"));
}

void TestAccountList::renamedAccountReachesTheLedger()
{
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 1, KNAM);
    QVERIFY(dg3);
    type(QStringLiteral("ﾐﾗｲ銀行"));
    press(Qt::Key_Return);
    QCOMPARE(accounts(f).at(1), QStringLiteral("2 1 '普通' '銀行B' '002' '2222' NULL"));
    press(Qt::Key_Up);

    QCOMPARE(accounts(f).at(1), QStringLiteral("2 1 '普通' 'ﾐﾗｲ銀行' '002' '2222' NULL"));
    QCOMPARE(dg3->currentIndex().row(), 0);
    QCOMPARE(stepLedger(f, Qt::Key_Down), QStringList({"2", "ﾐﾗｲ銀行", "2222"}));
    QCOMPARE(dg3->currentIndex().row(), 1);
    QCOMPARE(f.dialogs.texts(), QStringList());
}

void TestAccountList::downOnTheLastRowThenEscAddsNothing()
{
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 2, KID);
    QVERIFY(dg3);
    press(Qt::Key_Down);
    QCOMPARE(dg3->model()->rowCount(), 4);
    press(Qt::Key_Escape);

    QCOMPARE(dg3->model()->rowCount(), 3);
    QCOMPARE(dg3->currentIndex().row(), 2);
    press(Qt::Key_Up);
    QCOMPARE(accounts(f).size(), 3);
    QCOMPARE(f.dm.qkl.recordCount(), 3);
}

// The new account is written when the row is left with Up, keeps its place
// at the end of the list, and the ledger's stepping reaches it.
void TestAccountList::newAccountIsStoredAndSteppedTo()
{
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 2, KID);
    QVERIFY(dg3);
    press(Qt::Key_Down);
    type(QStringLiteral("4"));
    press(Qt::Key_Tab);
    type(QStringLiteral("2"));
    press(Qt::Key_Tab);
    type(QStringLiteral("ﾌﾂｳ"));
    press(Qt::Key_Tab);
    type(QStringLiteral("新銀行"));
    press(Qt::Key_Tab);
    type(QStringLiteral("058"));
    press(Qt::Key_Return);
    press(Qt::Key_Up);

    QCOMPARE(accounts(f).last(), QStringLiteral("4 2 'ﾌﾂｳ' '新銀行' '058' NULL NULL"));
    QCOMPARE(shownNames(*dg3), QStringList({"銀行A", "銀行B", "銀行C", "新銀行"}));
    QCOMPARE(stepLedger(f, Qt::Key_Down), QStringList({"4", "新銀行", ""}));
    QCOMPARE(stepLedger(f, Qt::Key_Up).first(), QStringLiteral("3"));
    QCOMPARE(f.dialogs.texts(), QStringList());
}

void TestAccountList::ctrlDeleteAsksFirst_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Cancel") << Dialogs::Answer::No << QStringList{"銀行A", "銀行B", "銀行C"};
    QTest::newRow("OK") << Dialogs::Answer::Yes << QStringList{"銀行A", "銀行C"};
}

void TestAccountList::ctrlDeleteAsksFirst()
{
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QStringList, names);
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 1, KNAM);
    QVERIFY(dg3);
    f.dialogs.answers << answer;
    press(Qt::Key_Delete, Qt::ControlModifier);

    QCOMPARE(f.dialogs.texts(), QStringList{"レコードを削除しますか？"});
    QCOMPARE(f.column(QStringLiteral("select KNAM from AKZLST order by rowid")), names);
    QCOMPARE(shownNames(*dg3), names);
    stepLedger(f, Qt::Key_Up);
    QCOMPARE(stepLedger(f, Qt::Key_Down).at(1), names.at(1));
}

// Three accounts alike in every column: one renamed, one deleted, and the
// third stored as it was.
void TestAccountList::equalAccountsStayApart()
{
    MainWindowFixture f;
    const QString same = QStringLiteral("(5, 1, '普通', '同じ', NULL, '1', NULL)");
    QVERIFY(startInAccounts(f, 0, KNAM, same + u',' + same + u',' + same));
    type(QStringLiteral("別"));
    press(Qt::Key_Down);
    press(Qt::Key_Delete, Qt::ControlModifier);

    QCOMPARE(accounts(f), QStringList({"5 1 '普通' '別' NULL '1' NULL", "5 1 '普通' '同じ' NULL '1' NULL"}));
    QCOMPARE(f.dm.qkl.recordCount(), 2);
}

void TestAccountList::refusedIdKeepsTheRowInEditing()
{
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 1, KID);
    QVERIFY(dg3);
    type(QStringLiteral("x1"));
    press(Qt::Key_Return);
    const QString refusal = QStringLiteral("KID 'x1' は整数ではありません。1200 や 1,200 の形で入力してください.");
    QCOMPARE(f.dialogs.texts(), QStringList{refusal});
    QVERIFY(dg3->cellEditor());
    QCOMPARE(focused(), dg3->cellEditor());
    press(Qt::Key_Up);
    QCOMPARE(f.dialogs.texts(), QStringList({refusal, refusal}));
    QCOMPARE(f.dm.qkl.recNo(), 1);

    retype(QStringLiteral("7"));
    press(Qt::Key_Up);
    QCOMPARE(f.dm.qkl.recNo(), 0);
    QCOMPARE(accounts(f).at(1), QStringLiteral("7 1 '普通' '銀行B' '002' '2222' NULL"));
}

void TestAccountList::pendingEditFollowsTheSharedCursor_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::newRow("written when the ledger steps the account") << false;
    QTest::newRow("discarded when the list is opened again") << true;
}

void TestAccountList::pendingEditFollowsTheSharedCursor()
{
    QFETCH(bool, reopen);
    MainWindowFixture f;
    DataGrid* dg3 = startInAccounts(f, 0, KNAM);
    QVERIFY(dg3);
    type(QStringLiteral("ﾍﾝｺｳ"));
    press(Qt::Key_Return);
    QCOMPARE(f.dm.qkl.state(), Cursor::State::Edit);

    if (reopen)
        f.window->ts1->uq3();
    const QStringList header = stepLedger(f, Qt::Key_Down);

    QCOMPARE(f.column(QStringLiteral("select KNAM from AKZLST order by rowid")).first(),
             reopen ? QStringLiteral("銀行A") : QStringLiteral("ﾍﾝｺｳ"));
    QCOMPARE(f.dm.qkl.state(), Cursor::State::Browse);
    QCOMPARE(shownNames(*dg3).first(), reopen ? QStringLiteral("銀行A") : QStringLiteral("ﾍﾝｺｳ"));
    QCOMPARE(header.at(1), QStringLiteral("銀行B"));
    QCOMPARE(f.dialogs.texts(), QStringList());
}

// While a cell editor is open the grid keeps its hint and the page's own
// grid keys wait; the first Esc undoes the cell, the next is the page's.
void TestAccountList::cellEditorKeepsTheGridsHintAndKeys()
{
    MainWindowFixture f;
    prepare(f, threeRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QVERIFY(intoGrid(p));
    type(QStringLiteral("m"));
    QVERIFY(p.dg4->cellEditor());
    QCOMPARE(f.window->a0P->text(), gridHint);
    press(Qt::Key_F3);
    press(Qt::Key_F5);
    QCOMPARE(entry(p).first(), QStringLiteral("新規"));
    QCOMPARE(focused(), p.dg4->cellEditor());

    press(Qt::Key_Escape);
    QVERIFY(!p.dg4->cellEditor());
    QCOMPARE(focused(), p.dg4);
    QCOMPARE(f.window->a0P->text(), gridHint);
    press(Qt::Key_Escape);
    QCOMPARE(focused(), p.d12dtE);
    QCOMPARE(f.window->a0P->text(), dateHint);

    // Leaving the grid from inside its editor is leaving the grid; the text
    // goes into the row, which stays pending until the row changes.
    p.dg4->setFocus();
    type(QStringLiteral("m"));
    p.d13sgE->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.window->a0P->text(), QString());
    QCOMPARE(p.dg4->currentIndex().data().toString(), QStringLiteral("m"));
    QCOMPARE(f.dm.qgg.state(), Cursor::State::Edit);
    QCOMPARE(rows(f).last(), QStringLiteral("30 '2023/02/10' 500 NULL 999 'ﾀｸｼｰ'"));
}

void TestAccountList::everyGridWritesItsTable_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");

    QTest::newRow("cash book") << "dg4" << 4 << "select TYO from AKZGIO where CNT = 10";
    QTest::newRow("account ledger") << "dg1" << 5 << "select TYO from AKZDTY where CNT = 1";
    QTest::newRow("balance summary") << "dg2" << 2 << "select KNAM from LKSZ where KID = 1";
    QTest::newRow("account list") << "dg3" << 6 << "select BKO from AKZLST where KID = 1";
}

// A value typed into any grid is written to that grid's table when the row
// changes.
void TestAccountList::everyGridWritesItsTable()
{
    QFETCH(QString, grid);
    QFETCH(int, column);
    QFETCH(QString, stored);
    MainWindowFixture f;
    prepare(f, threeRows);
    prepareAccounts(f, threeAccounts);
    f.exec(QStringLiteral("create table LKSZ (SD Integer, KID Integer, KNAM nchar(40), TDT nchar(10), ZG Integer,"
                          " TYO nchar(60), SDT nchar(10));"
                          "insert into LKSZ values (1, 1, '銀行A', '2022/10/01', 10, NULL, '2022/10/31'),"
                          " (1, 99, 'SD計', NULL, 10, NULL, '2022/10/31')"));
    QVERIFY(f.start());
    Builder& b = f.window->builder();
    b.stnm = QStringLiteral("LKSZ");
    b.swh = QStringLiteral(" order by SD, KID ");
    b.ucSql(SqlKind::Select);
    f.dm.qzs.close();
    f.dm.qzs.setSql(b.sqw);
    f.dm.qzs.open();
    auto* dg = f.window->findChild<DataGrid*>(grid);
    QVERIFY(dg);
    f.window->pc->setCurrentWidget(dg->parentWidget());
    dg->setFocus();
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int n = 0; n < column; ++n)
        press(Qt::Key_Right);
    const QStringList before = f.column(stored);
    type(QStringLiteral("memo"));
    press(Qt::Key_Return);
    QCOMPARE(f.column(stored), before);
    press(Qt::Key_Down);

    QCOMPARE(f.column(stored), QStringList{"memo"});
    QCOMPARE(f.dialogs.texts(), QStringList());
}

QTEST_MAIN(TestAccountList)
#include "tst_accountlist.moc"

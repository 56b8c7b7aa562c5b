/*
 * Drives the cash book page with key presses alone and judges it by the focus, the field texts,
 * the hint line, the grid and the stored rows. A case usually fills a fresh fixture's table,
 * starts the window and walks the entry fields in the order date, withdrawal, deposit, balance,
 * description, register button. Leaving an amount field previews the balance, and the button
 * stores the row, after which the page is back in new mode. The cases share no state, because each
 * data row builds its own MainWindowFixture.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "CashBookKeys.h"
#include "CashBookPage.h"
#include "Cursor.h"
#include "Fields.h"
#include "MainWindowFixture.h"
#include "PageControl.h"

using namespace CashBookKeys;

namespace {

// The display width of the field under each grid column, in grid order.
QList<int> displayWidths(const DataGrid& grid)
{
    // The widths are looked up by field name through the grid's cursor, so the order of the result
    // is set by this list and not by the order of the cursor's fields.
    QList<int> widths;
    for (const QString& field : {"DT", "SG", "NG", "ZG", "TYO", "CNT"})
        widths << grid.cursor().displayWidth(grid.cursor().fieldIndex(field));
    return widths;
}

}

// Entry through the cash book page: a new row, a modified row, a search and
// the grid's keys, each typed as a user types it.
class TestCashBook : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot whose name ends in _data first, then runs its partner once for each
    // row added there. The two names must therefore change together.
    void registersTypedRow_data();
    void registersTypedRow();
    void modifiesRowTakenFromGrid_data();
    void modifiesRowTakenFromGrid();
    void searchesDescriptions_data();
    void searchesDescriptions();
    void gridKeys_data();
    void gridKeys();
    void escapeWalksBackToTabs();
    void gridTakesWidthsFromCatalogue();
};

void TestCashBook::registersTypedRow_data()
{
    // Both ways of registering must end in the same stored row, so the flag changes only the last
    // key presses.
    QTest::addColumn<bool>("altR");
    QTest::newRow("Enter on the button") << false;
    QTest::newRow("Alt+R from the description") << true;
}

// Rows are inserted out of CNT order and CNT has gaps, so that the last row,
// the previous balance and the next number can only come out right when they
// follow CNT rather than the insertion order or the row count.
void TestCashBook::registersTypedRow()
{
    QFETCH(bool, altR);
    MainWindowFixture f;
    // The rows go in before start(), because the opening entry already depends on them: the date
    // field comes up with the date of CNT 9, the highest number, although CNT 5 was inserted last.
    prepare(f, QStringLiteral("(9, '2023/01/31', 200, NULL, 1500, 'ﾊﾞｽ'),"
                              "(2, '2023/01/05', NULL, 2000, 2000, '繰越'),"
                              "(5, '2023/01/20', 300, NULL, 1700, NULL)"));
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QCOMPARE(focused(), p.d12dtE);
    QCOMPARE(p.d12dtE->text(), QStringLiteral("2023/01/31"));
    QCOMPARE(f.window->a0P->text(), dateHint);

    // Down adds a day, here across the month's end from 01/31 to 02/01, and Shift+Down adds a
    // month.
    press(Qt::Key_Down);
    QCOMPARE(p.d12dtE->text(), QStringLiteral("2023/02/01"));
    press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(p.d12dtE->text(), QStringLiteral("2023/03/01"));

    press(Qt::Key_Return);
    QCOMPARE(focused(), p.d13sgE);
    QCOMPARE(f.window->a0P->text(), QString());
    QCOMPARE(controlColor(p.d13sgE), Colors::focused);
    QVERIFY(controlColor(p.d12dtE) != Colors::focused);
    type(QStringLiteral("300"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.d14ngE);
    // The preview is the last balance less the withdrawal plus the deposit: 1500 - 300 = 1200,
    // then 1200 + 50 = 1250. Starting from the row inserted last would give 1400 here.
    QCOMPARE(p.d15zgE->text(), QStringLiteral("1200"));
    type(QStringLiteral("50"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.d15zgE);
    QCOMPARE(p.d15zgE->text(), QStringLiteral("1250"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.d16tyE);
    QCOMPARE(f.window->a0P->text(), searchHint);
    type(QStringLiteral("ｺｰﾋｰ O'Neil"));
    // The wait keeps the event loop running after Alt+R, so that a click delivered by a timer has
    // been handled before the results are compared. Enter on the focused button needs no such
    // wait.
    if (altR) {
        press(Qt::Key_R, Qt::AltModifier);
        QTest::qWait(200);
    } else {
        press(Qt::Key_Return);
        QCOMPARE(focused(), p.d17rgB);
        press(Qt::Key_Return);
    }

    // Every box shown is recorded by the fixture, so an empty list means that the registration
    // went through without a message.
    QCOMPARE(f.dialogs.texts(), QStringList());
    // The new row gets CNT 10, one more than the highest number, where the row count would have
    // led to 4. The apostrophe is doubled because the values are listed as SQL literals; the
    // stored text has one.
    QCOMPARE(rows(f), QStringList({QStringLiteral("2 '2023/01/05' NULL 2000 2000 '繰越'"),
                                   QStringLiteral("5 '2023/01/20' 300 NULL 1700 NULL"),
                                   QStringLiteral("9 '2023/01/31' 200 NULL 1500 'ﾊﾞｽ'"),
                                   QStringLiteral("10 '2023/03/01' 300 50 1250 'ｺｰﾋｰ O''Neil'")}));
    // The date field is refilled from the new last row as it takes the focus.
    QCOMPARE(entry(p), QStringList({QStringLiteral("新規"), QString(), QStringLiteral("2023/03/01"), QString(),
                                    QString(), QString(), QString()}));
    QCOMPARE(focused(), p.d12dtE);
    QCOMPARE(f.window->a0P->text(), dateHint);
    QCOMPARE(gridCounts(*p.dg4), QStringList({"2", "5", "9", "10"}));
    QCOMPARE(p.dg4->currentIndex().row(), 3);
}

void TestCashBook::modifiesRowTakenFromGrid_data()
{
    // The ups column counts the steps from the last row, where the grid is entered: with three
    // rows, 2 reaches CNT 10 and 1 reaches CNT 20.
    QTest::addColumn<int>("ups");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("afterWithdrawal");
    QTest::addColumn<QString>("afterDeposit");
    QTest::addColumn<QStringList>("stored");

    // The previous balance of the first row is 0, whatever its own balance;
    // the rows after the modified one carry its balance on.
    QTest::newRow("first row") << 2
                               << QStringList{"修正", "10", "2023/02/01", "", "3000", "3000", "繰越"} << "2930"
                               << "-65"
                               << QStringList{"10 '2023/02/02' 70 5 -65 'ﾒﾓ'",
                                              "20 '2023/02/05' 100 20 -145 NULL",
                                              "30 '2023/02/10' 500 NULL -645 'ﾀｸｼｰ'"};
    // The balance before CNT 20 is 3000. A withdrawal of 70 with the old deposit of 20 gives 2950,
    // and the deposit of 5 then gives 2935. CNT 30 follows with 2935 - 500 = 2435.
    QTest::newRow("middle row") << 1 << QStringList{"修正", "20", "2023/02/05", "100", "20", "2920", ""}
                                << "2950"
                                << "2935"
                                << QStringList{"10 '2023/02/01' NULL 3000 3000 '繰越'",
                                               "20 '2023/02/06' 70 5 2935 'ﾒﾓ'",
                                               "30 '2023/02/10' 500 NULL 2435 'ﾀｸｼｰ'"};
}

// Takes a row with F3, types over its fields and registers it. The number must stay the same
// throughout, so that the row is updated in place and no fourth row appears.
void TestCashBook::modifiesRowTakenFromGrid()
{
    QFETCH(int, ups);
    QFETCH(QStringList, taken);
    QFETCH(QString, afterWithdrawal);
    QFETCH(QString, afterDeposit);
    QFETCH(QStringList, stored);
    MainWindowFixture f;
    prepare(f, threeRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QVERIFY(intoGrid(p));
    for (int n = 0; n < ups; ++n)
        press(Qt::Key_Up);
    press(Qt::Key_F3);
    QCOMPARE(entry(p), taken);
    QCOMPARE(focused(), p.d12dtE);
    QCOMPARE(f.window->a0P->text(), dateHint);

    // One Down moves the date on by a day. The fields are already filled in modify mode, so the
    // texts below go in with retype, which replaces what is there.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    retype(QStringLiteral("70"));
    press(Qt::Key_Return);
    // For the first row the preview starts from 0: 0 - 70 + 3000 = 2930, and with the deposit
    // changed to 5 it becomes -65. A negative balance is accepted.
    QCOMPARE(p.d15zgE->text(), afterWithdrawal);
    retype(QStringLiteral("5"));
    press(Qt::Key_Return);
    QCOMPARE(p.d15zgE->text(), afterDeposit);
    press(Qt::Key_Return);
    retype(QStringLiteral("ﾒﾓ"));
    press(Qt::Key_Return);
    QCOMPARE(p.d11cntL->text(), taken[1]);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(rows(f), stored);
    // Registering ends modify mode: the number is cleared, and the date comes from the last row,
    // CNT 30, not from the row just modified.
    QCOMPARE(entry(p), QStringList({QStringLiteral("新規"), QString(), QStringLiteral("2023/02/10"), QString(),
                                    QString(), QString(), QString()}));
    QCOMPARE(focused(), p.d12dtE);
}

void TestCashBook::searchesDescriptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("matches");
    QTest::addColumn<QString>("storedDescription");

    // The text may stand anywhere in the description, and % and _ act as wildcards. '交%費' finds
    // 交通費 but not 予備費, which has no 交, while '10%引' finds its row because a wildcard also matches
    // a literal percent sign. The last column is the SQL literal of the typed text, so a lone
    // apostrophe becomes four.
    QTest::newRow("single quote") << "O'Neil" << QStringList{"2", "5"} << "'O''Neil'";
    QTest::newRow("quote alone") << "'" << QStringList{"2", "5"} << "''''";
    QTest::newRow("percent as a wildcard") << "交%費" << QStringList{"4"} << "'交%費'";
    QTest::newRow("percent in the text") << "10%引" << QStringList{"3"} << "'10%引'";
    QTest::newRow("underscore as a wildcard") << "昼_" << QStringList{"6"} << "'昼_'";
    QTest::newRow("nothing matches") << "ﾅｼ" << QStringList{} << "'ﾅｼ'";
    QTest::newRow("empty text keeps every row") << "" << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                                                << "NULL";
}

// A search narrows the grid, but neither the previous balance of the
// preview, which is the table's last row's, nor the numbering of a new row.
void TestCashBook::searchesDescriptions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, matches);
    // The last row by CNT is 7 with a balance of 600, so a withdrawal of 100 previews 500 for
    // every search. Taking the last match instead would give 600 for the search that finds only
    // CNT 4.
    const QString preview = QStringLiteral("500");
    QFETCH(QString, storedDescription);
    MainWindowFixture f;
    prepare(f, QStringLiteral("(4, '2022/11/04', 150, NULL, 700, '交通費'),"
                              "(1, '2022/11/01', NULL, 1000, 1000, '繰越'),"
                              "(7, '2022/11/07', 20, NULL, 600, '予備費'),"
                              "(2, '2022/11/02', 100, NULL, 900, 'O''Neil 書店'),"
                              "(6, '2022/11/06', 30, NULL, 620, '昼食'),"
                              "(3, '2022/11/03', 50, NULL, 850, '10%引き 食品'),"
                              "(5, '2022/11/05', 50, NULL, 650, 'O''Neil 雑誌')"));
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    // Four Enters lead from the date to the description with both amounts left empty.
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Return);
    QCOMPARE(focused(), p.d16tyE);
    type(text);
    QCOMPARE(p.d16tyE->text(), text);
    press(Qt::Key_F1);

    QCOMPARE(focused(), p.dg4);
    QCOMPARE(f.window->a0P->text(), gridHint);
    QCOMPARE(gridCounts(*p.dg4), matches);
    // Without a match there is no current row to examine. Otherwise the grid stands on the last
    // match, in the description column.
    if (!matches.isEmpty()) {
        QCOMPARE(p.dg4->currentIndex().row(), matches.size() - 1);
        QCOMPARE(p.dg4->model()->headerData(p.dg4->currentIndex().column(), Qt::Horizontal).toString(),
                 QStringLiteral("摘要"));
    }
    // Searching changes neither the mode nor the typed text, which is why the same text is stored
    // as the description further down.
    QCOMPARE(p.d10modL->text(), QStringLiteral("新規"));
    QCOMPARE(p.d16tyE->text(), text);

    press(Qt::Key_F5);
    QCOMPARE(focused(), p.d12dtE);
    press(Qt::Key_Return);
    type(QStringLiteral("100"));
    press(Qt::Key_Return);
    QCOMPARE(p.d15zgE->text(), preview);
    for (int n = 0; n < 3; ++n)
        press(Qt::Key_Return);
    QCOMPARE(focused(), p.d17rgB);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    // Both values go into one arg() call, which replaces the placeholders in a single pass. A
    // percent sign inside the description is then not read as a placeholder.
    QCOMPARE(f.column(QStringLiteral("select quote(SG)||' '||quote(ZG)||' '||quote(TYO) from AKZGIO where CNT = 8")),
             QStringList{QStringLiteral("100 %1 %2").arg(preview, storedDescription)});
    QCOMPARE(f.column(QStringLiteral("select count(*) from AKZGIO")), QStringList{"8"});
    // All eight rows are back in the grid, so registering also lifts the search.
    QCOMPARE(gridCounts(*p.dg4).size(), 8);
}

void TestCashBook::gridKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("currentRow");

    // Only Esc moves the grid to the last row, index 2, whose date fills the new entry. F1 and F5
    // leave it on row 0, and F1 takes just the description from there: 繰越 belongs to CNT 10, while
    // the rest still belongs to CNT 20.
    QTest::newRow("Esc resets to new mode")
        << Qt::Key_Escape << dateHint << QStringList{"新規", "", "2023/02/10", "", "", "", ""} << 2;
    QTest::newRow("F1 copies the description")
        << Qt::Key_F1 << searchHint << QStringList{"修正", "20", "2023/02/05", "100", "20", "2920", "繰越"} << 0;
    QTest::newRow("F5 keeps modify mode")
        << Qt::Key_F5 << dateHint << QStringList{"修正", "20", "2023/02/05", "100", "20", "2920", ""} << 0;
}

// The grid is left in modify mode, standing on a row other than the one
// being modified, so that each key shows what it keeps and what it drops.
void TestCashBook::gridKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, hint);
    QFETCH(QStringList, after);
    QFETCH(int, currentRow);
    MainWindowFixture f;
    prepare(f, threeRows);
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QVERIFY(intoGrid(p));
    press(Qt::Key_Up);
    press(Qt::Key_F3);
    // The limit of ten presses makes a broken tab order fail at the next comparison instead of
    // looping for ever.
    for (int n = 0; n < 10 && focused() != p.dg4; ++n)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), p.dg4);
    QCOMPARE(f.window->a0P->text(), gridHint);
    // CNT 20 is being modified, so standing on CNT 10 makes any value taken from the wrong row
    // visible.
    press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(p.dg4->currentIndex().row(), 0);

    press(key);

    QCOMPARE(entry(p), after);
    QCOMPARE(focused(), key == Qt::Key_F1 ? static_cast<QWidget*>(p.d16tyE) : static_cast<QWidget*>(p.d12dtE));
    QCOMPARE(f.window->a0P->text(), hint);
    QCOMPARE(gridCounts(*p.dg4), QStringList({"10", "20", "30"}));
    QCOMPARE(p.dg4->currentIndex().row(), currentRow);
    QCOMPARE(f.dialogs.texts(), QStringList());
}

void TestCashBook::escapeWalksBackToTabs()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Return);
    QCOMPARE(focused(), p.d16tyE);
    // The fields are listed in reverse order of entry, one Escape for each. Comparing object names
    // makes a failure say which field had the focus.
    for (QLineEdit* field : {p.d15zgE, p.d14ngE, p.d13sgE, p.d12dtE}) {
        press(Qt::Key_Escape);
        QCOMPARE(focusedName(), field->objectName());
    }
    QCOMPARE(f.window->a0P->text(), dateHint);
    // From the date field, one more Escape leaves the page for the tab bar, and the hint goes with
    // it.
    press(Qt::Key_Escape);
    QCOMPARE(focused(), f.window->pc->tabBar());
    QCOMPARE(f.window->a0P->text(), QString());
    QCOMPARE(f.dialogs.texts(), QStringList());
}

// Widths come from the catalogue at every load, a search's included: a
// width written into the program would not follow the changed DPW.
void TestCashBook::gridTakesWidthsFromCatalogue()
{
    MainWindowFixture f;
    // The width is changed before the window starts, so that the first load already has to use it.
    f.exec(QStringLiteral("update AAATST set DPW = 15 where TBID = 3 and CNAM = 'ZG'"));
    QVERIFY(f.start());
    CashBookPage& p = *f.window->ts5;
    QStringList titles;
    for (int c = 0; c < p.dg4->model()->columnCount(); ++c)
        titles << p.dg4->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, QStringList({"日付", "出金額", "入金額", "残高", "摘要", "CNT"}));
    const QList<int> widths{10, 10, 10, 15, 20, 6};
    QCOMPARE(displayWidths(*p.dg4), widths);
    // Pixel widths depend on the font, so they are only compared with each other: 15 characters
    // must be wider than 10, and 6 narrower.
    QVERIFY(p.dg4->columnWidth(3) > p.dg4->columnWidth(1));
    QVERIFY(p.dg4->columnWidth(5) < p.dg4->columnWidth(1));

    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Return);
    // The search loads the grid a second time, and the balance column must still be 15 wide
    // afterwards.
    type(QStringLiteral("繰"));
    press(Qt::Key_F1);
    QCOMPARE(gridCounts(*p.dg4), QStringList{"1"});
    QCOMPARE(displayWidths(*p.dg4), widths);
}

QTEST_MAIN(TestCashBook)
#include "tst_cashbook.moc"

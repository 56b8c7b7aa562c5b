/*
 * Drives the ledger page by key presses and checks the focus, the entry fields, the grid and the
 * stored rows that result. Keys go to whichever control has the focus, so the order of presses is
 * part of each test. Enter leads from the account through date, category, payment or receipt,
 * balance and description to the register button. Each test builds its own window fixture, so rows
 * registered by one are not seen by the next. The expected values rest on the starting rows:
 * account 1 has rows 1, 3 and 5 and ends at 750, account 2 has rows 2 and 4 and ends at 4000,
 * account 3 has none.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "LedgerKeys.h"

using namespace LedgerKeys;

// Entry through the account ledger page, typed as a user types it: the
// account chosen with Up and Down, a new row, a modified row, the category
// keys and a search within the account.
class TestLedgerPage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there, so the two names must change together.
    void registersTypedRow_data();
    void registersTypedRow();
    void accountStepsWrap_data();
    void accountStepsWrap();
    void categoryKeys_data();
    void categoryKeys();
    void modifiesRowTakenFromGrid_data();
    void modifiesRowTakenFromGrid();
    void modificationStaysInItsAccount();
    void searchStaysInAccount();
    void takeFromEmptyGridChangesNothing();
};

// The category decides which amount field Enter opens. Account 2 ends at 4000, so 500 paid out
// under category 12 gives 3500 and 500 received under 10 gives 4500. The stored text lists number,
// account, date, category, payment, receipt, balance and description, with NULL for the unused
// amount.
void TestLedgerPage::registersTypedRow_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("amountField");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("stored");

    QTest::newRow("payment, category 12") << "12" << "a15hgE" << "3500" << "6 2 '2023/01/07' 12 500 NULL 3500 'ﾃﾞﾝｷ'";
    QTest::newRow("receipt, category 10") << "10" << "a16ugE" << "4500" << "6 2 '2023/01/07' 10 NULL 500 4500 'ﾃﾞﾝｷ'";
}

// The second account's rows interleave with the first's, so the row number
// and the balance come out right only when they follow the whole table and
// the chosen account respectively.
void TestLedgerPage::registersTypedRow()
{
    QFETCH(QString, category);
    QFETCH(QString, amountField);
    QFETCH(QString, balance);
    QFETCH(QString, stored);
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    // QVERIFY returns from the test on failure, so the reference below is bound only to a page
    // that exists.
    QVERIFY(page);
    LedgerPage& p = *page;
    QCOMPARE(header(p), QStringList({"1", "銀行A", "1111"}));
    QCOMPARE(f.window->a0P->text(), QStringLiteral("↑↓ｷｰで口座が変わります"));

    press(Qt::Key_Down);
    QCOMPARE(header(p), QStringList({"2", "銀行B", "2222"}));
    QCOMPARE(gridCounts(*p.dg1), QStringList({"2", "4"}));
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.a13dtE);
    QCOMPARE(p.a13dtE->text(), QStringLiteral("2023/01/06"));
    // Down in the date field moves the date on a day, from 01/06 to the 01/07 expected in the
    // stored row; in the account field the same key changes the account.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.a14kbE);
    type(category);
    press(Qt::Key_Return);
    QCOMPARE(focusedName(), amountField);
    type(QStringLiteral("500"));
    press(Qt::Key_Return);
    // The balance is already filled in when the focus arrives, before anything is registered.
    QCOMPARE(focused(), p.a17zgE);
    QCOMPARE(p.a17zgE->text(), balance);
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.a18tyoE);
    type(QStringLiteral("ﾃﾞﾝｷ"));
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.a19rgB);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(rows(f).last(), stored);
    // Together with the last row's number 6, the count shows that one row was added to the five
    // and none was replaced.
    QCOMPARE(rows(f).size(), 6);
    // Registration clears the entry but keeps the date and the account, ready for another row in
    // the same account.
    QCOMPARE(entry(p), QStringList({"新規", "", "2023/01/07", "", "", "", "", ""}));
    QCOMPARE(focused(), p.a13dtE);
    QCOMPARE(header(p), QStringList({"2", "銀行B", "2222"}));
    QCOMPARE(gridCounts(*p.dg1), QStringList({"2", "4", "6"}));
}

void TestLedgerPage::accountStepsWrap_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("counts");

    const QStringList first{"1", "銀行A", "1111"};
    const QStringList last{"3", "銀行C", "3333"};
    QTest::newRow("Down") << QList<Qt::Key>{Qt::Key_Down} << QStringList{"2", "銀行B", "2222"}
                          << QStringList{"2", "4"};
    // Account 3 has no rows, so the grid must become empty and not keep those of account 1.
    QTest::newRow("Up on the first wraps to the last") << QList<Qt::Key>{Qt::Key_Up} << last << QStringList{};
    QTest::newRow("Down on the last wraps to the first")
        << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << first << QStringList{"1", "3", "5"};
    // The steps go 1, 3, 1, 2, 1, crossing the end of the list in both directions.
    QTest::newRow("back and forth") << QList<Qt::Key>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                    << first << QStringList{"1", "3", "5"};
}

// The list is ordered by KID whatever the stored order; the entry typed so
// far survives every step.
void TestLedgerPage::accountStepsWrap()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, counts);
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    // Two Enters reach the category field and two Escapes lead back, which leaves an unfinished
    // entry behind with the focus on the account, where Up and Down change it.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    type(QStringLiteral("12"));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    QCOMPARE(focused(), p.a01idE);
    const QStringList typed = entry(p);

    for (Qt::Key key : keys)
        press(key);

    QCOMPARE(header(p), shown);
    QCOMPARE(gridCounts(*p.dg1), counts);
    QCOMPARE(entry(p), typed);
    QCOMPARE(focused(), p.a01idE);
    QCOMPARE(f.dialogs.texts(), QStringList());
}

// Both amounts are filled beforehand with 7 and 8, so a field that was cleared can be told from
// one left alone. Enter in the category empties the amount that does not apply, while Escape from
// the balance only picks the field to go back to and keeps both. With no usable number the focus
// stays put and a message appears.
void TestLedgerPage::categoryKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QStringList>("texts");

    const QStringList both{"7", "8"};
    // 10 is still a receipt and 11 already a payment.
    QTest::newRow("Enter, 10") << Qt::Key_Return << "a14kbE" << "10" << "a16ugE" << QStringList{"", "8"}
                               << QStringList{};
    QTest::newRow("Enter, 11") << Qt::Key_Return << "a14kbE" << "11" << "a15hgE" << QStringList{"7", ""}
                               << QStringList{};
    QTest::newRow("Enter, negative") << Qt::Key_Return << "a14kbE" << "-3" << "a16ugE" << QStringList{"", "8"}
                                     << QStringList{};
    QTest::newRow("Enter, empty") << Qt::Key_Return << "a14kbE" << "" << "a14kbE" << both
                                  << QStringList{"区分を入力してください(10未満:入金 11以上:出金)"};
    QTest::newRow("Enter, no number") << Qt::Key_Return << "a14kbE" << "1x" << "a14kbE" << both
                                      << QStringList{"'1x' は整数ではありません."};
    QTest::newRow("Esc in balance, 10") << Qt::Key_Escape << "a17zgE" << "10" << "a16ugE" << both << QStringList{};
    QTest::newRow("Esc in balance, 11") << Qt::Key_Escape << "a17zgE" << "11" << "a15hgE" << both << QStringList{};
    QTest::newRow("Esc in balance, empty")
        << Qt::Key_Escape << "a17zgE" << "" << "a17zgE" << both << QStringList{"'' は整数ではありません."};
    QTest::newRow("Esc in balance, no number")
        << Qt::Key_Escape << "a17zgE" << "ab" << "a17zgE" << both << QStringList{"'ab' は整数ではありません."};
}

void TestLedgerPage::categoryKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, from);
    QFETCH(QString, category);
    QFETCH(QString, to);
    QFETCH(QStringList, amounts);
    QFETCH(QStringList, texts);
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    // The category comes last so that it holds the focus for the typing that follows; an empty
    // string there types nothing.
    for (auto [field, text] : {std::pair{p.a15hgE, "7"}, std::pair{p.a16ugE, "8"}, std::pair{p.a14kbE, ""}}) {
        field->setFocus(Qt::TabFocusReason);
        type(QString::fromUtf8(text));
    }
    type(category);
    // The focus is set directly, so the Escape cases start in the balance field without Enter in
    // the category having cleared an amount first.
    p.findChild<QLineEdit*>(from)->setFocus(Qt::TabFocusReason);
    // Drops what the preparation may have raised, so the comparison at the end sees only the
    // messages of the key under test.
    f.dialogs.shown.clear();

    press(key);

    QCOMPARE(focusedName(), to);
    QCOMPARE(QStringList({p.a15hgE->text(), p.a16ugE->text()}), amounts);
    QCOMPARE(f.dialogs.texts(), texts);
}

void TestLedgerPage::modifiesRowTakenFromGrid_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QStringList>("stored");

    // The first row of an account starts from 0, although another account's
    // row comes before it in the table; the account's rows after the modified
    // one carry its balance on, the other account's stay as they were.
    QTest::newRow("first row of the account")
        << 0 << QStringList{"修正", "1", "2023/01/01", "1", "", "1000", "1000", "繰越"} << "1200" << "1200"
        << QStringList{"1 1 '2023/01/01' 1 NULL 1200 1200 '繰越'", "3 1 '2023/01/05' 12 300 NULL 900 'ｶﾞｽ'",
                       "5 1 '2023/01/09' 5 NULL 50 950 '利息'"};
    // Row 3 starts from row 1's balance: 1000 - 200 = 800, and row 5 then becomes 800 + 50 = 850.
    // In the case above, 1200 - 300 = 900 and 900 + 50 = 950.
    QTest::newRow("second row of the account")
        << 1 << QStringList{"修正", "3", "2023/01/05", "12", "300", "", "700", "ｶﾞｽ"} << "200" << "800"
        << QStringList{"3 1 '2023/01/05' 12 200 NULL 800 'ｶﾞｽ'", "5 1 '2023/01/09' 5 NULL 50 850 '利息'"};
}

void TestLedgerPage::modifiesRowTakenFromGrid()
{
    QFETCH(int, row);
    QFETCH(QStringList, taken);
    QFETCH(QString, amount);
    QFETCH(QString, preview);
    QFETCH(QStringList, stored);
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    QVERIFY(intoGrid(p));
    // Ctrl+Home fixes the starting point, so the count of Down presses equals the row index
    // wherever the grid cursor stood.
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int n = 0; n < row; ++n)
        press(Qt::Key_Down);
    press(Qt::Key_F3);
    QCOMPARE(entry(p), taken);
    QCOMPARE(focused(), p.a13dtE);
    const QStringList before = rows(f);

    press(Qt::Key_Return);
    press(Qt::Key_Return);
    retype(amount);
    press(Qt::Key_Return);
    QCOMPARE(focused(), p.a17zgE);
    QCOMPARE(p.a17zgE->text(), preview);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QStringList expected = before;
    // Each expected row replaces the old one with the same number. The anchor and the space after
    // the number keep 1 from matching a longer number, and rows not named in the data must come
    // back unchanged.
    for (const QString& row : stored)
        expected.replaceInStrings(QRegularExpression(u'^' + row.section(u' ', 0, 0) + QStringLiteral(" .*")), row);
    QCOMPARE(rows(f), expected);
    QCOMPARE(entry(p).first(), QStringLiteral("新規"));
    QCOMPARE(gridCounts(*p.dg1), QStringList({"1", "3", "5"}));
}

// A row taken from the first account and registered under the second's id
// would move to that account; it is refused and the entry kept.
void TestLedgerPage::modificationStaysInItsAccount()
{
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    QVERIFY(intoGrid(p));
    // The cursor enters the grid on the account's last row, 5, so one Up gives row 3.
    press(Qt::Key_Up);
    press(Qt::Key_F3);
    QCOMPARE(p.a12cntL->text(), QStringLiteral("3"));
    // The bound ends the loop if Tab never reaches the grid; the comparison after it then fails
    // instead of the test hanging.
    for (int n = 0; n < 10 && focused() != p.dg1; ++n)
        press(Qt::Key_Tab);
    QCOMPARE(focused(), p.dg1);
    press(Qt::Key_Escape);
    QCOMPARE(focused(), p.a01idE);
    QCOMPARE(p.a11modL->text(), QStringLiteral("修正"));
    retype(QStringLiteral("2"));
    QStringList typed = entry(p);
    const QStringList before = rows(f);

    press(Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);

    QCOMPARE(f.dialogs.texts(),
             QStringList{QStringLiteral("CNT 3 の行は口座ID 1 の行です。口座ID 2 の行としては修正できません")});
    QCOMPARE(rows(f), before);
    // The Alt key passed over the balance field, whose preview ran as on the
    // way to the button; the rest stays as typed.
    QStringList kept = entry(p);
    // Index 6 is the balance, after mode, number, date, category, payment and receipt.
    kept.removeAt(6);
    typed.removeAt(6);
    QCOMPARE(kept, typed);
}

// The search keeps to the account, and the preview that follows takes the
// account's last balance, not the last match's.
void TestLedgerPage::searchStaysInAccount()
{
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    p.a18tyoE->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.window->a0P->text(), QStringLiteral("F1ｷｰで表中に入りF1ｷｰで摘要欄をｺﾋﾟｰして戻ります"));
    type(QStringLiteral("繰"));
    press(Qt::Key_F1);
    QCOMPARE(focused(), p.dg1);
    // Only row 1 of the account has the typed character in its description, so the grid narrows to
    // it.
    QCOMPARE(gridCounts(*p.dg1), QStringList{"1"});
    QCOMPARE(p.dg1->model()->headerData(p.dg1->currentIndex().column(), Qt::Horizontal).toString(),
             QStringLiteral("摘要"));

    press(Qt::Key_F5);
    QCOMPARE(focused(), p.a13dtE);
    press(Qt::Key_Return);
    type(QStringLiteral("12"));
    press(Qt::Key_Return);
    type(QStringLiteral("50"));
    press(Qt::Key_Return);
    // The account ends at 750, so paying 50 leaves 700; counting from the matched row's 1000 would
    // show 950.
    QCOMPARE(p.a17zgE->text(), QStringLiteral("700"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), QStringList());
    QCOMPARE(rows(f).last(), QStringLiteral("6 1 '2023/01/01' 12 50 NULL 700 '繰'"));
    // After registration the grid lists the whole account again, no longer just the match.
    QCOMPARE(gridCounts(*p.dg1), QStringList({"1", "3", "5", "6"}));
}

// F3 on a grid without rows leaves new mode: registering afterwards stores
// a new row instead of an update with no row number.
void TestLedgerPage::takeFromEmptyGridChangesNothing()
{
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    // Up from account 1 wraps to account 3, the one without rows.
    press(Qt::Key_Up);
    QCOMPARE(gridCounts(*p.dg1), QStringList());
    QVERIFY(intoGrid(p));
    const QStringList typed = entry(p);

    press(Qt::Key_F3);

    // The entry includes the mode and the row number, so a switch to modifying without a number
    // would show here.
    QCOMPARE(entry(p), typed);
    QCOMPARE(focused(), p.dg1);
    QCOMPARE(f.dialogs.texts(), QStringList());
}

// Supplies main and runs the slots; the moc include after it is needed because the Q_OBJECT class
// is defined in a source file, not a header.
QTEST_MAIN(TestLedgerPage)
#include "tst_ledger.moc"

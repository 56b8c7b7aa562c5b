/*
 * Tests the list of stored descriptions that opens under typing in the cash book and the ledger,
 * and which fields let an input method compose. Text arrives as an input method would send it,
 * through compose and commit, while press sends the plain keys; both go to whatever has the focus,
 * so each test first brings the focus to the field it means. The list is found as a child of its
 * field, and offered reads what it shows. Most cash book tests begin with inCashDescription, which
 * stores cashRows before the window starts and walks to the description with Return.
 */
#include <QtTest>

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QListWidget>

#include "AccountListPage.h"
#include "CashBookKeys.h"
#include "DataGrid.h"
#include "LedgerKeys.h"
#include "PageControl.h"
#include "SummaryPage.h"

namespace {

using namespace Keyboard;

// 'ｽｰﾊﾟｰ' three times, the latest with 680 paid out; others once each.
const QString cashRows = QStringLiteral("(1, '2023/02/01', NULL, 3000, 3000, '繰越'),"
                                        "(2, '2023/02/02', 500, NULL, 2500, 'ｽｰﾊﾟｰ'),"
                                        "(3, '2023/02/03', 300, NULL, 2200, 'ｲｵﾝｽｰﾊﾟｰ'),"
                                        "(4, '2023/02/04', 450, NULL, 1750, 'ｽｰﾊﾟｰ'),"
                                        "(5, '2023/02/05', 680, NULL, 1070, 'ｽｰﾊﾟｰ'),"
                                        "(6, '2023/02/06', 216, NULL, 854, 'ATM手数料')");

// What an input method sends: a preedit being composed, or a commit.
void compose(const QString& preedit)
{
    // A preedit only: the event carries no commit string, so the field shows the text as being
    // composed but text() does not yet hold it.
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(focused(), &event);
}
// Ends any composition, since the event's preedit is empty, and puts the text in at the cursor.
// sendEvent delivers at once, so the list can be checked straight after the call.
void commit(const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(focused(), &event);
}

// Null until the field has made its list. Tests that use the result without a check have first
// seen the list open or expect it to be there.
QListWidget* listOf(QLineEdit* field)
{
    return field->findChild<QListWidget*>();
}

// The texts from top to bottom, and an empty list both when there is no list widget and when it is
// hidden. A list left filled but closed therefore counts as offering nothing.
QStringList offered(QLineEdit* field)
{
    QStringList texts;
    const QListWidget* list = listOf(field);
    if (list && list->isVisible()) {
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
    }
    return texts;
}

// The cash book started on cashRows with the focus in its empty description.
CashBookPage* inCashDescription(MainWindowFixture& f)
{
    CashBookKeys::prepare(f, cashRows);
    if (!f.start())
        return nullptr;
    CashBookPage* page = f.window->ts5;
    // Four Returns lead from the date through withdrawal, deposit and balance to the description.
    // If the focus ends anywhere else the caller gets a null pointer and its QVERIFY stops the
    // test.
    for (int n = 0; n < 4; ++n)
        press(Qt::Key_Return);
    return focused() == page->d16tyE ? page : nullptr;
}

// Screen coordinates, so that widgets with different parents or in different windows can be
// compared.
QRect globalRect(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Each step as an input method sends it: "p:" a preedit shown, "c:" a commit,
// "Backspace" the key.
void typeThrough(const QStringList& steps)
{
    // The steps run in order, each on the text the one before left. Whatever has neither prefix is
    // taken as Backspace, so a misspelt step would silently delete a character.
    for (const QString& step : steps) {
        if (step.startsWith(QStringLiteral("p:")))
            compose(step.mid(2));
        else if (step.startsWith(QStringLiteral("c:")))
            commit(step.mid(2));
        else
            press(Qt::Key_Backspace);
    }
}

// Asks the control the question Qt itself asks before it lets an input method compose there.
bool acceptsInputMethod(QWidget* control)
{
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(control, &query);
    return query.value(Qt::ImEnabled).toBool();
}

}

// Completion of the description fields, and the input-method mode of every
// designed field.
class TestCompletion : public QObject {
    Q_OBJECT

private slots:
    void offersStoredDescriptions_data();
    void offersStoredDescriptions();
    void keysWithTheListOpen_data();
    void keysWithTheListOpen();
    void takingFillsEmptyAmounts();
    void composingTakesNothing();
    void registrationIsOfferedNext();
    void ledgerOffersTheAccountsOwnFirst();
    void listLeavesTheHintLineClear_data();
    void listLeavesTheHintLineClear();
    void kanjiFoundByTheirReading_data();
    void kanjiFoundByTheirReading();
    void fieldsKeepTheirInputMethod_data();
    void fieldsKeepTheirInputMethod();
};

void TestCompletion::offersStoredDescriptions_data()
{
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QStringList>("list");

    // Both texts contain what is typed. 'ｽｰﾊﾟｰ' comes first with three uses against one, though
    // the other has it inside a longer word.
    const QStringList supers{"ｽｰﾊﾟｰ", "ｲｵﾝｽｰﾊﾟｰ"};
    QTest::newRow("hiragana") << "すー" << supers;
    QTest::newRow("katakana, inside the text") << "パー" << supers;
    QTest::newRow("half-width katakana") << "ｽｰ" << supers;
    QTest::newRow("full-width Latin") << "ＡＴＭ" << QStringList{"ATM手数料"};
    QTest::newRow("lower case") << "atm" << QStringList{"ATM手数料"};
    QTest::newRow("nothing stored") << "ﾀｸｼｰ" << QStringList{};
}

// Matching ignores the kind of kana, the width and the case, so each spelling in the data must
// find the same stored texts. Opening the list must not take the focus from the field, or the next
// key would miss it.
void TestCompletion::offersStoredDescriptions()
{
    QFETCH(QString, committed);
    QFETCH(QStringList, list);
    MainWindowFixture f;
    CashBookPage* page = inCashDescription(f);
    QVERIFY(page);

    commit(committed);
    QCOMPARE(offered(page->d16tyE), list);
    QCOMPARE(focused(), page->d16tyE);
}

// Every row starts with 'ｽｰ' typed and two texts offered, none chosen. Moving in the list leaves
// the field alone: after ↓ and Esc it still reads 'ｽｰ', and only Enter on a chosen line replaces
// it. d15zgE is the field before the description and d17rgB the control after it.
void TestCompletion::keysWithTheListOpen_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("open");

    using K = QList<int>;
    QTest::newRow("↓ Enter takes the first") << K{Qt::Key_Down, Qt::Key_Return} << "ｽｰﾊﾟｰ" << "d16tyE" << false;
    QTest::newRow("↓↓ Enter takes the second") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "ｲｵﾝｽｰﾊﾟｰ"
                                               << "d16tyE" << false;
    QTest::newRow("↓ past the end stays on the last") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                                      << "ｲｵﾝｽｰﾊﾟｰ" << "d16tyE" << false;
    QTest::newRow("↓↑ chooses none again") << K{Qt::Key_Down, Qt::Key_Up} << "ｽｰ" << "d16tyE" << true;
    QTest::newRow("Enter with none chosen moves on") << K{Qt::Key_Return} << "ｽｰ" << "d17rgB" << false;
    QTest::newRow("Esc closes and keeps the text") << K{Qt::Key_Down, Qt::Key_Escape} << "ｽｰ" << "d16tyE" << false;
    // The first Esc is used up by closing the list; only the second reaches the page and moves the
    // focus back.
    QTest::newRow("a second Esc goes back") << K{Qt::Key_Escape, Qt::Key_Escape} << "ｽｰ" << "d15zgE" << false;
    QTest::newRow("Enter after a take moves on") << K{Qt::Key_Down, Qt::Key_Return, Qt::Key_Return} << "ｽｰﾊﾟｰ"
                                                 << "d17rgB" << false;
    QTest::newRow("F1 searches") << K{Qt::Key_F1} << "ｽｰ" << "dg4" << false;
}

void TestCompletion::keysWithTheListOpen()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, description);
    QFETCH(QString, focus);
    QFETCH(bool, open);
    MainWindowFixture f;
    CashBookPage* page = inCashDescription(f);
    QVERIFY(page);

    commit(QStringLiteral("ｽｰ"));
    // Checked before the keys, so that a closed list at the end means the keys closed it and not
    // that it never opened.
    QVERIFY(listOf(page->d16tyE)->isVisible());
    for (const int key : keys)
        press(Qt::Key(key));
    QCOMPARE(page->d16tyE->text(), description);
    QCOMPARE(focusedName(), focus);
    QCOMPARE(listOf(page->d16tyE)->isVisible(), open);
}

// The latest 'ｽｰﾊﾟｰ' paid out 680: an empty withdrawal takes it and the
// balance preview follows; an amount already typed stays.
void TestCompletion::takingFillsEmptyAmounts()
{
    MainWindowFixture f;
    CashBookPage* page = inCashDescription(f);
    QVERIFY(page);
    commit(QStringLiteral("すーぱー"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // mid(3) leaves withdrawal, deposit, balance and description. The last stored balance is 854,
    // and 854 - 680 = 174.
    QCOMPARE(CashBookKeys::entry(*page).mid(3), QStringList({"680", "", "174", "ｽｰﾊﾟｰ"}));

    page->d16tyE->clear();
    // The balance expected below is still the 174 of the first taking, not 854 - 100 = 754:
    // setText is not typing, and a taking that fills no amount leaves the balance as it was.
    page->d13sgE->setText(QStringLiteral("100"));
    commit(QStringLiteral("すーぱー"));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(CashBookKeys::entry(*page).mid(3), QStringList({"100", "", "174", "ｽｰﾊﾟｰ"}));
}

// While a preedit is shown nothing is offered and the list takes no key;
// the commit that ends it offers again.
void TestCompletion::composingTakesNothing()
{
    MainWindowFixture f;
    CashBookPage* page = inCashDescription(f);
    QVERIFY(page);
    commit(QStringLiteral("ｽｰ"));
    QVERIFY(listOf(page->d16tyE)->isVisible());

    // The preedit hides the list that the commit before had opened.
    compose(QStringLiteral("ぱ"));
    QVERIFY(!listOf(page->d16tyE)->isVisible());
    press(Qt::Key_Down);
    // -1 is no current row: Down during the composition chose nothing in the hidden list.
    QCOMPARE(listOf(page->d16tyE)->currentRow(), -1);
    commit(QStringLiteral("ぱ"));
    // The commit is added to the 'ｽｰ' already there and folded to half width, giving 'ｽｰﾊﾟ', which
    // both texts contain.
    QCOMPARE(page->d16tyE->text(), QStringLiteral("ｽｰﾊﾟ"));
    QCOMPARE(offered(page->d16tyE), QStringList({"ｽｰﾊﾟｰ", "ｲｵﾝｽｰﾊﾟｰ"}));
}

// Rows just registered are offered at the next key: used as often as
// 'ｽｰﾊﾟｰ' and later, 'ｽｰﾊﾟｰ北口' ranks first.
void TestCompletion::registrationIsOfferedNext()
{
    MainWindowFixture f;
    CashBookPage* page = inCashDescription(f);
    QVERIFY(page);
    for (int n = 0; n < 3; ++n) {
        page->d13sgE->setText(QStringLiteral("1"));
        // Back to the date before each round, so that the same four Returns reach the description
        // wherever the last registration left the focus.
        page->d12dtE->setFocus();
        for (int key = 0; key < 4; ++key)
            press(Qt::Key_Return);
        QCOMPARE(focused(), page->d16tyE);
        commit(QStringLiteral("ｽｰﾊﾟｰ北口"));
        // The first Return closes the list, with nothing chosen, and moves on to d17rgB; the
        // second registers the row. The count below shows that each round stored exactly one more.
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        QCOMPARE(f.column(QStringLiteral("select count(*) from AKZGIO where TYO = 'ｽｰﾊﾟｰ北口'")).value(0),
                 QString::number(n + 1));
    }
    page->d12dtE->setFocus();
    for (int key = 0; key < 4; ++key)
        press(Qt::Key_Return);
    commit(QStringLiteral("すー"));
    // Both texts now have three uses, so the later one leads; 'ｲｵﾝｽｰﾊﾟｰ' with one use stays last.
    QCOMPARE(offered(page->d16tyE), QStringList({"ｽｰﾊﾟｰ北口", "ｽｰﾊﾟｰ", "ｲｵﾝｽｰﾊﾟｰ"}));
}

// Account 1 uses 'ｶﾞｽ' once; account 2 'ｶﾞｿﾘﾝ' twice: account 1 is offered
// its own first, and taking the other's fills its latest payment.
void TestCompletion::ledgerOffersTheAccountsOwnFirst()
{
    MainWindowFixture f;
    LedgerPage* page = LedgerKeys::startOnLedger(
        f, LedgerKeys::interleaved + QStringLiteral(",(6, 2, '2023/01/07', 12, 4000, NULL, 0, 'ｶﾞｿﾘﾝ'),"
                                                    "(7, 2, '2023/01/08', 12, 4200, NULL, -4200, 'ｶﾞｿﾘﾝ')"));
    QVERIFY(page);
    QCOMPARE(page->a01idE->text(), QStringLiteral("1"));
    page->a18tyoE->setFocus();
    commit(QStringLiteral("が"));
    // By number of uses alone 'ｶﾞｿﾘﾝ' would lead with two against one; the account's own text goes
    // before that.
    QCOMPARE(offered(page->a18tyoE), QStringList({"ｶﾞｽ", "ｶﾞｿﾘﾝ"}));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    QCOMPARE(page->a18tyoE->text(), QStringLiteral("ｶﾞｿﾘﾝ"));
    // Account 2 paid 4000 and then 4200, and the later payment is taken.
    QCOMPARE(page->a15hgE->text(), QStringLiteral("4200"));
    // The preview runs on account 1's balance although the payment came from account 2's rows: 750
    // - 4200 = -3450.
    QCOMPARE(page->a17zgE->text(), QStringLiteral("-3450"));
}

void TestCompletion::listLeavesTheHintLineClear_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("committed");

    // One and two offered texts give lists of different height, and both have to fit beside the
    // field.
    QTest::newRow("cash book, two offered") << "ts5" << "すー";
    QTest::newRow("cash book, one offered") << "ts5" << "ATM";
    QTest::newRow("ledger") << "ts1" << "が";
}

// The description fields sit at the foot of their pages, just above the
// hint line, which keeps speaking of the field while the list is open.
void TestCompletion::listLeavesTheHintLineClear()
{
    QFETCH(QString, page);
    QFETCH(QString, committed);
    MainWindowFixture f;
    // Both books are filled whatever the data row, and before the start, so either page has
    // something to offer.
    CashBookKeys::prepare(f, cashRows);
    LedgerKeys::prepare(f, LedgerKeys::interleaved);
    QVERIFY(f.start());
    QLineEdit* field = page == QStringLiteral("ts5") ? f.window->ts5->d16tyE : f.window->ts1->a18tyoE;
    // The pages are found by object name. The page has to be in front before its field can take
    // the focus.
    f.window->pc->setCurrentWidget(f.window->findChild<QWidget*>(page));
    field->setFocus();
    commit(committed);

    const QListWidget* list = listOf(field);
    QVERIFY(list->isVisible());
    QVERIFY(!globalRect(list).intersects(globalRect(f.window->a0P)));
    QVERIFY(f.window->a0P->isVisible());
    const QRect at = globalRect(field);
    // The list may open above or below, but must not cover the field being typed in.
    QVERIFY(list->geometry().bottom() < at.top() || list->geometry().top() > at.bottom());
}

void TestCompletion::kanjiFoundByTheirReading_data()
{
    QTest::addColumn<QStringList>("typing");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("reading");  // kept for it; none for a text read as written
    QTest::addColumn<QString>("later");
    QTest::addColumn<QStringList>("offered");  // for later

    // The reading is the last preedit made of kana alone before the kanji appeared: 'でんしゃ' from
    // the steps で, でん, でんしゃ, 電車.
    QTest::newRow("converted from kana")
        << QStringList{"p:で", "p:でん", "p:でんしゃ", "p:電車", "c:電車"} << "電車" << QStringList{"でんしゃ"} << "で"
        << QStringList{"電車"};
    // Preedits with Latin letters left in them, such as 'でんs', give no reading, and trying 田舎 on
    // the way does not disturb the 'でんしゃ' already found.
    QTest::newRow("romaji composed, candidates tried")
        << QStringList{"p:d", "p:で", "p:でn", "p:でんs", "p:でんsh", "p:でんしゃ", "p:電車", "p:田舎", "p:電車", "c:電車"}
        << "電車" << QStringList{"でんしゃ"} << "でんし" << QStringList{"電車"};
    // The reading covers the whole description: the part committed as kana stays as stored,
    // 'ｺﾝﾋﾞﾆ', and the converted part adds its 'べんとう'. Typing 'べんと' then finds it in the middle.
    QTest::newRow("kana, then a word in kanji")
        << QStringList{"p:こんびに", "c:こんびに", "p:べんとう", "p:弁当", "c:弁当"} << "ｺﾝﾋﾞﾆ弁当"
        << QStringList{"ｺﾝﾋﾞﾆべんとう"} << "べんと" << QStringList{"ｺﾝﾋﾞﾆ弁当"};
    QTest::newRow("kana alone read as written")
        << QStringList{"p:すーぱー", "c:すーぱー"} << "ｽｰﾊﾟｰ" << QStringList{} << "すー"
        << QStringList{"ｽｰﾊﾟｰ", "ｲｵﾝｽｰﾊﾟｰ"};
    QTest::newRow("kanji with nothing composed before")
        << QStringList{"c:電車"} << "電車" << QStringList{} << "で" << QStringList{};
    // Backspace takes 車 away and leaves 電, and no part of 'でんしゃ' can be told to belong to it
    // alone. The き of 気 is known, but a reading for half the text is not kept.
    QTest::newRow("part of a conversion rubbed out")
        << QStringList{"p:でんしゃ", "p:電車", "c:電車", "Backspace", "p:き", "p:気", "c:気"} << "電気"
        << QStringList{} << "で" << QStringList{};
}

// A description stored as composed keeps the kana it was composed from, by
// which it is offered for the first kana typed later; a text whose kanji were
// not all composed here keeps none.
void TestCompletion::kanjiFoundByTheirReading()
{
    QFETCH(QStringList, typing);
    QFETCH(QString, stored);
    QFETCH(QStringList, reading);
    QFETCH(QString, later);
    QFETCH(QStringList, offered);
    MainWindowFixture f;
    CashBookPage* page = inCashDescription(f);
    QVERIFY(page);
    page->d13sgE->setText(QStringLiteral("100"));
    typeThrough(typing);
    QCOMPARE(page->d16tyE->text(), stored);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    // cashRows ends at CNT 6, so the row registered here is 7.
    QCOMPARE(f.column(QStringLiteral("select TYO from AKZGIO where CNT = 7")), QStringList{stored});
    // Compared with the whole table, so nothing but this reading may be in it. QTRY_COMPARE keeps
    // asking for a while, which allows for a reading written later than its row.
    QTRY_COMPARE(f.column(QStringLiteral("select YOMI from TYOYOMI")), reading);

    // After registering, the focus is on the date again, four Returns before the description.
    for (int key = 0; key < 4; ++key)
        press(Qt::Key_Return);
    QCOMPARE(focused(), page->d16tyE);
    commit(later);
    // The data column's variable hides the helper of the same name, so the function is called with
    // the leading ::.
    QCOMPARE(::offered(page->d16tyE), offered);
}

void TestCompletion::fieldsKeepTheirInputMethod_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("inputMethod");
    QTest::addColumn<QString>("stored");  // what a commit of "すーぱ1" leaves

    // Off: nothing composes. Unchanged: the user's state, text as committed.
    // Half-width katakana: kana folded.
    QTest::newRow("cash date") << "ts5" << "d12dtE" << true << "すーぱ1";
    // A field with the input method off is sent no commit and must stay empty, so its stored text
    // is "".
    QTest::newRow("withdrawal") << "ts5" << "d13sgE" << false << "";
    QTest::newRow("deposit") << "ts5" << "d14ngE" << false << "";
    QTest::newRow("cash balance") << "ts5" << "d15zgE" << false << "";
    QTest::newRow("cash description") << "ts5" << "d16tyE" << true << "ｽｰﾊﾟ1";
    QTest::newRow("account id") << "ts1" << "a01idE" << false << "";
    QTest::newRow("ledger date") << "ts1" << "a13dtE" << false << "";
    QTest::newRow("category") << "ts1" << "a14kbE" << false << "";
    QTest::newRow("payment") << "ts1" << "a15hgE" << false << "";
    QTest::newRow("receipt") << "ts1" << "a16ugE" << false << "";
    QTest::newRow("ledger balance") << "ts1" << "a17zgE" << false << "";
    QTest::newRow("ledger description") << "ts1" << "a18tyoE" << true << "ｽｰﾊﾟ1";
    QTest::newRow("summary date") << "ts2" << "b01dtE" << true << "すーぱ1";
    // Cells of the account list have no object name, so here the field is the column's number,
    // which the test turns into presses of Right.
    for (const auto& [column, name, on] : {std::tuple{0, "KID", false}, {1, "SD", false}, {2, "種別", true},
                                           {3, "口座名", true}, {4, "支店番号", false}, {5, "口座番号", false},
                                           {6, "備考", true}})
        QTest::newRow(name) << "ts3" << QString::number(column) << on << (on ? "ｽｰﾊﾟ1" : "");
}

void TestCompletion::fieldsKeepTheirInputMethod()
{
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(bool, inputMethod);
    QFETCH(QString, stored);
    MainWindowFixture f;
    LedgerKeys::prepare(f);
    QVERIFY(f.start());
    QWidget* shown = f.window->findChild<QWidget*>(page);
    f.window->pc->setCurrentWidget(shown);
    QLineEdit* edit = shown->findChild<QLineEdit*>(field);
    // A cell has an editor only while it is edited, so the lookup by name above finds none; the
    // column is reached with the keys, and F2 opens the editor to test.
    if (page == QStringLiteral("ts3")) {
        DataGrid* dg3 = f.window->ts3->dg3;
        dg3->setFocus();
        for (int n = 0; n < field.toInt(); ++n)
            press(Qt::Key_Right);
        press(Qt::Key_F2);
        edit = qobject_cast<QLineEdit*>(dg3->cellEditor());
    } else {
        edit->setFocus();
    }
    QVERIFY(edit);
    // The field may already show a stored value, which would mix with the text committed below.
    edit->clear();
    QCOMPARE(acceptsInputMethod(edit), inputMethod);
    // What an input method that asks first would do.
    if (acceptsInputMethod(edit))
        commit(QStringLiteral("すーぱ1"));
    QCOMPARE(edit->text(), stored);
}

QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"

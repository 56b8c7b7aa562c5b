/*
 * Drives the ledger page by key presses and checks what it does with input it turns down and what
 * its balance recalculation writes. Each test starts its own MainWindowFixture, enters the texts
 * of its data row, triggers the action, and then compares the boxes shown, the stored rows and the
 * focus with what the row expects. Snapshots of the rows are taken before the action, because the
 * later comparisons rest on them. The fixture's dialogs object supplies the scripted answers and
 * records each box that appears.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Dialogs.h"
#include "LedgerKeys.h"

using namespace LedgerKeys;

// Lets an answer be a column of a test table, since Qt Test stores and fetches column values by
// their meta type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Dialogs::Answer)

namespace {

// Types each "field=text" over the named field's text.
void fill(LedgerPage& page, const QStringList& texts)
{
    // The pairs are typed in list order, so the focus ends in the field of the last pair, which is
    // where the caller's next key goes.
    for (const QString& pair : texts) {
        const QString name = pair.section(u'=', 0, 0);
        page.findChild<QLineEdit*>(name)->setFocus(Qt::TabFocusReason);
        // Takes everything after the first '=', so a text may itself contain that sign: "x=1=2"
        // types "1=2" into x.
        retype(pair.section(u'=', 1));
    }
}

// The account's rows with wrong balances, the second account's rows between
// them.
const QString wrongBalances = QStringLiteral("(1, 1, '2023/01/01', 1, NULL, 1000, 7, 'a'),"
                                             "(2, 2, '2023/01/01', 1, NULL, 5000, 7, 'b'),"
                                             "(3, 1, '2023/01/05', 12, 300, NULL, 7, 'c'),"
                                             "(4, 2, '2023/01/06', 12, 1000, NULL, 7, 'd'),"
                                             "(5, 1, '2023/01/09', 5, NULL, 50, 7, 'e')");

}

// What the ledger page refuses: amounts and a category that are no 32-bit
// whole number, an account id that is no number, and the recalculation's
// question and failures.
class TestLedgerChecks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the _data slot first and then runs the slot of the same name once for each row
    // it added.
    void refusedEntryIsKept_data();
    void refusedEntryIsKept();
    void accountIdMustBeNumber_data();
    void accountIdMustBeNumber();
    void recalculatesOneAccount_data();
    void recalculatesOneAccount();
};

void TestLedgerChecks::refusedEntryIsKept_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Ending shared by the three refusals of text that is no whole number. The out-of-range
    // message goes without it, because there the form of the number was right.
    const QString form = QStringLiteral("。1200 や 1,200 の形で入力してください");
    // In "12,00" only two digits follow the separator, while the accepted form has three, as in
    // 1,200.
    QTest::newRow("payment with a misplaced separator")
        << QStringList{"a14kbE=12", "a15hgE=12,00"} << "払額 '12,00' は整数ではありません" + form << "a15hgE";
    QTest::newRow("receipt with a letter")
        << QStringList{"a14kbE=1", "a16ugE=12a"} << "受額 '12a' は整数ではありません" + form << "a16ugE";
    QTest::newRow("category with a letter")
        << QStringList{"a14kbE=1x", "a16ugE=5"} << "区分 '1x' は整数ではありません" + form << "a14kbE";
    // One more than 2147483647, the largest signed 32-bit value, so this is the smallest amount
    // that is out of range.
    QTest::newRow("payment beyond 32 bits") << QStringList{"a14kbE=12", "a15hgE=2147483648"}
                                            << "払額 '2147483648' は範囲外です(整数のオーバーフロー)" << "a15hgE";
    QTest::newRow("no amounts") << QStringList{"a14kbE=12"} << "出金額、入金額とも入力がありません" << "a13dtE";
}

// A refused registration stores nothing and keeps the entry as typed, with
// the focus on what needs mending.
void TestLedgerChecks::refusedEntryIsKept()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f);
    QVERIFY(page);
    LedgerPage& p = *page;
    // The memo is typed last, so the focus is in a18tyoE when the key is pressed. No row expects
    // it to stay there, which means the focus check passes only if the refusal itself moved it.
    fill(p, QStringList{QStringLiteral("a13dtE=2023/02/01")} + texts << QStringLiteral("a18tyoE=ﾒﾓ"));
    const QStringList typed = entry(p);
    const QStringList before = rows(f);
    // Forgets the boxes shown so far, so that the comparison below sees only those of the
    // registration.
    f.dialogs.shown.clear();

    press(Qt::Key_R, Qt::AltModifier);
    // Keeps the event loop running for a while, so that work queued by the key press is done
    // before the state is compared.
    QTest::qWait(200);

    QCOMPARE(f.dialogs.texts(), QStringList{message});
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Information);
    QCOMPARE(focusedName(), focus);
    QCOMPARE(entry(p), typed);
    QCOMPARE(rows(f), before);
}

void TestLedgerChecks::accountIdMustBeNumber_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("texts");

    const QString letters = QStringLiteral("口座ID '1a' は整数ではありません.");
    const QString empty = QStringLiteral("口座IDを入力してください.");
    QTest::newRow("register, letters") << "1a" << "register" << QStringList{letters};
    QTest::newRow("register, empty") << "" << "register" << QStringList{empty};
    QTest::newRow("search, letters") << "1a" << "search" << QStringList{letters};
    QTest::newRow("search with a quote, empty") << "" << "search" << QStringList{empty};
    // The question comes before the id is checked, so two boxes are expected here, whereas
    // registering and searching show the refusal alone.
    QTest::newRow("recalculate, letters")
        << "1a" << "recalculate" << QStringList{QStringLiteral("現在の口座残高を再計算しますか?"), letters};
    // The text begins with a digit and would read as a condition true for every row, so it tells a
    // check of the whole text from a check of its start.
    QTest::newRow("recalculate, a statement")
        << "1 or 1=1" << "recalculate"
        << QStringList{QStringLiteral("現在の口座残高を再計算しますか?"), QStringLiteral("口座ID '1 or 1=1' は整数ではありません.")};
}

// The typed account id reaches statements unquoted, so anything but a
// number stops the action before a statement runs.
void TestLedgerChecks::accountIdMustBeNumber()
{
    QFETCH(QString, id);
    QFETCH(QString, action);
    QFETCH(QStringList, texts);
    MainWindowFixture f;
    LedgerPage* page = startOnLedger(f, wrongBalances);
    QVERIFY(page);
    LedgerPage& p = *page;
    // The focus is still in the account id field here, as the last comparison of the test
    // confirms, so the id goes there.
    retype(id);
    // Category and amount are valid, which leaves the id as the thing to refuse. The memo comes
    // last because F1 is pressed in it for the search, and its quote makes the search text one
    // that needs escaping.
    fill(p, {QStringLiteral("a14kbE=12"), QStringLiteral("a15hgE=40"), QStringLiteral("a18tyoE=a'")});
    const QStringList before = rows(f);
    const QStringList shownRows = gridCounts(*p.dg1);
    f.dialogs.shown.clear();

    if (action == u"register") {
        press(Qt::Key_R, Qt::AltModifier);
        QTest::qWait(200);
    } else if (action == u"search") {
        press(Qt::Key_F1);
    } else {
        p.a04rcB->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
    }

    QCOMPARE(f.dialogs.texts(), texts);
    // In the recalculation rows the first box is the question, so it is the last one that must be
    // the error.
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(rows(f), before);
    // A search that had run would have changed the rows in the grid, so the same rows as before
    // show that it stopped at the id.
    QCOMPARE(gridCounts(*p.dg1), shownRows);
    QCOMPARE(p.a01idE->text(), id);
}

// Each ZG starts as 7, a value no correct balance here equals, so a 7 left over marks a row that
// was not written. For the first account the balances run 1000, 1000 - 300 = 700 and 700 + 50 =
// 750; for the second 5000 and 5000 - 1000 = 4000. The lists are in CNT order, with the two
// accounts interleaved.
void TestLedgerChecks::recalculatesOneAccount_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<int>("accountSteps");
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::addColumn<QStringList>("balances");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("stopAt");

    const QString question = QStringLiteral("現在の口座残高を再計算しますか?");
    const QString done = QStringLiteral("残高再計算を終了しました");
    const QStringList untouched{"7", "7", "7", "7", "7"};
    QTest::newRow("first account") << wrongBalances << 0 << Dialogs::Answer::Yes
                                   << QStringList{"1000", "7", "700", "7", "750"} << QStringList{question, done} << -1;
    QTest::newRow("second account") << wrongBalances << 1 << Dialogs::Answer::Yes
                                    << QStringList{"7", "5000", "7", "4000", "7"} << QStringList{question, done} << -1;
    QTest::newRow("account without rows")
        << wrongBalances << 2 << Dialogs::Answer::Yes << untouched << QStringList{question, done} << -1;
    QTest::newRow("answered no") << wrongBalances << 0 << Dialogs::Answer::No << untouched << QStringList{question} << -1;
    QTest::newRow("closed without an answer")
        << wrongBalances << 0 << Dialogs::Answer::None << untouched << QStringList{question} << -1;
    // Row 3 brings the balance to 2147483000 + 1000 = 2147484000, above 2147483647. The payment of
    // 5000 in row 4 would bring it back into range, but the running balance has failed by then.
    // Row 1 must keep its 7 too, although its own balance could be worked out.
    QTest::newRow("overflow part-way changes nothing")
        << QStringLiteral("(1, 1, '2023/01/01', 1, NULL, 2147483000, 7, 'a'), (2, 2, '2023/01/01', 1, NULL, 5, 7, 'b'),"
                          "(3, 1, '2023/01/02', 1, NULL, 1000, 7, 'c'), (4, 1, '2023/01/03', 12, 5000, NULL, 7, 'd')")
        << 0 << Dialogs::Answer::Yes << QStringList{"7", "7", "7", "7"}
        << QStringList{question, QStringLiteral("CNT 3 の残高を計算できません(整数のオーバーフロー)。残高は一つも変更していません")}
        << -1;
    // Stopped after one of the account's rows was written, the transaction
    // takes it back.
    QTest::newRow("stopped part-way changes nothing")
        << wrongBalances << 0 << Dialogs::Answer::Yes << untouched
        << QStringList{question, QStringLiteral("残高の再計算を中止しました。残高は一つも変更していません")} << 1;
}

void TestLedgerChecks::recalculatesOneAccount()
{
    QFETCH(QString, values);
    QFETCH(int, accountSteps);
    QFETCH(Dialogs::Answer, answer);
    QFETCH(QStringList, balances);
    QFETCH(QStringList, texts);
    QFETCH(int, stopAt);
    MainWindowFixture f;
    // The rows must be in place before the window starts, so that it opens on them.
    prepare(f, values);
    QVERIFY(f.start());
    // Joins the columns other than ZG, to show that the recalculation touches nothing else.
    // quote() turns a NULL amount into the text NULL; without it one NULL would make the whole
    // joined value NULL and hide changes in the other columns.
    const QStringList others = f.column(QStringLiteral("select CNT||KID||DT||KB||quote(HG)||quote(UG)||TYO from AKZDTY order by CNT"));
    LedgerPage& p = *f.window->ts1;
    QVERIFY(toLedger(f));
    // Each press moves one account on, so 0 stays on the first and 2 reaches the one without rows.
    for (int n = 0; n < accountSteps; ++n)
        press(Qt::Key_Down);
    const QStringList header = LedgerKeys::header(p);
    f.dialogs.answers = {answer};
    f.dialogs.stopAt = stopAt;

    press(Qt::Key_Tab);
    QCOMPARE(focused(), p.a04rcB);
    press(Qt::Key_Return);

    QCOMPARE(f.dialogs.texts(), texts);
    QCOMPARE(f.column(QStringLiteral("select ZG from AKZDTY order by CNT")), balances);
    QCOMPARE(f.column(QStringLiteral("select CNT||KID||DT||KB||quote(HG)||quote(UG)||TYO from AKZDTY order by CNT")),
             others);
    QCOMPARE(LedgerKeys::header(p), header);
    // After a finished recalculation the focus moves on to the date field; after a refusal, a stop
    // or a failure it stays on the button. The casts give both branches of the conditional the
    // same type.
    QCOMPARE(focused(), texts.endsWith(QStringLiteral("残高再計算を終了しました")) ? static_cast<QWidget*>(p.a13dtE)
                                                                                   : static_cast<QWidget*>(p.a04rcB));
}

// Supplies a main that creates the application object and runs the class's slots. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLedgerChecks)
#include "tst_ledger_checks.moc"

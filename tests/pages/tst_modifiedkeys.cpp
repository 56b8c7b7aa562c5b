/*
 * Checks how the window's controls treat keys held with modifiers and keys of the number pad. A
 * table lists controls with the keys that act on them; arrive starts a window and brings the focus
 * to one control, and seen turns what is visible into a list of strings. Two of the tests compare
 * such lists from before and after a key press, while the third reads the date field directly. No
 * window is shared between data rows. A failure inside arrive ends only arrive, so its callers
 * must look at QTest::currentTestFailed before they go on.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>

#include "CashBookKeys.h"
#include "LedgerKeys.h"
#include "MainWindowFixture.h"
#include "PageControl.h"

using namespace Keyboard;

namespace {

// The values are handed to the page control as page indexes, so their order must be the order of
// the pages in the window.
enum PageIndex { CashBook, Ledger, Summary, AccountList, Csv, Statement, Chart };

// A control of the window, the keys that reach it plainly on the way there
// (each with its modifiers, as one number), and the keys its page acts on.
struct Control {
    PageIndex page;
    // The object name, by which arrive finds the widget and which also heads the name of the data
    // row.
    const char* name;
    // Key and modifiers packed into one int, which arrive unpacks again with
    // QKeyCombination::fromCombined.
    QList<int> setup;
    QList<Qt::Key> keys;
};

// The grid on its middle row, where both ↑ and ↓ move.
const QList<int> middleRow{(Qt::ControlModifier | Qt::Key_Home).toCombined(), Qt::Key_Down};

// Each key listed must change something visible when pressed alone after the setup, or
// plainKeysOnly fails for it. That is why a control can appear twice: Esc on dg3 shows an effect
// only once a cell has been typed into, and ↓ on the chart only once ↑ has lengthened the span.
const QList<Control> controls{
    {CashBook, "d12dtE", {}, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F6}},
    {CashBook, "d13sgE", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {CashBook, "d14ngE", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {CashBook, "d15zgE", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {CashBook, "d16tyE", {}, {Qt::Key_F1, Qt::Key_Return, Qt::Key_Escape}},
    {CashBook, "d17rgB", {}, {Qt::Key_Return}},
    {CashBook, "d01czgB", {}, {Qt::Key_Return}},
    {CashBook, "dg4", middleRow,
     {Qt::Key_F1, Qt::Key_F3, Qt::Key_F5, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_F6}},
    {CashBook, "BitBtn1", {}, {Qt::Key_Return}},
    {Ledger, "a01idE", {}, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape, Qt::Key_F6}},
    {Ledger, "a13dtE", {}, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape}},
    {Ledger, "a14kbE", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {Ledger, "a15hgE", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {Ledger, "a16ugE", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {Ledger, "a17zgE", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {Ledger, "a18tyoE", {}, {Qt::Key_F1, Qt::Key_Return, Qt::Key_Escape}},
    {Ledger, "a19rgB", {}, {Qt::Key_Return}},
    {Ledger, "a04rcB", {}, {Qt::Key_Return}},
    {Ledger, "dg1", middleRow,
     {Qt::Key_F1, Qt::Key_F3, Qt::Key_F5, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}},
    {Summary, "b01dtE", {}, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape}},
    {Summary, "b02skB", {}, {Qt::Key_Return}},
    {AccountList, "dg3", middleRow, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return}},
    // A cell typed into, which Esc takes back.
    {AccountList, "dg3", middleRow + QList<int>{Qt::Key_Return, Qt::Key_9, Qt::Key_Return}, {Qt::Key_Escape}},
    {Csv, "c1mwtB", {}, {Qt::Key_Return}},
    {Csv, "c2mrdB", {}, {Qt::Key_Return}},
    {Statement, "m01idE", {}, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape}},
    {Statement, "m04flE", {}, {Qt::Key_F4, Qt::Key_Return, Qt::Key_Escape}},
    {Statement, "dg6", {}, {Qt::Key_Escape}},
    {Statement, "m06inB", {}, {Qt::Key_Return, Qt::Key_Escape}},
    {Chart, "e02chG", {}, {Qt::Key_Up, Qt::Key_Left, Qt::Key_Home, Qt::Key_Escape}},
    // A longer span, which ↓ shortens.
    {Chart, "e02chG", {Qt::Key_Up}, {Qt::Key_Down}},
};

// Sends the key to whichever widget has the focus at that moment, so after a key that moves the
// focus the next one goes to the new widget. Pending events are handled before it returns, so the
// caller can compare the state at once.
void press(QKeyCombination key)
{
    QTest::keyClick(focused(), key.key(), key.keyboardModifiers());
    QApplication::processEvents();
}

// What the user can tell of the window: where the focus is, the page, the
// hint, every field and label of the page, each view's rows and current row,
// and every box and progress window shown.
QStringList seen(MainWindowFixture& f)
{
    // The local list hides the function's own name from here on. These four entries come first in
    // each list, so firstChange reports a moved focus or a changed page before any difference in
    // the fields.
    QStringList seen{focusedName(), QString::number(f.window->pc->currentIndex()), f.window->a0P->text(),
                     f.window->isVisible() ? QStringLiteral("open") : QStringLiteral("closed")};
    const QWidget* page = f.window->pc->currentWidget();
    // The search goes through children at every depth, so a line edit opened as a cell editor
    // inside a grid is listed too, and opening or closing one counts as a change.
    for (const QLineEdit* field : page->findChildren<QLineEdit*>())
        seen << field->objectName() + u'=' + field->text();
    for (const QLabel* label : page->findChildren<QLabel*>())
        seen << label->objectName() + u'=' + label->text();
    for (const QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        const QModelIndex current = view->currentIndex();
        seen << QStringLiteral("%1: %2 rows, at %3,%4")
                    .arg(view->objectName())
                    .arg(view->model()->rowCount())
                    .arg(current.row())
                    .arg(current.column());
        // Adds the texts of the current row, so an edited value shows even when the row count and
        // the position stay the same. Without a current index the loop does not run.
        for (int column = 0; current.isValid() && column < view->model()->columnCount(); ++column)
            seen << current.siblingAtColumn(column).data().toString();
    }
    for (const ScriptedDialogs::Shown& box : f.dialogs.shown)
        seen << box.text;
    // Progress windows are recorded by their number alone, which is enough to notice a new one.
    seen << QStringLiteral("%1 progress").arg(f.dialogs.watched.size());
    return seen;
}

// Describes the first position at which two lists from seen differ, for use in a failure message.
// The lists may differ in length: a missing entry reads as (none), so one box more at the end
// gives "'(none)' became" and its text. Equal lists give an empty string.
QString firstChange(const QStringList& before, const QStringList& after)
{
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        const QString was = before.value(i, QStringLiteral("(none)"));
        const QString is = after.value(i, QStringLiteral("(none)"));
        if (was != is)
            return QStringLiteral("'%1' became '%2'").arg(was, is);
    }
    return {};
}

}

class TestModifiedKeys : public QObject {
    Q_OBJECT

private slots:
    void plainKeysOnly_data();
    void plainKeysOnly();
    void numberPadKeysAsMainKeys_data();
    void numberPadKeysAsMainKeys();
    void shiftStepsDateByMonth_data();
    void shiftStepsDateByMonth();

private:
    // The window started on the cash book's and the ledger's rows, with the
    // focus in the control after its setup keys.
    void arrive(MainWindowFixture& f, int page, const QString& control, const QList<int>& setup);
};

// Fills both books before the window starts, then opens the page, focuses the control and presses
// the setup keys. QVERIFY and QCOMPARE return from this function only, so the calling test goes on
// unless it checks for the failure itself.
void TestModifiedKeys::arrive(MainWindowFixture& f, int page, const QString& control, const QList<int>& setup)
{
    CashBookKeys::prepare(f, CashBookKeys::threeRows);
    LedgerKeys::prepare(f);
    QVERIFY(f.start());
    f.window->pc->setCurrentIndex(page);
    auto* target = f.window->findChild<QWidget*>(control);
    QVERIFY(target);
    target->setFocus();
    for (const int step : setup)
        press(QKeyCombination::fromCombined(step));
    // The setup keys may move the focus or open an editor on the way, but must end on the control
    // itself, or the key under test would go elsewhere.
    QCOMPARE(focused(), target);
}

void TestModifiedKeys::plainKeysOnly_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<int>>("setup");
    QTest::addColumn<int>("key");
    // Makes one row for each pair of control and key, named for example "d12dtE Up", or "e02chG
    // Down after setup" where setup keys come first.
    for (const Control& control : controls) {
        for (const Qt::Key key : control.keys) {
            const QString name = QKeySequence(key).toString();
            // Columns are matched by exact type, so the enum values are converted to the int that
            // the columns declare.
            QTest::addRow("%s %s%s", control.name, qPrintable(name), control.setup.isEmpty() ? "" : " after setup")
                << int(control.page) << QString::fromLatin1(control.name) << control.setup << int(key);
        }
    }
}

// A key the page acts on, pressed with Ctrl or with Alt, changes nothing the
// user can tell; pressed alone it does what it is there for.
void TestModifiedKeys::plainKeysOnly()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QList<int>, setup);
    QFETCH(int, key);

    MainWindowFixture f;
    arrive(f, page, control, setup);
    // arrive may have failed before the window was ready, so nothing below may use it then.
    if (QTest::currentTestFailed())
        return;
    const QStringList before = seen(f);
    // Both modified presses go to the same window and are compared with the one list taken before
    // either, so a change made by Ctrl cannot pass unnoticed into the Alt step.
    for (const Qt::KeyboardModifier held : {Qt::ControlModifier, Qt::AltModifier}) {
        const QKeyCombination modified(held, Qt::Key(key));
        press(modified);
        const QStringList after = seen(f);
        QVERIFY2(after == before, qPrintable(QKeySequence(modified).toString() + QStringLiteral(" on ") + control
                                             + QStringLiteral(": ") + firstChange(before, after)));
    }
    press(Qt::Key(key));
    // Guards the checks above: if the key did nothing here even when pressed alone, its silence
    // with Ctrl or Alt would prove nothing.
    QVERIFY2(seen(f) != before, "the key alone changed nothing either");
}

void TestModifiedKeys::numberPadKeysAsMainKeys_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<int>>("setup");
    QTest::addColumn<QKeyCombination>("main");
    QTest::addColumn<QKeyCombination>("pad");
    // Qt marks number pad keys with this modifier. The arrows keep their key codes, while Enter
    // has one of its own: Key_Enter on the pad, Key_Return on the main keys.
    const Qt::KeyboardModifier pad = Qt::KeypadModifier;
    // A bare key is wrapped in QKeyCombination because the column holds that type, whereas joining
    // a modifier and a key with | already yields one.
    QTest::newRow("date Enter") << int(CashBook) << "d12dtE" << QList<int>{} << QKeyCombination(Qt::Key_Return)
                                << (pad | Qt::Key_Enter);
    QTest::newRow("date ↓") << int(CashBook) << "d12dtE" << QList<int>{} << QKeyCombination(Qt::Key_Down)
                            << (pad | Qt::Key_Down);
    QTest::newRow("date Shift+↑") << int(CashBook) << "d12dtE" << QList<int>{} << (Qt::ShiftModifier | Qt::Key_Up)
                                  << (Qt::ShiftModifier | pad | Qt::Key_Up);
    QTest::newRow("button Enter") << int(CashBook) << "d17rgB" << QList<int>{} << QKeyCombination(Qt::Key_Return)
                                  << (pad | Qt::Key_Enter);
    QTest::newRow("grid ↓") << int(CashBook) << "dg4" << middleRow << QKeyCombination(Qt::Key_Down)
                            << (pad | Qt::Key_Down);
    QTest::newRow("grid Enter") << int(CashBook) << "dg4" << middleRow << QKeyCombination(Qt::Key_Return)
                                << (pad | Qt::Key_Enter);
    QTest::newRow("account ↑") << int(Ledger) << "a01idE" << QList<int>{} << QKeyCombination(Qt::Key_Up)
                               << (pad | Qt::Key_Up);
    QTest::newRow("category Enter") << int(Ledger) << "a14kbE" << QList<int>{} << QKeyCombination(Qt::Key_Return)
                                    << (pad | Qt::Key_Enter);
    QTest::newRow("chart ↑") << int(Chart) << "e02chG" << QList<int>{} << QKeyCombination(Qt::Key_Up)
                             << (pad | Qt::Key_Up);
}

// Enter and the arrows of the number pad do what the main keys do.
void TestModifiedKeys::numberPadKeysAsMainKeys()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QList<int>, setup);
    QFETCH(QKeyCombination, main);
    QFETCH(QKeyCombination, pad);

    QList<QStringList> states;
    // Each key gets a new window, destroyed at the end of its pass, so both start from the same
    // state and the first key cannot influence the second.
    for (const QKeyCombination key : {main, pad}) {
        MainWindowFixture f;
        arrive(f, page, control, setup);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = seen(f);
        press(key);
        states << seen(f);
        // Without this check two keys that both did nothing would count as equal.
        QVERIFY2(states.last() != before, qPrintable(QKeySequence(key).toString() + QStringLiteral(" did nothing")));
    }
    // Index 0 holds the state after the main key and index 1 that after the pad key, following the
    // order of the loop.
    QCOMPARE(states[1], states[0]);
}

void TestModifiedKeys::shiftStepsDateByMonth_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("months");
    const struct {
        PageIndex page;
        const char* field;
    } dates[] = {{CashBook, "d12dtE"}, {Ledger, "a13dtE"}, {Summary, "b01dtE"}};
    // Gives each date field four rows: Shift alone expects a month back for ↑ and a month on for
    // ↓, and Shift joined by Ctrl or Alt expects 0, meaning the date stays.
    for (const auto& date : dates) {
        QTest::addRow("%s Shift+↑", date.field) << int(date.page) << date.field << (Qt::ShiftModifier | Qt::Key_Up)
                                                << -1;
        QTest::addRow("%s Shift+↓", date.field) << int(date.page) << date.field
                                                << (Qt::ShiftModifier | Qt::Key_Down) << 1;
        QTest::addRow("%s Ctrl+Shift+↑", date.field)
            << int(date.page) << date.field << (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Up) << 0;
        QTest::addRow("%s Alt+Shift+↓", date.field)
            << int(date.page) << date.field << (Qt::AltModifier | Qt::ShiftModifier | Qt::Key_Down) << 0;
    }
}

// Shift is the one modifier a date field's arrows take: a month instead of
// a day. With Ctrl or Alt as well, the arrows leave the date alone.
void TestModifiedKeys::shiftStepsDateByMonth()
{
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QKeyCombination, key);
    QFETCH(int, months);

    MainWindowFixture f;
    arrive(f, page, field, {});
    if (QTest::currentTestFailed())
        return;
    // arrive has confirmed that the focus is on the named field, and the rows name date fields
    // only, so the cast to a line edit holds.
    auto* date = static_cast<QLineEdit*>(focused());
    const QDate before = QDate::fromString(date->text(), QStringLiteral("yyyy/MM/dd"));
    // An empty or misformed date stops the test here. Otherwise the expected text would be
    // computed from an invalid date and come out empty.
    QVERIFY(before.isValid());
    press(key);
    // addMonths falls back to the last day of a shorter month, so March 31 less one month is
    // expected as the last day of February. With 0 months the text must be the same as before.
    QCOMPARE(date->text(), before.addMonths(months).toString(QStringLiteral("yyyy/MM/dd")));
    // Stepping the date, or leaving it alone, must not bring up a box.
    QCOMPARE(f.dialogs.texts(), QStringList());
}

// Supplies main and runs the slots; the moc file follows because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestModifiedKeys)
#include "tst_modifiedkeys.moc"

/*
 * Checks the helpers behind the entry fields and messages: stepping a date with the arrow keys,
 * telling numeric text, turning an exception into a message and applying a style. Most tests are
 * tables, one row to a case. Helpers that may have to tell the user something are given a
 * ScriptedDialogs, which records the messages so that a test can compare them, or check that there
 * were none.
 */
#include <QtTest>

#include "Error.h"
#include "Errors.h"
#include "Fields.h"
#include "ScriptedDialogs.h"
#include "Style.h"

namespace {

// Kept as int because a value streamed into a test row must have exactly the type of its column;
// the tests turn it back into Qt::Key.
constexpr int up = Qt::Key_Up;
constexpr int down = Qt::Key_Down;

}

class TestFields : public QObject {
    Q_OBJECT

private slots:
    void stepsDates_data();
    void stepsDates();
    void emptyDateStartsFromToday_data();
    void emptyDateStartsFromToday();
    void tellsNumericText_data();
    void tellsNumericText();
    void errorTextEndsWithFullStop_data();
    void errorTextEndsWithFullStop();
    void errorTextTakesInnermostMessage();
    void missingStyleIsReported();
};

void TestFields::stepsDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("shift");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("rejected");

    // The column holds KeyboardModifiers, so a bare Qt::ShiftModifier, which is a single enum
    // value, would not match it. That is why the rows below wrap it.
    const Qt::KeyboardModifiers none;
    QTest::newRow("day forward") << "2022/10/01" << down << none << "2022/10/02" << false;
    QTest::newRow("day back into September") << "2022/10/01" << up << none << "2022/09/30" << false;
    QTest::newRow("month back") << "2022/10/01" << up << Qt::KeyboardModifiers(Qt::ShiftModifier) << "2022/09/01" << false;
    // A month step keeps the day where it can and otherwise falls to the month's last day: 31
    // March back one month is 29 February in 2024, and 31 January 2023 forward is the 28th.
    QTest::newRow("leap year month end") << "2024/03/31" << up << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                         << "2024/02/29" << false;
    QTest::newRow("common year month end") << "2023/01/31" << down
                                           << Qt::KeyboardModifiers(Qt::ShiftModifier) << "2023/02/28" << false;
    QTest::newRow("month into next year") << "2022/12/15" << down << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                          << "2023/01/15" << false;
    QTest::newRow("day into last year") << "2023/01/01" << up << none << "2022/12/31" << false;
    // Only Shift by itself steps a month. With Ctrl or Alt held as well, the step is one day.
    QTest::newRow("shift with ctrl steps a day")
        << "2022/10/01" << up << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << "2022/09/30" << false;
    QTest::newRow("shift with alt steps a day")
        << "2022/10/01" << down << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier) << "2022/10/02" << false;
    QTest::newRow("one-digit month and day normalised") << "2022/1/5" << down << none << "2022/01/06" << false;
    // Text that is not exactly a date is left as it was, even down to a trailing blank, and one
    // message is shown.
    QTest::newRow("letters stay") << "abc" << down << none << "abc" << true;
    QTest::newRow("30 February stays") << "2023/02/30" << up << none << "2023/02/30" << true;
    QTest::newRow("blank after the date stays") << "2022/10/01 " << up << none << "2022/10/01 " << true;
}

void TestFields::stepsDates()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, shift);
    QFETCH(QString, expected);
    QFETCH(bool, rejected);

    ScriptedDialogs dialogs;
    // The text is changed in place, so it is both the input and the result.
    ucDt(text, QKeyCombination(shift, Qt::Key(key)), dialogs);
    QCOMPARE(text, expected);
    QCOMPARE(dialogs.texts(), rejected ? QStringList{"日付を確認してください"} : QStringList{});
}

void TestFields::emptyDateStartsFromToday_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("days");
    QTest::newRow("up gives yesterday") << up << -1;
    QTest::newRow("down gives tomorrow") << down << 1;
}

void TestFields::emptyDateStartsFromToday()
{
    QFETCH(int, key);
    QFETCH(int, days);
    ScriptedDialogs dialogs;
    QString text;
    // A key alone converts to a combination without modifiers, so this is a day step; an empty
    // text counts as today and brings no message.
    ucDt(text, Qt::Key(key), dialogs);
    QCOMPARE(text, QDate::currentDate().addDays(days).toString("yyyy/MM/dd"));
    QVERIFY(dialogs.shown.isEmpty());
}

// The rows accept text made only of the digits 0 to 9 and hyphens, wherever the hyphens stand, and
// the empty text too. A true result therefore does not promise a number that can be converted:
// "--" passes.
void TestFields::tellsNumericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("123") << "123" << true;
    QTest::newRow("-5") << "-5" << true;
    QTest::newRow("5-") << "5-" << true;
    QTest::newRow("--") << "--" << true;
    QTest::newRow("1.5") << "1.5" << false;
    QTest::newRow("blank before") << " 12" << false;
    QTest::newRow("+3") << "+3" << false;
    // Unicode counts these as digits too, so a test by QChar::isDigit would wrongly accept them.
    QTest::newRow("full-width digits") << "１２" << false;
    QTest::newRow("thousands separator") << "1,200" << false;
}

void TestFields::tellsNumericText()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(IsNum(text), numeric);
}

// Whether a full stop is added depends on how the last character compares with it. "N" and "ー"
// have higher codes than "." and get one; ")" and "'" have lower codes and do not, and a text
// already ending in "." stays as it is.
void TestFields::errorTextEndsWithFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("japanese") << "整数のオーバーフロー" << "整数のオーバーフロー.";
    QTest::newRow("letter") << "no such table: AAATBN" << "no such table: AAATBN.";
    QTest::newRow("full stop already") << "done." << "done.";
    QTest::newRow("closing parenthesis sorts before the full stop") << "(x)" << "(x)";
    QTest::newRow("quote sorts before the full stop") << "'12a'" << "'12a'";
}

void TestFields::errorTextEndsWithFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorText(MavoError(message)), shown);
}

void TestFields::errorTextTakesInnermostMessage()
{
    try {
        try {
            throw MavoError("inner");
        } catch (...) {
            // This has to be called inside the handler, where it stores the exception being
            // handled within the new one. The outer error is what gets caught below, and errorText
            // must follow the nesting down to "inner" before adding the full stop.
            std::throw_with_nested(MavoError("outer"));
        }
    } catch (const std::exception& e) {
        QCOMPARE(errorText(e), QStringLiteral("inner."));
    }
}

void TestFields::missingStyleIsReported()
{
    ScriptedDialogs dialogs;
    applyStyle("No Such Style", dialogs);
    QCOMPARE(dialogs.texts(), QStringList{"スタイル 'No Such Style' が見つかりません"});
    // A failed request must not leave a style marked as in force.
    QVERIFY(!styleInForce());
}

QTEST_MAIN(TestFields)
#include "tst_fields.moc"

/*
 * Sends a line edit the events of an input method, a composition and then its commit, and compares
 * the text left in the field. Each data row gives the mode, the committed text and the text
 * expected. In Katakana mode kana become half-width katakana, unless the commit holds a kanji:
 * then all of it stays as committed.
 */
#include <QtTest>

#include <QInputMethodEvent>
#include <QLineEdit>

#include "Controls.h"

using Controls::InputMethod;

// What the input method's commits leave in a field of each designed mode.
class TestInputModes : public QObject {
    Q_OBJECT

private slots:
    void commitsAreFoldedOnlyWithoutKanji_data();
    void commitsAreFoldedOnlyWithoutKanji();
};

void TestInputModes::commitsAreFoldedOnlyWithoutKanji_data()
{
    QTest::addColumn<InputMethod>("mode");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("shown");

    const auto katakana = InputMethod::Katakana;
    QTest::newRow("hiragana") << katakana << "すーぱー" << "ｽｰﾊﾟｰ";
    // Half-width ガ takes two characters, ｶ and ﾞ, so four characters become five.
    QTest::newRow("katakana, voiced") << katakana << "ガソリン" << "ｶﾞｿﾘﾝ";
    QTest::newRow("kana with a digit") << katakana << "すーぱ１" << "ｽｰﾊﾟ１";
    QTest::newRow("Latin and kana") << katakana << "ATMてすうりょう" << "ATMﾃｽｳﾘｮｳ";
    QTest::newRow("kanji with kana") << katakana << "引き出し" << "引き出し";
    QTest::newRow("kanji with katakana") << katakana << "ガス代" << "ガス代";
    QTest::newRow("kanji alone") << katakana << "電気" << "電気";
    // 𠮟 takes two UTF-16 units in a QString, so looking at single units would not find this kanji.
    QTest::newRow("kanji beyond the first plane") << katakana << "𠮟られ" << "𠮟られ";
    QTest::newRow("unchanged mode keeps kana") << InputMethod::Unchanged << "すーぱー" << "すーぱー";
}

void TestInputModes::commitsAreFoldedOnlyWithoutKanji()
{
    QFETCH(InputMethod, mode);
    QFETCH(QString, commit);
    QFETCH(QString, shown);
    QLineEdit field;
    Controls::setInputMethod(&field, mode);
    field.show();
    // Composing text is displayed but is not part of text() until committed.
    QInputMethodEvent composing(commit, {});
    QApplication::sendEvent(&field, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(commit);
    QApplication::sendEvent(&field, &committed);
    QCOMPARE(field.text(), shown);
}

QTEST_MAIN(TestInputModes)
#include "tst_inputmodes.moc"

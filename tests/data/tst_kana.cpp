/*
 * Checks two text conversions on kana: one to the half-width form that descriptions are stored in,
 * and one to a key under which differently written texts compare equal. They are not
 * interchangeable: the first leaves full-width Latin and digits alone, while the second has to
 * fold them along with case and script. The key is tested by containment, with stored and typed
 * text both converted first.
 */
#include <QtTest>

#include "HalfWidthKana.h"
#include "MatchKey.h"

// Kana as the description fields store them, and texts as completion
// compares them.
class TestKana : public QObject {
    Q_OBJECT

private slots:
    void halfWidth_data();
    void halfWidth();
    void matchKey_data();
    void matchKey();
};

void TestKana::halfWidth_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("hiragana") << "すーぱー" << "ｽｰﾊﾟｰ";
    QTest::newRow("katakana") << "スーパー" << "ｽｰﾊﾟｰ";
    QTest::newRow("already half-width") << "ｽｰﾊﾟｰ" << "ｽｰﾊﾟｰ";
    // A voiced kana turns into two characters, the plain kana and a separate mark, so the result
    // can be longer than what was typed.
    QTest::newRow("voiced") << "がぎぐげござじずぜぞだぢづでどばびぶべぼ" << "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞ";
    QTest::newRow("semi-voiced") << "ぱぴぷぺぽ" << "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
    QTest::newRow("vu, in both scripts") << "ヴゔ" << "ｳﾞｳﾞ";
    QTest::newRow("small kana") << "ぁぃぅぇぉっゃゅょ" << "ｧｨｩｪｫｯｬｭｮ";
    // These fall back to the nearest half-width kana: small wa loses its smallness, and va becomes
    // wa followed by the voiced mark.
    QTest::newRow("kana without a half-width form") << "ヮヰヱヵヶヷヺ" << "ﾜｲｴｶｹﾜﾞｦﾞ";
    QTest::newRow("the last kana") << "わをん" << "ﾜｦﾝ";
    QTest::newRow("punctuation") << "「ちゃ・ぱ」、。" << "｢ﾁｬ･ﾊﾟ｣､｡";
    QTest::newRow("kanji and Latin stay") << "電気代 ATM でんき" << "電気代 ATM ﾃﾞﾝｷ";
    QTest::newRow("full-width Latin stays") << "ＡＴＭ１" << "ＡＴＭ１";
    // A base kana followed by the combining mark U+3099 must give the same result as the single
    // composed character.
    QTest::newRow("combining marks alone") << "か\u3099" << "ｶﾞ";
    QTest::newRow("empty") << "" << "";
}

void TestKana::halfWidth()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(HalfWidthKana::from(typed), stored);
}

void TestKana::matchKey_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("contained");

    QTest::newRow("half-width katakana, hiragana typed") << "ｽｰﾊﾟｰ" << "すーぱー" << true;
    QTest::newRow("half-width katakana, katakana typed") << "ｽｰﾊﾟｰ" << "スーパー" << true;
    // Half-width pa is two characters and full-width pa is one, so the key has to bring both to
    // one form before it can match.
    QTest::newRow("katakana, half-width typed") << "スーパー" << "ｽｰﾊﾟ" << true;
    QTest::newRow("inside, not at the start") << "ｲｵﾝｽｰﾊﾟｰ" << "すーぱ" << true;
    // The mark may not be dropped to make texts match: ha and pa stay different.
    QTest::newRow("a plain kana is not its voiced one") << "ｽｰﾊﾟｰ" << "すーは" << false;
    QTest::newRow("small kana, hiragana typed") << "ﾌｧﾐﾏ" << "ふぁみ" << true;
    QTest::newRow("small kana are not their large ones") << "ﾌｧﾐﾏ" << "ふあみ" << false;
    // Small a is the first letter of the Unicode hiragana block, and the small ke further down is
    // the last with a katakana partner at the same distance. The two cases guard the ends of the
    // range.
    QTest::newRow("the first hiragana, small a") << "ｧｲｳ" << "ぁい" << true;
    QTest::newRow("vu, hiragana typed") << "ｳﾞｨﾗ" << "ゔぃら" << true;
    QTest::newRow("the last hiragana, small ke") << "ヶ丘" << "ゖ丘" << true;
    QTest::newRow("full-width Latin") << "ATM手数料" << "ＡＴＭ" << true;
    QTest::newRow("case") << "atm手数料" << "ATM" << true;
    QTest::newRow("full-width digits") << "第3期" << "３期" << true;
    QTest::newRow("kanji") << "電気代" << "気" << true;
    QTest::newRow("other text") << "電気代" << "ｶﾞｽ" << false;
}

void TestKana::matchKey()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, contained);
    QCOMPARE(MatchKey::of(stored).contains(MatchKey::of(typed)), contained);
}

QTEST_GUILESS_MAIN(TestKana)
#include "tst_kana.moc"

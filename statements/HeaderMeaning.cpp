#include "HeaderMeaning.h"

#include <algorithm>
#include <optional>

#include <QRegularExpression>

namespace {

using HeaderMeaning::Meaning;

bool isOpening(QChar c)
{
    return c == u'(' || c == u'[' || c == u'【' || c == u'〔' || c == u'「' || c == u'〈';
}

bool isClosing(QChar c)
{
    return c == u')' || c == u']' || c == u'】' || c == u'〕' || c == u'」' || c == u'〉';
}

bool isHiragana(QChar c)
{
    return c >= u'ぁ' && c <= u'ゖ';
}

bool isKanji(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// Brackets hold a unit or a note ("（円）", "（和暦）"), never what the
// column is; blanks and quotes are padding.
QString withoutNotes(const QString& name)
{
    QString kept;
    int depth = 0;
    for (const QChar c : name) {
        if (isOpening(c))
            ++depth;
        else if (isClosing(c))
            depth = std::max(0, depth - 1);
        else if (depth == 0 && !c.isSpace() && c != u'"' && c != u'\'')
            kept += c;
    }
    return kept;
}

// The kana written after a kanji (取り引き, 預け入れ) and the honorific お
// or ご before one, so that every spelling of a word is its kanji alone.
QString kanjiOnly(const QString& name)
{
    QString kept;
    bool afterKanji = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool honorific = (c == u'お' || c == u'ご') && !afterKanji && i + 1 < name.size() && isKanji(name[i + 1]);
        if (honorific || (afterKanji && isHiragana(c)))
            continue;
        afterKanji = isKanji(c);
        kept += c;
    }
    return kept;
}

QString asKatakana(QString name)
{
    for (QChar& c : name) {
        if (isHiragana(c))
            c = QChar(c.unicode() + (u'ァ' - u'ぁ'));
    }
    return name;
}

bool containsAny(const QString& name, std::initializer_list<const char16_t*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return name.contains(QStringView(w)); });
}

// A flag, a note or a number may name an amount's direction or a date
// (入払区分, 入出金明細ID) without holding either.
bool namesNoValue(const QString& name)
{
    return containsAny(name, {u"区分", u"メモ", u"備考", u"番号", u"種別", u"種目", u"記号"})
        || name.contains(QStringLiteral("ID"), Qt::CaseInsensitive);
}

std::optional<Meaning> datePart(const QString& name)
{
    if (name == u"年")
        return Meaning::Year;
    if (name == u"月")
        return Meaning::Month;
    if (name == u"日")
        return Meaning::Day;
    return std::nullopt;
}

// 入出金区分, 入払区分: a flag, but one that tells a row's direction.
bool namesDirection(const QString& name)
{
    return containsAny(name, {u"区分", u"種別"}) && containsAny(name, {u"入出", u"入払", u"出入"});
}

bool namesDate(const QString& name)
{
    return containsAny(name, {u"日付", u"年月日"}) || name.endsWith(u'日') || name.endsWith(u"日時");
}

// 操作日(年), 操作日(月), 操作日(日): a date split over three columns, each
// told by its note rather than its name.
std::optional<Meaning> datePartByNote(const QString& name, const QString& word)
{
    static const QRegularExpression note(QStringLiteral("\\(\\s*([年月日])\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = note.match(name.normalized(QString::NormalizationForm_KC));
    if (!match.hasMatch() || !namesDate(word))
        return std::nullopt;
    return datePart(match.captured(1));
}

// The description is looked for before the amounts, as 入出金内容 names the
// words of a row and not its amount, and a payee (お支払先, 振込先名) whom it
// was paid to; a column of both directions (入出金)
// before either one, as it holds both their words.
Meaning amountOrDescription(const QString& name)
{
    if (containsAny(name, {u"摘要", u"内容", u"詳細"}) || name.endsWith(u'先') || name.endsWith(u"先名"))
        return Meaning::Description;
    if (containsAny(name, {u"入出金", u"入払"}))
        return Meaning::SignedAmount;
    if (containsAny(name, {u"支払", u"出金", u"引出", u"払出", u"払戻"}))
        return Meaning::Payment;
    if (containsAny(name, {u"預", u"入金", u"受入", u"受取"}))
        return Meaning::Receipt;
    if (name.endsWith(u"金額"))
        return Meaning::SignedAmount;
    return Meaning::Other;
}

}

namespace HeaderMeaning {

QString folded(const QString& name)
{
    return asKatakana(kanjiOnly(withoutNotes(name.normalized(QString::NormalizationForm_KC))));
}

// The balance is looked for before the amounts, so that お預り残高 is no
// receipt.
Meaning of(const QString& name)
{
    const QString word = folded(name);
    if (namesDirection(word))
        return Meaning::Direction;
    if (word.isEmpty() || namesNoValue(word))
        return Meaning::Other;
    if (const std::optional<Meaning> part = datePart(word))
        return *part;
    if (const std::optional<Meaning> part = datePartByNote(name, word))
        return *part;
    if (containsAny(word, {u"残高", u"現在高"}))
        return Meaning::Balance;
    if (namesDate(word))
        return Meaning::Date;
    return amountOrDescription(word);
}

Way wayOf(const QString& cell)
{
    const QString word = folded(cell);
    if (word == u"出" || containsAny(word, {u"出金", u"支払", u"引出", u"払出", u"払戻"}))
        return Way::Payment;
    if (word == u"入" || containsAny(word, {u"入金", u"預", u"受入", u"受取"}))
        return Way::Receipt;
    return Way::Unknown;
}

}

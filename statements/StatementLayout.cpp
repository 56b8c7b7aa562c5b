#include "StatementLayout.h"

#include <algorithm>
#include <array>

namespace {

enum class Role { Other, Date, Description, Payment, Receipt, Balance };

struct NamedLayout {
    const char16_t* bank;
    QStringList header;
};

// The banks' own layouts, which give the statement its bank's name. Any
// other file is read by what its column names say.
const std::array namedLayouts{
    NamedLayout{u"三菱UFJ銀行",
                {QStringLiteral("日付"), QStringLiteral("摘要"), QStringLiteral("摘要内容"), QStringLiteral("支払い金額"), QStringLiteral("預かり金額"), QStringLiteral("差引残高"),
                 QStringLiteral("メモ"), QStringLiteral("未資金化区分"), QStringLiteral("入払区分")}},
    NamedLayout{u"住信SBIネット銀行",
                {QStringLiteral("日付"), QStringLiteral("内容"), QStringLiteral("出金金額(円)"), QStringLiteral("入金金額(円)"), QStringLiteral("残高(円)"), QStringLiteral("メモ")}},
    NamedLayout{u"三井住友銀行", {QStringLiteral("年月日"), QStringLiteral("お引出し"), QStringLiteral("お預入れ"), QStringLiteral("お取り扱い内容"), QStringLiteral("残高")}},
};

// A column name as banks vary it: full-width letters, digits and brackets,
// blanks and stray quotes.
QString normalName(const QString& cell)
{
    QString name = cell.normalized(QString::NormalizationForm_KC);
    name.removeIf([](QChar c) { return c.isSpace() || c == u'"' || c == u'\''; });
    return name;
}

bool containsAny(const QString& name, std::initializer_list<const char16_t*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return name.contains(QStringView(w)); });
}

bool endsWithAny(const QString& name, std::initializer_list<const char16_t*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return name.endsWith(QStringView(w)); });
}

// Notes and flags are set aside and the balance is looked for before the
// amounts, so that "入出金区分" or "お預り残高" is never taken for an amount.
Role roleOf(const QString& name)
{
    if (containsAny(name, {u"メモ", u"区分", u"備考"}))
        return Role::Other;
    if (name.contains(u"残高"))
        return Role::Balance;
    if (name.contains(u"日付") || endsWithAny(name, {u"年月日", u"取引日", u"利用日", u"取扱日", u"取扱い日", u"取り扱い日"}))
        return Role::Date;
    if (containsAny(name, {u"支払", u"出金", u"引出", u"引き出", u"払出", u"払い出"}))
        return Role::Payment;
    if (containsAny(name, {u"預かり", u"預り", u"入金", u"預入", u"預け入"}))
        return Role::Receipt;
    if (containsAny(name, {u"摘要", u"内容"}))
        return Role::Description;
    return Role::Other;
}

// Takes column k for a role that only one column may have; false when a
// second column claims it, as then which one holds the value is unknown.
bool takeOnce(int& column, int k)
{
    if (column >= 0)
        return false;
    column = k;
    return true;
}

std::optional<StatementLayout> byColumnNames(const QStringList& names)
{
    StatementLayout layout{QStringLiteral("見出しから判断"), int(names.size())};
    int balance = -1;
    for (int k = 0; k < names.size(); ++k) {
        bool unique = true;
        switch (roleOf(names[k])) {
        case Role::Date: unique = takeOnce(layout.date, k); break;
        case Role::Description: layout.descriptions.push_back(k); break;
        case Role::Payment: unique = takeOnce(layout.payment, k); break;
        case Role::Receipt: unique = takeOnce(layout.receipt, k); break;
        case Role::Balance: unique = takeOnce(balance, k); break;
        case Role::Other: break;
        }
        if (!unique)
            return std::nullopt;
    }
    if (layout.date < 0 || layout.descriptions.empty() || layout.payment < 0 || layout.receipt < 0)
        return std::nullopt;
    if (balance >= 0)
        layout.balance = balance;
    return layout;
}

// The header without the empty cells a trailing comma leaves.
QStringList withoutTrailingEmpty(QStringList names)
{
    while (!names.isEmpty() && names.back().isEmpty())
        names.removeLast();
    return names;
}

}

int StatementLayout::cellsNeeded() const
{
    int last = std::max({date, payment, receipt, balance.value_or(-1)});
    for (int k : descriptions)
        last = std::max(last, k);
    return last + 1;
}

namespace StatementLayouts {

std::optional<StatementLayout> recognise(const QStringList& header)
{
    QStringList names;
    for (const QString& cell : header)
        names << normalName(cell);
    std::optional<StatementLayout> layout = byColumnNames(names);
    if (!layout)
        return std::nullopt;
    const QStringList given = withoutTrailingEmpty(names);
    for (const NamedLayout& named : namedLayouts) {
        if (given == named.header)
            layout->name = QString::fromUtf16(named.bank);
    }
    return layout;
}

QString noHeaderMessage()
{
    return QStringLiteral(
        "明細の見出し行が見つかりません。日付(日付・年月日・取引日など)、摘要(摘要・内容など)、"
        "支払(支払・出金・お引出しなど)、預入(預かり・入金・お預入れなど)の列の名前を含む行が必要です");
}

}

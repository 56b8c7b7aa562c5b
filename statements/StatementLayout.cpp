#include "StatementLayout.h"

#include <algorithm>
#include <array>

#include "HeaderMeaning.h"

namespace {

using HeaderMeaning::Meaning;

struct NamedLayout {
    const char16_t* bank;
    QStringList header;
};

// The banks' own layouts, which give the statement its bank's name. Any
// other file is read by what its column names mean.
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

// The header without the empty cells a trailing comma leaves.
QStringList withoutTrailingEmpty(QStringList names)
{
    while (!names.isEmpty() && names.back().trimmed().isEmpty())
        names.removeLast();
    return names;
}

constexpr size_t meanings = size_t(Meaning::Direction) + 1;

// The columns of each meaning in a header, before deciding what they make.
struct Columns {
    std::array<std::vector<int>, meanings> of;

    const std::vector<int>& operator[](Meaning meaning) const { return of[size_t(meaning)]; }
    // The only column of a meaning: -1 for none, and nullopt for several, as
    // then which one holds the value is unknown.
    std::optional<int> single(Meaning meaning) const
    {
        const std::vector<int>& found = (*this)[meaning];
        if (found.size() > 1)
            return std::nullopt;
        return found.empty() ? -1 : found.front();
    }
};

Columns columnsOf(const QStringList& header)
{
    Columns columns;
    for (int k = 0; k < header.size(); ++k)
        columns.of[size_t(HeaderMeaning::of(header[k]))].push_back(k);
    return columns;
}

// One date column, else a year's, a month's and a day's.
std::optional<std::vector<int>> dateColumns(const Columns& columns)
{
    const std::optional<int> date = columns.single(Meaning::Date);
    if (!date)
        return std::nullopt;
    if (*date >= 0)
        return std::vector<int>{*date};
    const auto year = columns.single(Meaning::Year), month = columns.single(Meaning::Month),
               day = columns.single(Meaning::Day);
    if (!year || !month || !day || *year < 0 || *month < 0 || *day < 0)
        return std::nullopt;
    return std::vector<int>{*year, *month, *day};
}

// A payment and a receipt column, or one column of both directions: of a
// mix, which column holds a row's amount is unknown.
bool takeAmounts(const Columns& columns, StatementLayout& layout)
{
    const auto payment = columns.single(Meaning::Payment), receipt = columns.single(Meaning::Receipt),
               both = columns.single(Meaning::SignedAmount), balance = columns.single(Meaning::Balance),
               direction = columns.single(Meaning::Direction);
    if (!payment || !receipt || !both || !balance)
        return false;
    const bool pair = *payment >= 0 && *receipt >= 0 && *both < 0;
    const bool signedOnly = *both >= 0 && *payment < 0 && *receipt < 0;
    // Of two direction flags beside one amount, which one to believe is unknown.
    if ((!pair && !signedOnly) || (signedOnly && !direction))
        return false;
    layout.payment = *payment;
    layout.receipt = *receipt;
    layout.signedAmount = *both;
    if (signedOnly)
        layout.direction = *direction;
    if (*balance >= 0)
        layout.balance = *balance;
    return true;
}

void use(StatementLayout& layout, const QStringList& header, const QString& value, const std::vector<int>& columns)
{
    ColumnUse use{value, {}};
    for (int k : columns)
        use.headers << header[k].trimmed();
    layout.uses.push_back(use);
}

void listUses(StatementLayout& layout, const QStringList& header)
{
    use(layout, header, QStringLiteral("日付"), layout.date);
    use(layout, header, QStringLiteral("摘要"), layout.descriptions);
    if (layout.signedAmount >= 0) {
        use(layout, header, QStringLiteral("入出金"), {layout.signedAmount});
        if (layout.direction >= 0)
            use(layout, header, QStringLiteral("入出金の別"), {layout.direction});
    } else {
        use(layout, header, QStringLiteral("支払"), {layout.payment});
        use(layout, header, QStringLiteral("預入"), {layout.receipt});
    }
    if (layout.balance)
        use(layout, header, QStringLiteral("残高"), {*layout.balance});
}

std::optional<StatementLayout> byMeaning(const QStringList& header)
{
    const Columns columns = columnsOf(header);
    StatementLayout layout{QStringLiteral("見出しから判断"), int(header.size())};
    const std::optional<std::vector<int>> date = dateColumns(columns);
    if (!date || !takeAmounts(columns, layout) || columns[Meaning::Description].empty())
        return std::nullopt;
    layout.date = *date;
    layout.descriptions = columns[Meaning::Description];
    listUses(layout, header);
    return layout;
}

QString namedBank(const QStringList& header)
{
    QStringList names;
    for (const QString& cell : header)
        names << normalName(cell);
    for (const NamedLayout& named : namedLayouts) {
        if (names == named.header)
            return QString::fromUtf16(named.bank);
    }
    return {};
}

}

int StatementLayout::cellsNeeded() const
{
    int last = std::max({payment, receipt, signedAmount, direction, balance.value_or(-1)});
    for (const std::vector<int>* columns : {&date, &descriptions}) {
        for (int k : *columns)
            last = std::max(last, k);
    }
    return last + 1;
}

QString StatementLayout::dateText(const QStringList& cells) const
{
    const auto cell = [&cells](int k) { return k < cells.size() ? cells[k].trimmed() : QString(); };
    if (date.size() == 1)
        return cell(date.front());
    const QString year = cell(date[0]), month = cell(date[1]), day = cell(date[2]);
    if (year.isEmpty() && month.isEmpty() && day.isEmpty())
        return {};
    return (year.isEmpty() ? QString() : year + u'年') + month + u'月' + day + u'日';
}

namespace StatementLayouts {

std::optional<StatementLayout> recognise(const QStringList& header)
{
    const QStringList given = withoutTrailingEmpty(header);
    std::optional<StatementLayout> layout = byMeaning(given);
    if (!layout)
        return std::nullopt;
    if (const QString bank = namedBank(given); !bank.isEmpty())
        layout->name = bank;
    return layout;
}

QString noHeaderMessage()
{
    return QStringLiteral(
        "明細の見出し行が見つかりません。日付(日付・年月日・取引日など)、摘要(摘要・内容など)、"
        "支払(支払・出金・お引出しなど)、預入(預かり・入金・お預入れなど)の列の名前を含む行が必要です。"
        "支払と預入の代わりに、入出金(入出金・金額など)の 1 列でもかまいません");
}

}

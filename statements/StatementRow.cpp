#include "StatementRow.h"

#include <algorithm>
#include <limits>

#include "BankAmount.h"
#include "BankDate.h"

namespace {

// The ledger keeps whole yen in 32 bits.
constexpr qint64 largestYen = std::numeric_limits<qint32>::max();

// The amount of a cell; the reason it cannot be taken in refusal otherwise.
std::optional<BankAmount::Amount> amountOf(const QString& cell, const QString& field, bool mayBeNegative,
                                           QString& refusal)
{
    const std::optional<BankAmount::Amount> amount = BankAmount::read(cell);
    if (!amount)
        refusal = QStringLiteral("%1 '%2' を読めません").arg(field, cell);
    else if (amount->yen < 0 && !mayBeNegative)
        refusal = QStringLiteral("%1 '%2' がマイナスです。支払と預入は正の金額で書かれている必要があります").arg(field, cell);
    else if (amount->yen > largestYen || amount->yen < -largestYen)
        refusal = QStringLiteral("%1 '%2' は金額が大きすぎます(2,147,483,647 円まで)").arg(field, cell);
    else
        return amount;
    return std::nullopt;
}

// Cells past the header's are a row split in more places than its header,
// most often at the comma of an amount written without quotes ("1,000"),
// which would read every value after it from the wrong column. Empty ones
// are only a trailing comma.
bool overflowsHeader(const QStringList& cells, int columns)
{
    return std::any_of(cells.begin() + std::min<qsizetype>(columns, cells.size()), cells.end(),
                       [](const QString& cell) { return !cell.trimmed().isEmpty(); });
}

}

StatementLine StatementRowReader::read(const QStringList& cells, int line)
{
    StatementLine row;
    row.line = line;
    // A row left out still keeps its date, which places it among the rows.
    if (cells.size() > layout_.date) {
        if (const std::optional<QString> date = dateOf(cells[layout_.date].trimmed()))
            row.date = *date;
    }
    if (cells.size() < layout_.cellsNeeded()) {
        row.leftOut = QStringLiteral("列が足りません(%1 列必要なところ %2 列です)").arg(layout_.cellsNeeded()).arg(cells.size());
    } else if (overflowsHeader(cells, layout_.columns)) {
        row.leftOut = QStringLiteral("見出しより列が多くあります(見出し %1 列、この行 %2 列)。"
                                     "金額の「,」が引用符 \" で囲まれていないかもしれません")
                          .arg(layout_.columns)
                          .arg(cells.size());
    } else {
        row.description = descriptionOf(cells);
        row.leftOut = refusalOf(cells, row);
    }
    return row;
}

// Why the row cannot be imported; empty when it can.
QString StatementRowReader::refusalOf(const QStringList& cells, StatementLine& row)
{
    const QString dateCell = cells[layout_.date].trimmed();
    if (dateCell.isEmpty())
        return QStringLiteral("日付がありません");
    if (row.date.isEmpty())
        return QStringLiteral("日付 '%1' を読めません").arg(dateCell);
    QString refusal;
    const auto payment = amountOf(cells[layout_.payment].trimmed(), QStringLiteral("支払金額"), false, refusal);
    if (!payment)
        return refusal;
    const auto receipt = amountOf(cells[layout_.receipt].trimmed(), QStringLiteral("預入金額"), false, refusal);
    if (!receipt)
        return refusal;
    if (layout_.balance) {
        const auto balance = amountOf(cells[*layout_.balance].trimmed(), QStringLiteral("残高"), true, refusal);
        if (!balance)
            return refusal;
        if (!balance->empty)
            row.bankBalance = balance->yen;
    }
    row.payment = payment->yen;
    row.receipt = receipt->yen;
    if (row.payment > 0 && row.receipt > 0)
        return QStringLiteral("支払と預入の両方に金額があります");
    if (row.payment == 0 && row.receipt == 0)
        return QStringLiteral("支払にも預入にも金額がありません");
    return {};
}

QString StatementRowReader::descriptionOf(const QStringList& cells)
{
    QStringList parts;
    for (int k : layout_.descriptions) {
        const QString part = cells[k].trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return kept(parts.join(u' '));
}

std::optional<QString> StatementRowReader::dateOf(const QString& cell)
{
    auto known = dates_.constFind(cell);
    if (known == dates_.constEnd()) {
        // A file of dates all different, which no bank writes, keeps no
        // more than this.
        if (dates_.size() >= 10'000)
            dates_.clear();
        std::optional<QString> date = BankDate::read(cell);
        if (date)
            date = kept(*date);
        known = dates_.insert(cell, date);
    }
    return *known;
}

QString StatementRowReader::kept(const QString& text)
{
    const auto known = texts_.constFind(text);
    if (known != texts_.constEnd())
        return *known;
    texts_.insert(text);
    return text;
}

#include "StatementRow.h"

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

QString descriptionOf(const StatementLayout& layout, const QStringList& cells)
{
    QStringList parts;
    for (int k : layout.descriptions) {
        const QString part = cells[k].trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(u' ');
}

// Why the row cannot be imported; empty when it can.
QString refusalOf(const StatementLayout& layout, const QStringList& cells, StatementLine& row)
{
    const QString dateCell = cells[layout.date].trimmed();
    if (dateCell.isEmpty())
        return QStringLiteral("日付がありません");
    const std::optional<QString> date = BankDate::read(dateCell);
    if (!date)
        return QStringLiteral("日付 '%1' を読めません").arg(dateCell);
    row.date = *date;
    QString refusal;
    const auto payment = amountOf(cells[layout.payment].trimmed(), QStringLiteral("支払金額"), false, refusal);
    if (!payment)
        return refusal;
    const auto receipt = amountOf(cells[layout.receipt].trimmed(), QStringLiteral("預入金額"), false, refusal);
    if (!receipt)
        return refusal;
    if (layout.balance) {
        const auto balance = amountOf(cells[*layout.balance].trimmed(), QStringLiteral("残高"), true, refusal);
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

}

StatementLine readStatementRow(const StatementLayout& layout, const QStringList& cells, int line)
{
    StatementLine row;
    row.line = line;
    if (cells.size() < layout.cellsNeeded()) {
        row.leftOut = QStringLiteral("列が足りません(%1 列必要なところ %2 列です)").arg(layout.cellsNeeded()).arg(cells.size());
        return row;
    }
    row.description = descriptionOf(layout, cells);
    row.leftOut = refusalOf(layout, cells, row);
    return row;
}

#include "StatementRow.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "BankAmount.h"
#include "BankDate.h"
#include "HeaderMeaning.h"

namespace {

// The ledger keeps whole yen in 32 bits.
constexpr qint64 largestYen = std::numeric_limits<qint32>::max();

// The amount of a cell; the reason it cannot be taken in refusal otherwise.
std::optional<BankAmount::Amount> amountOf(const QString& cell, const QString& field, QString& refusal)
{
    const std::optional<BankAmount::Amount> amount = BankAmount::read(cell);
    if (!amount)
        refusal = QStringLiteral("%1 '%2' を読めません").arg(field, cell);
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
    if (const std::optional<QString> date = dateOf(layout_.dateText(cells)))
        row.date = *date;
    Refusal refusal;
    if (cells.size() < layout_.cellsNeeded()) {
        refusal = {Fault::Columns, QStringLiteral("列が足りません(%1 列必要なところ %2 列です)").arg(layout_.cellsNeeded()).arg(cells.size())};
    } else if (overflowsHeader(cells, layout_.columns)) {
        refusal = {Fault::Columns, QStringLiteral("見出しより列が多くあります(見出し %1 列、この行 %2 列)。"
                                                  "金額の「,」が引用符 \" で囲まれていないかもしれません")
                                       .arg(layout_.columns)
                                       .arg(cells.size())};
    } else {
        row.description = descriptionOf(cells);
        refusal = refusalOf(cells, row);
    }
    row.fault = refusal.fault;
    row.leftOut = refusal.reason;
    return row;
}

// Why the row cannot be imported; no fault when it can.
StatementRowReader::Refusal StatementRowReader::refusalOf(const QStringList& cells, StatementLine& row)
{
    const QString dateCell = layout_.dateText(cells);
    if (dateCell.isEmpty())
        return {Fault::Date, QStringLiteral("日付がありません")};
    if (row.date.isEmpty())
        return {Fault::Date, QStringLiteral("日付 '%1' を読めません").arg(dateCell)};
    Amounts amounts;
    if (Refusal refusal = amountsOf(cells, amounts); refusal.fault != Fault::None)
        return refusal;
    if (layout_.balance) {
        QString refusal;
        const auto balance = amountOf(cells[*layout_.balance].trimmed(), QStringLiteral("残高"), refusal);
        if (!balance)
            return {Fault::Amount, refusal};
        if (!balance->empty)
            row.bankBalance = balance->yen;
    }
    row.payment = amounts.payment;
    row.receipt = amounts.receipt;
    if (row.payment > 0 && row.receipt > 0)
        return {Fault::BothAmounts, QStringLiteral("支払と預入の両方に金額があります")};
    if (row.payment == 0 && row.receipt == 0)
        return {Fault::NoAmount, QStringLiteral("支払にも預入にも金額がありません")};
    return {};
}

// A payment or receipt column's amount is of its direction whatever its
// sign, as some banks print their payments negative; a column of both
// directions tells them by the sign, or by the flag beside it where the bank
// prints every amount unsigned.
StatementRowReader::Refusal StatementRowReader::amountsOf(const QStringList& cells, Amounts& amounts)
{
    QString refusal;
    if (layout_.signedAmount >= 0) {
        const auto amount = amountOf(cells[layout_.signedAmount].trimmed(), QStringLiteral("入出金額"), refusal);
        if (!amount)
            return {Fault::Amount, refusal};
        bool payment = amount->yen < 0;
        if (!payment && layout_.direction >= 0 && amount->yen > 0) {
            const QString flag = cells[layout_.direction].trimmed();
            const HeaderMeaning::Way way = HeaderMeaning::wayOf(flag);
            if (way == HeaderMeaning::Way::Unknown)
                return {Fault::Amount, QStringLiteral("入出金の別 '%1' から支払か預入か分かりません").arg(flag)};
            payment = way == HeaderMeaning::Way::Payment;
        }
        (payment ? amounts.payment : amounts.receipt) = std::abs(amount->yen);
    } else {
        const auto payment = amountOf(cells[layout_.payment].trimmed(), QStringLiteral("支払金額"), refusal);
        if (!payment)
            return {Fault::Amount, refusal};
        const auto receipt = amountOf(cells[layout_.receipt].trimmed(), QStringLiteral("預入金額"), refusal);
        if (!receipt)
            return {Fault::Amount, refusal};
        amounts.payment = std::abs(payment->yen);
        amounts.receipt = std::abs(receipt->yen);
    }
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

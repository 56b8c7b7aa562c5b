#include "ImportPlan.h"

#include <algorithm>
#include <limits>

#include "Numbers.h"
#include "TypedAmount.h"

QString PlannedLine::verdict() const
{
    if (!readable())
        return QStringLiteral("除外 ") + line.leftOut;
    QString said = duplicate ? QStringLiteral("重複 CNT ") + duplicate->count : QStringLiteral("新規");
    if (firstDifference) {
        const QString difference = QStringLiteral("残高差 ") + Numbers::grouped(this->difference());
        said = duplicate ? said + u' ' + difference : difference;
    }
    return said;
}

ImportPlan::ImportPlan(BankStatement statement, AccountRows& rows)
    : statement_(std::move(statement)), startBalance_(rows.lastBalance())
{
    lines_.reserve(statement_.lines.size());
    for (const StatementLine& line : statement_.lines) {
        PlannedLine planned;
        planned.line = line;
        planned.line.description = rows.stored(line.description);
        if (planned.readable()) {
            planned.code = rows.learnedCode(line.description, planned.payment());
            planned.duplicate = rows.match(line.date, line.payment, line.receipt);
            planned.marked = !planned.duplicate;
        }
        lines_.push_back(std::move(planned));
    }
    rebalance();
}

int ImportPlan::markedCount() const
{
    return int(std::count_if(lines_.begin(), lines_.end(), [](const PlannedLine& line) { return line.marked; }));
}

bool ImportPlan::toggle(int index)
{
    PlannedLine& line = lines_.at(size_t(index));
    if (!line.readable())
        return false;
    line.marked = !line.marked;
    rebalance();
    return true;
}

void ImportPlan::setCode(int index, const QString& typed)
{
    PlannedLine& line = lines_.at(size_t(index));
    const std::optional<QString> amount = TypedAmount::read(typed.trimmed());
    bool whole = false;
    const qint64 code = amount ? amount->toLongLong(&whole) : 0;
    if (!whole || code < 0 || code > std::numeric_limits<int>::max())
        throw MavoError(QStringLiteral("区分 '%1' は整数ではありません").arg(typed));
    if (line.payment() != (code >= 11)) {
        throw MavoError(line.payment() ? QStringLiteral("払額の行の区分は 11 以上です(10未満:入金 11以上:出金)")
                                       : QStringLiteral("受額の行の区分は 10 以下です(10未満:入金 11以上:出金)"));
    }
    line.code = code;
}

// Marked lines carry the balance on from the account's last row; a line the
// ledger holds shows the balance stored with it. The first line whose
// balance parts from the bank's is where the user should look.
void ImportPlan::rebalance()
{
    qint64 balance = startBalance_;
    bool parted = false;
    for (PlannedLine& line : lines_) {
        line.balance.reset();
        if (line.marked) {
            balance += line.line.receipt - line.line.payment;
            line.balance = balance;
        } else if (line.duplicate) {
            line.balance = line.duplicate->balance;
        }
        line.firstDifference = !parted && line.balance && line.line.bankBalance && line.difference() != 0;
        parted = parted || line.firstDifference;
    }
}

std::vector<ImportedRow> ImportPlan::rowsToAdd() const
{
    std::vector<ImportedRow> rows;
    for (const PlannedLine& line : lines_) {
        if (!line.marked)
            continue;
        if (*line.balance < std::numeric_limits<int>::min() || *line.balance > std::numeric_limits<int>::max()) {
            throw MavoError(QStringLiteral("%1 行目(%2)の後の残高 %3 円は大きすぎて記録できません")
                                .arg(line.line.line)
                                .arg(line.line.date, Numbers::grouped(*line.balance)));
        }
        rows.push_back({line.line.date, line.code, line.line.payment, line.line.receipt, *line.balance,
                        line.line.description});
    }
    return rows;
}

QString ImportPlan::balanceVerdict() const
{
    bool compared = false;
    for (const PlannedLine& line : lines_) {
        if (line.firstDifference) {
            return QStringLiteral("%1 の行から銀行の残高と %2 円違います")
                .arg(line.line.date, Numbers::grouped(qAbs(line.difference())));
        }
        compared = compared || (line.balance && line.line.bankBalance);
    }
    return compared ? QStringLiteral("銀行の残高と一致しています") : QString();
}

/*
 * Works out, line by line, what adding a bank statement to an account would do, then lets marks
 * and categories be changed before the rows are taken out. The constructor matches the readable
 * lines against the account, may put an opening line in front, and finally computes the balances.
 * Planned lines point into the shared statement, or to the opening line the plan owns, and refer
 * to matched stored rows by index. Balances depend on the marks, so whatever changes a mark must
 * run rebalance() before the verdicts or rowsToAdd() are read.
 */
#include "ImportPlan.h"

#include <algorithm>
#include <limits>

#include <QDate>

#include "Numbers.h"
#include "TypedAmount.h"

namespace {

// How many lines pass between two reports of the lines checked.
constexpr int linesPerReport = 4096;

}

ImportPlan::ImportPlan(std::shared_ptr<const BankStatement> statement, AccountRows& rows, Progress& progress)
    : statement_(std::move(statement)), account_(rows.account()), descriptionColumn_(rows.descriptionColumn()),
      startBalance_(rows.lastBalance())
{
    // Read through the member, as the parameter was moved from in the initializer list. Unreadable
    // lines get an entry too, so entries and statement lines keep the same positions.
    const std::vector<StatementLine>& lines = statement_->lines;
    lines_.reserve(lines.size());
    for (const StatementLine& line : lines) {
        // Asked before the first line and then at every 4096th, so even a short statement can be
        // stopped. The throw leaves the constructor, so no half-checked plan exists.
        if (lines_.size() % linesPerReport == 0 && !progress.advance(int(lines_.size()), int(lines.size())))
            throw WorkStopped(QStringLiteral("明細の確認を中止しました"));
        PlannedLine planned;
        planned.line = &line;
        if (planned.readable()) {
            planned.code = rows.learnedCode(line.description, planned.payment());
            if (std::optional<StoredMatch> match = rows.match(line.date, line.payment, line.receipt)) {
                // The size before the push is the index the match is about to get.
                planned.duplicate = int(duplicates_.size());
                duplicates_.push_back(std::move(*match));
            }
            planned.marked = !planned.isDuplicate();
        }
        lines_.push_back(planned);
    }
    // The opening line must be in place first, as the balances of the lines after it build on its
    // amount.
    open(rows);
    rebalance();
}

// An account with rows carries its own balance on; one whose rows all lie
// after the statement says nothing of the balance before it.
void ImportPlan::open(AccountRows& rows)
{
    const auto first = std::find_if(lines_.begin(), lines_.end(), [](const PlannedLine& line) { return line.readable(); });
    if (first == lines_.end())
        return;
    if (rows.isEmpty()) {
        addOpening(*first->line, rows);
        return;
    }
    // Dates written yyyy/MM/dd sort as text in calendar order, and a line with an empty date sorts
    // before them all. A statement ending on the account's first date does not count as earlier.
    const auto latest = std::max_element(lines_.begin(), lines_.end(), [](const PlannedLine& a, const PlannedLine& b) {
        return a.line->date < b.line->date;
    });
    accountLater_ = !rows.firstDate().isEmpty() && latest->line->date < rows.firstDate();
}

// The balance before the bank's first line read: its balance less what it
// moved, the day before it.
void ImportPlan::addOpening(const StatementLine& first, AccountRows& rows)
{
    const QDate day = QDate::fromString(first.date, QStringLiteral("yyyy/MM/dd")).addDays(-1);
    if (!first.bankBalance || !day.isValid())
        return;
    // A first row with a receipt of 300 and a balance of 10,300 gives 10,000; a payment of 500
    // leaving 9,500 gives 10,000 as well.
    const qint64 before = *first.bankBalance - first.receipt + first.payment;
    if (before == 0)
        return;
    opening_ = std::make_unique<StatementLine>();
    opening_->date = day.toString(QStringLiteral("yyyy/MM/dd"));
    // A balance below zero opens as a payment: -2,000 becomes payment 2,000 and receipt 0, so
    // receipt less payment is the balance in either case.
    opening_->receipt = std::max<qint64>(before, 0);
    opening_->payment = std::max<qint64>(-before, 0);
    opening_->bankBalance = before;
    opening_->description = QStringLiteral("繰越");
    PlannedLine planned;
    planned.line = opening_.get();
    planned.code = rows.learnedCode(opening_->description, planned.payment());
    planned.marked = true;
    // Moves every file line up by one, which firstFileLine() makes up for. Indexes into
    // duplicates_ are not affected.
    lines_.insert(lines_.begin(), planned);
}

int ImportPlan::markedCount() const
{
    return int(std::count_if(lines_.begin(), lines_.end(), [](const PlannedLine& line) { return line.marked; }));
}

QString ImportPlan::description(const PlannedLine& line) const
{
    return descriptionColumn_.stored(line.line->description);
}

QString ImportPlan::verdict(const PlannedLine& line) const
{
    if (!line.readable())
        return QStringLiteral("除外 ") + line.line->leftOut;
    if (line.opening())
        return QStringLiteral("新規 口座の繰越(銀行の最初の行の残高から)");
    QString said = line.isDuplicate() ? QStringLiteral("重複 CNT ") + duplicates_[size_t(line.duplicate)].count
                                      : QStringLiteral("新規");
    // A new line shows the difference in place of 新規, while a duplicate keeps its CNT and has it
    // appended. firstDifference is set only where both balances exist, which difference() needs.
    if (line.firstDifference) {
        const QString difference = QStringLiteral("残高差 ") + Numbers::grouped(line.difference());
        said = line.isDuplicate() ? said + u' ' + difference : difference;
    }
    return said;
}

bool ImportPlan::toggle(int index)
{
    PlannedLine& line = lines_.at(size_t(index));
    if (!line.readable())
        return false;
    // A duplicate may be marked as well, and is then added like a new line. The change shifts the
    // carried balance of the marked lines from here on.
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
    // whole stays false both for text that is no amount and for one toLongLong cannot take, such
    // as a fraction.
    if (!whole || code < 0 || code > std::numeric_limits<int>::max())
        throw MavoError(QStringLiteral("区分 '%1' は整数ではありません").arg(typed));
    // Payments take 11 and up, receipts 0 to 10: a 10 typed on a payment line is refused. Both
    // checks throw before the line is touched.
    if (line.payment() != (code >= 11)) {
        throw MavoError(line.payment() ? QStringLiteral("払額の行の区分は 11 以上です(10未満:入金 11以上:出金)")
                                       : QStringLiteral("受額の行の区分は 10 以下です(10未満:入金 11以上:出金)"));
    }
    line.code = code;
    line.codeTyped = true;
}

MarksChanged ImportPlan::keepChoicesOf(const ImportPlan& earlier)
{
    MarksChanged changed;
    // Compares the pointers, not the contents: the same file read anew is another statement, and
    // nothing is carried over. Lines are paired by position below, which holds only within one
    // statement.
    if (earlier.statement_ != statement_)
        return changed;
    const auto keep = [&changed](PlannedLine& line, const PlannedLine& before) {
        if (before.codeTyped) {
            line.code = before.code;
            line.codeTyped = true;
        }
        // A line that became a duplicate keeps this check's mark. It is counted only if the mark
        // really differs: one the user had already unmarked is unmarked either way.
        if (before.isDuplicate() == line.isDuplicate())
            line.marked = before.marked;
        else if (before.marked && !line.marked)
            ++changed.unmarked;
        else if (!before.marked && line.marked)
            ++changed.marked;
    };
    // An opening line comes and goes with the account's rows; where both
    // checks have one, it is the same line.
    if (opening_ && earlier.opening_)
        keep(lines_.front(), earlier.lines_.front());
    // Each plan uses its own offset: if only the earlier one had an opening line, its entry 1
    // pairs with entry 0 here.
    for (size_t k = 0; k < statement_->lines.size(); ++k)
        keep(lines_[firstFileLine() + k], earlier.lines_[earlier.firstFileLine() + k]);
    rebalance();
    return changed;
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
        // The mark is tested before the duplicate, so a marked duplicate moves the balance. From
        // 1,000, a marked receipt of 500 gives 1,500; an unmarked line after it leaves the running
        // 1,500 as it was.
        if (line.marked) {
            balance += line.line->receipt - line.line->payment;
            line.balance = balance;
        } else if (line.isDuplicate()) {
            line.balance = duplicates_[size_t(line.duplicate)].balance;
        }
        line.firstDifference = !parted && line.balance && line.line->bankBalance && line.difference() != 0;
        parted = parted || line.firstDifference;
    }
}

std::vector<ImportedRow> ImportPlan::rowsToAdd() const
{
    std::vector<ImportedRow> rows;
    rows.reserve(size_t(markedCount()));
    for (const PlannedLine& line : lines_) {
        if (!line.marked)
            continue;
        // A marked line has its balance from rebalance(). One balance outside the int range
        // throws, so the caller gets all the rows or none.
        if (*line.balance < std::numeric_limits<int>::min() || *line.balance > std::numeric_limits<int>::max()) {
            throw MavoError(QStringLiteral("%1 行目(%2)の後の残高 %3 円は大きすぎて記録できません")
                                .arg(line.line->line)
                                .arg(line.line->date, Numbers::grouped(*line.balance)));
        }
        rows.push_back({line.line->date, line.code, line.line->payment, line.line->receipt, *line.balance,
                        description(line)});
    }
    return rows;
}

QString ImportPlan::balanceVerdict() const
{
    bool compared = false;
    for (const PlannedLine& line : lines_) {
        if (line.firstDifference) {
            return QStringLiteral("%1 の行から銀行の残高と %2 円違います")
                .arg(line.line->date, Numbers::grouped(qAbs(line.difference())));
        }
        // Agreement is claimed only if at least one line had both balances to compare; otherwise
        // the text is empty.
        compared = compared || (line.balance && line.line->bankBalance);
    }
    return compared ? QStringLiteral("銀行の残高と一致しています") : QString();
}

QString ImportPlan::openingNote() const
{
    // Follows the mark, so the note goes when the user unmarks the opening line.
    if (opens()) {
        return QStringLiteral("口座に行がないため、銀行の最初の行の残高から %1 の繰越 %2 円を加えます")
            .arg(opening_->date, Numbers::grouped(*opening_->bankBalance));
    }
    if (accountLater_)
        return QStringLiteral("口座明細の行はすべてこの明細より後の日付です。明細より前の残高は分からないため、繰越は加えません");
    return {};
}

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "ImportLedger.h"
#include "Progress.h"
#include "BankStatement.h"

// A statement line as the import would treat it.
struct PlannedLine {
    const StatementLine* line = nullptr;  // in the plan's statement
    qint64 code = 0;  // the category the row would be stored with
    // Mavo's balance after the line: carried on for a marked line, the stored
    // one for a line the ledger already holds; none for any other.
    std::optional<qint64> balance;
    int duplicate = -1;  // the stored row the line already stands for, in the plan's list; -1 for none
    bool marked = false;
    bool codeTyped = false;        // the user typed the category; else it was learned
    bool firstDifference = false;  // the first line where Mavo's balance and the bank's part

    bool readable() const { return line->leftOut.isEmpty(); }
    // The balance the account opens with, which no line of the file is.
    bool opening() const { return line->line == 0; }
    bool payment() const { return line->payment > 0; }
    bool isDuplicate() const { return duplicate >= 0; }
    // Mavo's balance less the bank's.
    qint64 difference() const { return *balance - *line->bankBalance; }
};

// What checking a statement again changed of the marks the user left: lines
// that the account now holds lose their mark, lines it no longer holds get
// one.
struct MarksChanged {
    int unmarked = 0;
    int marked = 0;
};

// What importing a statement into an account would do, worked out before
// anything is stored: each line's category, whether the account already
// holds it, and Mavo's balance beside the bank's. Lines the account already
// holds and lines that could not be read start unmarked; every other line
// starts marked.
//
// An account with no rows has no balance to carry on from: where the
// statement gives balances, the plan opens it with a line 繰越 the day before
// the first line, holding the balance the bank's first line implies, so that
// the balances agree with the bank's from the first line on.
class ImportPlan {
public:
    // Reports the lines checked through progress; throws WorkStopped when it
    // asks to stop.
    ImportPlan(std::shared_ptr<const BankStatement> statement, AccountRows& rows, Progress& progress);

    const BankStatement& statement() const { return *statement_; }
    // The account the statement was checked against, the only one its rows
    // may be added to.
    const QString& account() const { return account_; }
    const std::vector<PlannedLine>& lines() const { return lines_; }
    int markedCount() const;
    // The marked lines of the file, the opening line apart.
    int markedFileLines() const { return markedCount() - (opens() ? 1 : 0); }
    // The line's description as the ledger would keep it.
    QString description(const PlannedLine& line) const;
    // 新規, 重複 with the matching CNT, 残高差 with the amount, or 除外 with
    // the reason.
    QString verdict(const PlannedLine& line) const;

    // Marks or unmarks a line; false for a line that could not be read,
    // which stays unmarked.
    bool toggle(int index);
    // Sets a line's category as typed; throws MavoError, the category left
    // as it was, for a text that is no whole number or a category of the
    // other direction.
    void setCode(int index, const QString& typed);
    // Takes over the marks and typed categories of an earlier check of the
    // same statement, line by line: only where this check decides otherwise
    // (a line the account now holds, or no longer holds) does the line take
    // this check's mark, and the marks changed so are counted.
    MarksChanged keepChoicesOf(const ImportPlan& earlier);

    // The marked lines as the rows to add, in the statement's order; throws
    // MavoError when a balance would not fit in the ledger.
    std::vector<ImportedRow> rowsToAdd() const;
    // Whether the bank's balances agree with Mavo's, in words; empty when
    // the statement gives no balance.
    QString balanceVerdict() const;
    // The plan adds an opening line: the account has none, and the user
    // left the line marked.
    bool opens() const { return opening_ && lines_.front().marked; }
    // How the account's balance before the statement was taken, in words:
    // the opening line added, or an account whose rows all lie after the
    // statement, whose balance before it nothing tells; empty otherwise.
    QString openingNote() const;

private:
    void open(AccountRows& rows);
    void addOpening(const StatementLine& first, AccountRows& rows);
    // Where the lines of the file begin, after the opening line.
    size_t firstFileLine() const { return opening_ ? 1 : 0; }
    void rebalance();

    std::shared_ptr<const BankStatement> statement_;
    QString account_;
    DescriptionColumn descriptionColumn_;
    qint64 startBalance_;
    std::unique_ptr<StatementLine> opening_;
    bool accountLater_ = false;
    std::vector<PlannedLine> lines_;
    std::vector<StoredMatch> duplicates_;
};

#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "ImportLedger.h"
#include "Statement.h"

// A statement line as the import would treat it.
struct PlannedLine {
    StatementLine line;
    qint64 code = 0;  // the category the row would be stored with
    bool marked = false;
    std::optional<StoredMatch> duplicate;  // the stored row the line already stands for
    // Mavo's balance after the line: carried on for a marked line, the stored
    // one for a line the ledger already holds; none for any other.
    std::optional<qint64> balance;
    bool firstDifference = false;  // the first line where Mavo's balance and the bank's part

    bool readable() const { return line.leftOut.isEmpty(); }
    bool payment() const { return line.payment > 0; }
    // Mavo's balance less the bank's.
    qint64 difference() const { return *balance - *line.bankBalance; }
    // 新規, 重複 with the matching CNT, 残高差 with the amount, or 除外 with
    // the reason.
    QString verdict() const;
};

// What importing a statement into an account would do, worked out before
// anything is stored: each line's category, whether the account already
// holds it, and Mavo's balance beside the bank's. Lines the account already
// holds and lines that could not be read start unmarked; every other line
// starts marked.
class ImportPlan {
public:
    ImportPlan(BankStatement statement, AccountRows& rows);

    const BankStatement& statement() const { return statement_; }
    const std::vector<PlannedLine>& lines() const { return lines_; }
    int markedCount() const;

    // Marks or unmarks a line; false for a line that could not be read,
    // which stays unmarked.
    bool toggle(int index);
    // Sets a line's category as typed; throws MavoError, the category left
    // as it was, for a text that is no whole number or a category of the
    // other direction.
    void setCode(int index, const QString& typed);

    // The marked lines as the rows to add, in the statement's order; throws
    // MavoError when a balance would not fit in the ledger.
    std::vector<ImportedRow> rowsToAdd() const;
    // Whether the bank's balances agree with Mavo's, in words; empty when
    // the statement gives no balance.
    QString balanceVerdict() const;

private:
    void rebalance();

    BankStatement statement_;
    qint64 startBalance_;
    std::vector<PlannedLine> lines_;
};

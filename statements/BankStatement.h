#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "Error.h"

// One row of a bank's statement as the reader understood it. A row it could
// not read stays in the statement, with the reason, so that the user sees
// every row the bank wrote and none is ever guessed.
struct StatementLine {
    int line = 0;         // in the file, counted from 1
    QString date;         // yyyy/MM/dd; empty when the date could not be read
    qint64 payment = 0;   // whole yen paid out, 0 when none
    qint64 receipt = 0;   // whole yen received, 0 when none
    std::optional<qint64> bankBalance;  // the bank's balance after the row, when the file gives one
    QString description;  // as the bank wrote it, several columns joined with a space
    QString leftOut;      // why the row cannot be imported; empty for a row read
};

// A line of the file that is not a statement row at all: before the header
// (account number, period) or after the rows (totals).
struct SkippedLine {
    int line = 0;  // counted from 1
    QString reason;
};

// A whole statement file, read before anything is stored.
struct BankStatement {
    QString layout;    // the bank whose layout the header matched, or the generic layout's name
    QString encoding;  // "CP932" or "UTF-8"
    bool newestFirst = false;  // the file listed its rows newest first
    std::vector<StatementLine> lines;  // oldest first; one date's rows in the bank's order
    std::vector<SkippedLine> skipped;
};

// A file that holds no statement the reader knows, or cannot be read at all.
// The message says what was looked for, in words for the user.
class StatementError : public MavoError {
public:
    using MavoError::MavoError;
};

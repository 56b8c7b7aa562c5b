#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "Error.h"

// What kind of fault left a row out, so that the rows left out can be
// counted by what the user would have to mend.
enum class Fault : quint8 { None, Text, Columns, Date, Amount, NoAmount, BothAmounts };

// One row of a bank's statement as the reader understood it. A row it could
// not read stays in the statement, with the reason, so that the user sees
// every row the bank wrote and none is ever guessed.
struct StatementLine {
    int line = 0;         // in the file, counted from 1
    Fault fault = Fault::None;  // Fault::None exactly when leftOut is empty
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

// What one value of the rows is read from: the header's names of its
// columns, as the bank wrote them.
struct ColumnUse {
    QString value;  // 日付, 摘要, 支払, 預入, 入出金 or 残高
    QStringList headers;
};

// Where the year of dates printed without one came from.
enum class YearFrom : quint8 {
    Period,    // the statement's period above the header
    Preamble,  // a date above the header (the day the file was made)
    Rows,      // the newest row printed with its year
    Today,     // the latest year that puts no row after today
};

struct YearChosen {
    int year = 0;  // of the newest row printed without one; a row of a later month and day is a year before
    YearFrom from = YearFrom::Today;
};

struct FaultCount {
    Fault fault = Fault::None;
    int lines = 0;
};

// A whole statement file, read before anything is stored.
struct BankStatement {
    QString layout;    // the bank whose layout the header matched, or the generic layout's name
    std::vector<ColumnUse> columns;  // in the order date, description, amounts, balance
    QString encoding;  // "CP932" or "UTF-8"
    bool newestFirst = false;  // the file listed its rows newest first
    std::optional<YearChosen> yearless;  // when rows were printed without their year
    // Oldest first. One date's rows follow their balances where the balances
    // tell one order, else the bank's.
    std::vector<StatementLine> lines;
    std::vector<FaultCount> leftOut;  // the rows left out, counted by fault, no fault twice
    std::vector<SkippedLine> skipped;
};

// A file that holds no statement the reader knows, or cannot be read at all.
// The message says what was looked for, in words for the user.
class StatementError : public MavoError {
public:
    using MavoError::MavoError;
};

#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "BankStatement.h"

// Where a bank's file keeps each value, told from its header line alone:
// the user never maps columns.
struct StatementLayout {
    QString name;  // the bank, or the generic layout's name
    int columns = 0;  // cells of the header, without the empty ones after its last name
    std::vector<int> date;  // one column, or the year's, the month's and the day's
    std::vector<int> descriptions;  // joined with a space, in this order
    // Either a column for each direction or one column of both, whose
    // negative amounts are payments.
    int payment = -1;
    int receipt = -1;
    int signedAmount = -1;
    // A flag beside the one amount column saying which way each row went,
    // for banks that print every amount unsigned; -1 for none.
    int direction = -1;
    std::optional<int> balance;
    std::vector<ColumnUse> uses;  // which column was taken for what, as the header names them

    // How many cells a row needs to hold every value this layout reads.
    int cellsNeeded() const;
    // The row's date as printed; a date split over three columns as
    // "2023年4月1日", or "4月1日" when its year's cell is empty.
    QString dateText(const QStringList& cells) const;
};

namespace StatementLayouts {

// The layout whose header these cells are, if any: a header names one date
// (one column, or 年, 月 and 日), at least one description, and either both
// a payment and a receipt column or one column of both directions; no value
// twice.
std::optional<StatementLayout> recognise(const QStringList& header);

// What a file without any header line is told.
QString noHeaderMessage();

}

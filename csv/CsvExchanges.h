#pragma once

#include <array>

#include <QString>

#include "BuiltStatement.h"

// One data table and its CSV file; an export lists the rows in the order the
// tail gives.
struct CsvExchange {
    QString file;
    QString table;
    SqlTail order;
    QString page;  // where the user sees the table
};

// The four tables exchanged, in the CSV page's order: the account ledger
// rows, the account list, the balance summary and the cash book.
const std::array<CsvExchange, 4>& csvExchanges();

#pragma once

#include <QDate>
#include <QString>

// The size and spread of a generated ledger: accounts in groups, ledger rows
// and cash book rows with dates rising over the given days.
struct LedgerShape {
    int accounts = 6;
    int groups = 3;
    int ledgerRows = 480;  // every account's carried-over row included
    int cashRows = 300;    // the carried-over row included
    QDate first{2024, 1, 1};
    int days = 366;
    quint32 seed = 1;
};

// What is wrong with the shape, in words; empty when it can be generated.
QString checkShape(const LedgerShape& shape);

// Fills the ledger file at databasePath, which holds the catalogue: creates
// the data tables from the catalogue and writes accounts, ledger rows and cash
// book rows whose balances add up in row order. A ledger whose data tables
// already hold rows is refused and left as it is. Returns the message for the
// user, empty on success.
QString fillLedger(const QString& databasePath, const LedgerShape& shape);

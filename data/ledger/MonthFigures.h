#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// A ledger's month-end balances and monthly receipts and payments, from the
// month of its first dated row to that of its last.
namespace MonthFigures {

struct Line {
    QString name;
    QList<qint64> balances;  // one per month
};

struct Figures {
    QList<QDate> months;  // the first day of each month, in order
    // One line per group of accounts (named by its first account, in the
    // summary's order by SD, KID), then the cash book, then the total.
    QList<Line> lines;
    QList<qint64> receipts;
    QList<qint64> payments;
};

// A month-end balance is the balance of the latest row by CNT (then rowid)
// dated on or before the month's last day, compared as text, as the balance
// summary chooses it; a month with no row carries the last balance on, and
// an account with no row yet stands at 0. Accounts count when their KID lies
// between 1 and 98, as in the summary's grand total; receipts and payments
// are those of the same accounts and of the cash book.
Figures read(Connection& db);

// The statements read reads with, in order: the account list, then the rows
// of the ledger's accounts and of the cash book, each table read once from
// its last row back, with no sort.
QStringList statements();

}

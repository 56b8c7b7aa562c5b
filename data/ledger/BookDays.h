#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <QString>
#include <QStringList>

#include "RowSource.h"
#include "Sqlite.h"

class Connection;

// The rows of the ledger's accounts and of the cash book gathered by date, as
// a query partitioned by book and date would give them, but in one pass over
// each table with no sort: sorting a million rows by book and date costs the
// engine many times the pass.
namespace BookDays {

// sum() over a date's rows as the engine adds them: whole numbers exactly
// until a real number makes the total approximate. Whole numbers past 64
// bits are refused as they are added.
class Sum {
public:
    void add(const Statement::Raw& value);
    // NULL when no row held a number.
    Value value() const;

private:
    bool any_ = false;
    bool approximate_ = false;
    qint64 whole_ = 0;
    double real_ = 0;
};

// One date of one book: its latest row, by the summary's order of CNT, then
// rowid, and the sums of its receipts and payments.
struct Day {
    int date = 0;  // its DT, as a place in Books::dates
    RowKey key;
    Value zg;
    Sum received;
    Sum paid;
};

// The days of every book read, their dates kept once for all of them.
class Books {
public:
    // Adds the days of a query's rows, each (book, DT, CNT, rowid, ZG,
    // received, paid). A row read after its date's latest costs least, so
    // the rows are best read from the last rowid back, as they are mostly
    // written in CNT order. A text in an amount column, which sum() would
    // count as 0, is refused: the first such date by book, then date, is
    // named.
    void read(Connection& db, const QString& sql);

    // Each DT text met, once.
    const QStringList& dates() const { return dates_; }
    // A book is an account's rows, keyed by its KID as text, or the cash
    // book, keyed by the empty text; its days in no order.
    std::map<QString, std::vector<Day>>& days() { return days_; }
    const std::map<QString, std::vector<Day>>& days() const { return days_; }

private:
    int dateOf(const Statement::Raw& dt);

    std::unordered_map<std::string, int> dateIndex_;
    std::string lastText_;
    int lastDate_ = -1;
    QStringList dates_;
    std::map<QString, std::vector<Day>> days_;
};

// A book as a message names it.
QString bookName(const QString& book);

}

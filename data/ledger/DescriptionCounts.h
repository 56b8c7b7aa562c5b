#pragma once

#include <QString>

class Connection;

// How often each description of an entry table is used and the rowid of its
// latest row, kept in the ledger (the table TYOUSE, one row per table, group
// and description) by triggers on the entry table, so that every write, by
// whatever path, counts in its own transaction and completion reads one row
// per description instead of every row of the table.
namespace DescriptionCounts {

// Where the uses of one entry table are counted.
struct Counted {
    QString table;
    QString group;  // the column counted apart (the ledger's account); empty for none
};

// Counts the table's rows once, and from then on through its triggers, when
// the triggers are missing: on a ledger made before, on a copy of one put
// back, and after an import that filled the table whole.
void ensure(Connection& db, const Counted& counted);

// Stops counting a table that is about to be emptied and filled whole, in the
// transaction under way: a trigger on its rows would cost the import more
// than it takes to count the rows once afterwards, at the next use.
void forget(Connection& db, const QString& table);

}

#pragma once

#include <QString>

#include "BuiltStatement.h"

class Builder;
class Connection;
class Progress;

// The balance summary LKSZ written again as of a date: for each account of
// the list, by SD then KID, a row of its latest ledger row on or before the
// date (LatestRows; an account without one has no row), after each group's
// accounts the group's subtotal "SD計" and last the total "合計" of the
// accounts whose KID is above 0 and below 99, every row carrying the date.
namespace SummaryBuild {

// SD, then KID: the order the summary lists the accounts in, which the
// account list the pages share takes with each build.
SqlTail accountOrder();

// Empties LKSZ and writes it in one transaction, through the builder's
// inserts, so that a build that fails or is stopped leaves the previous
// summary as it was. The progress counts the accounts; stopped, it throws
// WorkStopped. An account whose SD or KID is no whole number, a value LKSZ
// cannot take and an empty account list throw a MavoError naming it.
void write(Connection& db, Builder& builder, const QString& asOf, Progress& progress);

}

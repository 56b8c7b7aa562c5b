#pragma once

#include "Balances.h"

class Connection;
class Progress;

// A late entry (a receipt found after later rows were typed) takes the next
// CNT like any other, so the book's CNT order and its date order part. These
// put the rows of a book back in date order on request.
namespace DateOrder {

// True when the row numbered count is dated before the row just before it in
// CNT order, or after the row just after it.
bool outOfOrder(Connection& db, const BalanceRows& rows, const QString& count);

// How many rows would take another CNT in date order.
int rowsToMove(Connection& db, const BalanceRows& rows);

// How many rows have no date (NULL or the empty text): the sort puts them
// before every dated row.
int undatedRows(Connection& db, const BalanceRows& rows);

// Puts the rows in date order, rows of one date keeping their order: the rows
// keep the set of CNT values they had, given out again in the new order, and
// every balance is recalculated, all in one transaction. Throws as the
// balance recalculation does, leaving everything as it was. Returns the
// number of rows that moved.
int sort(Connection& db, const BalanceRows& rows, Progress& progress);

}

#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "BuiltStatement.h"

class Connection;
class Progress;

// The rows of an entry table that share one running balance: each row's
// balance is the one before it, in CNT order, less what it paid out plus what
// it received.
struct BalanceRows {
    QString table;
    // The account (KID) whose rows they are; none for every row of the table.
    std::optional<Value> account;
    QString paidOutField;
    QString receivedField;

    // A where clause that picks the rows, or those of them that also meet
    // condition, whose "?" take values; empty for every row of the table.
    SqlTail where(const QString& condition = {}, const std::vector<Value>& values = {}) const;
};

namespace Balances {

// Recomputes and writes the balance of every row, all in one transaction: the
// table holds either all new balances or all old ones. Throws MavoError naming
// the row when a balance cannot be computed or written, and WorkStopped when
// the user stopped it; either way nothing was changed. Returns the number of
// rows written.
int recalculate(Connection& db, const BalanceRows& rows, Progress& progress);

// The same inside the caller's transaction, for work that changes the rows'
// order and their balances together.
int rewrite(Connection& db, const BalanceRows& rows, Progress& progress);

// Carries the balance of the row numbered count on through every row after it
// (those with a higher CNT), inside the caller's transaction, so that a
// modified row leaves no stale balance behind it. Throws as recalculate does.
// Returns the number of rows rewritten.
int carryForward(Connection& db, const BalanceRows& rows, const QString& count);

}

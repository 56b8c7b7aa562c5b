#pragma once

#include <vector>

#include "BankStatement.h"

// The rows of one date in the order their balances tell: each row's
// balance less its receipt plus its payment is the balance before it, the
// balance of the row it follows. Banks list a day's rows in an order of
// their own (receipts first, or newest first within the day); only the
// balances say which came first. Where they cannot tell one order (a row
// left out or without a balance, or balances that chain no way through the
// day) the rows keep the order they came in. The lines are oldest first.
void orderDaysByBalance(std::vector<StatementLine>& lines);

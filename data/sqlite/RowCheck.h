#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Value.h"

// What a table asks of a row before a grid's edit writes it, beyond what its
// columns take one by one: it refuses the row with a MavoError in words a
// user can act on, or gives the values to write (a default where a column
// was left empty). stored is the row's rowid, none for a row the table does
// not hold yet.
using RowCheck = std::function<std::vector<Value>(const std::vector<Value>& row, std::optional<qint64> stored)>;

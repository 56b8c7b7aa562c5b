#pragma once

#include <QString>

#include "Sqlite.h"
#include "Structure.h"

// The value a text typed for a column stores: NULL for the empty text, as the
// builder writes an empty slot; in a numeric column a whole number within 32
// bits, read as an amount is typed ("1,200", "１２００", "￥1,200"), anything
// else refused with a MavoError naming the column and the text; in a
// character column the text cut to the column's length in
// characters, as the builder cuts it, never half of a surrogate pair.
Value columnValue(const ColumnStructure& column, const QString& text);

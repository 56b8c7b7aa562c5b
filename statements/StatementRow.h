#pragma once

#include <QStringList>

#include "Statement.h"
#include "StatementLayout.h"

// One row of the statement read by its layout; a value that cannot be read
// leaves the row out with the reason, and nothing is made up for it.
StatementLine readStatementRow(const StatementLayout& layout, const QStringList& cells, int line);

#pragma once

#include <optional>

#include <QStringList>
#include <QStringView>

// The cells of one line of a bank's CSV: separated by ",", a cell in double
// quotes may hold commas ("9,000") and doubled quotes. Blanks round a cell
// go, as banks pad some. A quoted cell must close on its own line, since
// no bank writes a line break inside a cell: a line whose quotes do not
// pair up has no cells.
std::optional<QStringList> splitCells(QStringView line);

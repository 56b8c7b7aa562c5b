#pragma once

#include <QString>

class Connection;

// The program's own index on a table's CNT: the rows are read, numbered and
// recalculated in CNT order and found by it, which without the index would
// scan the whole table each time.
void createCountIndex(Connection& db, const QString& table);

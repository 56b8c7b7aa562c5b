#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "BuiltSelects.h"

class Connection;

// The names of the ledger's 区分 codes (費目), kept in the program's own table
// Categories: each code's name, the group (大費目) it is summed under, whether
// it moves money between the user's own books (振替), and its reading. The
// codes stay the rows' own: a name only ever describes a code, so renaming a
// 費目 or deleting it leaves every ledger row as it was.
namespace Categories {

struct Category {
    qint64 code = 0;
    QString name;
    QString group;
    bool transfer = false;
    QString reading;
};

// Makes the table where the ledger has none, with the default list of the
// national Family Income and Expenditure Survey as far as the ledger's own
// rows allow: a default is written only for a code no row uses, or whose
// every row is described by the default's name, so a code a user gave a
// meaning of their own keeps it and stays unnamed.
void ensure(Connection& db);

// What the 費目 page shows: every named code, then every code ledger rows use
// that has no name (with an empty name, stored as a new 費目 once named). The
// select is remembered in selects with the table's structure and the check a
// row must pass, so a cursor opened on the text returned can edit it.
QString select(Connection& db, BuiltSelects& selects);

// The codes ledger rows use that have no name, lowest first.
std::vector<qint64> unnamedCodes(Connection& db);

// A code's 費目; none for a code without a name.
std::optional<Category> find(Connection& db, qint64 code);

}

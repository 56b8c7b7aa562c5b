#pragma once

#include "BuiltStatement.h"
#include "Sqlite.h"

// A built statement prepared on the ledger with its values bound, ready to
// step.
class BoundStatement : public Statement {
public:
    BoundStatement(Connection& db, const BuiltStatement& built) : Statement(db.handle(), built.text)
    {
        bindValues(*this, built.values);
    }
};

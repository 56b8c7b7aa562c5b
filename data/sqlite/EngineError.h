#pragma once

#include <QString>

#include "Error.h"

struct sqlite3;

// An error the engine reported. rowRefused() tells a statement turned down
// for its values (a constraint, a type mismatch, a value too big), after
// which the connection and its transaction go on, from a failure of the
// database itself.
class EngineError : public MavoError {
public:
    EngineError(const QString& message, int code) : MavoError(message), code_(code) {}
    bool rowRefused() const;
    // Another connection, of this program or another, holds the file's lock.
    bool heldElsewhere() const;
    int code() const { return code_; }

private:
    int code_;
};

// The engine's result code in Japanese words a user can act on; empty for
// the codes whose own English message is what helps (an SQL text refused,
// a constraint broken), which names the table, column or rule.
QString engineWords(int code);

// The error the engine reported last on db, in the program's own words where
// it has them.
EngineError engineError(sqlite3* db);
// The error of a commit turned down because the ledger at its path is no
// longer the file db holds.
EngineError ledgerLost(sqlite3* db);

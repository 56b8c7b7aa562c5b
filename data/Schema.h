#pragma once

#include <functional>

#include <QString>

class Builder;
class Connection;
class Tdm;

// The program's own index on a table's CNT: the rows are read, numbered and
// recalculated in CNT order and found by it, which without the index would
// scan the whole table each time.
void createCountIndex(Connection& db, const QString& table);

// Connects to SQDB.DB in the current directory and makes sure that every
// data table exists and holds at least one row, and that the tables kept in
// CNT order have their index.
class Schema {
public:
    using Hook = std::function<void()>;

    // afterLedgerSeed runs right after the seed row of AKZDTY is written, so
    // that the ledger page can show the account list's state.
    Schema(Tdm& dm, Builder& builder, Hook afterLedgerSeed);

    void uqCdb();
    // 1 all tables, 2 execute sqw, 3 the table named by stnm,
    // 5, 6, 7 the seed row of AKZDTY, AKZLST, AKZGIO.
    void uqCtbl(int kind);

private:
    void ensureAll();
    void ensureTable();
    void seed(const char* table, const std::initializer_list<const char*>& values);

    Tdm& dm_;
    Builder& b_;
    Hook afterLedgerSeed_;
};

#pragma once

#include <functional>

class Builder;
class Tdm;

// Connects to SQDB.DB in the current directory and makes sure that every
// data table exists and holds at least one row.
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

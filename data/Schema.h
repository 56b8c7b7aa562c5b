#pragma once

#include <functional>

#include <QString>

class Builder;
class Tdm;

// Connects to SQDB.DB in the current directory and makes sure that every
// data table exists and holds at least one row, that the tables kept in CNT
// order have their index, and that the ledger has its table of 費目.
class Schema {
public:
    using Hook = std::function<void()>;

    // afterLedgerSeed runs right after the seed row of AKZDTY is written, so
    // that the ledger page can show the account list's state.
    Schema(Tdm& dm, Builder& builder, Hook afterLedgerSeed);

    // What uqCtbl does, by its designed kinds.
    enum class Step { AllTables = 1, Execute = 2, Table = 3, SeedLedger = 5, SeedAccounts = 6, SeedCashBook = 7 };

    void uqCdb();
    void uqCtbl(int kind);
    void uqCtbl(Step step) { uqCtbl(int(step)); }

private:
    void ensureAll();
    void ensureTable();
    void seed(const char* table, const std::initializer_list<const char*>& values);

    Tdm& dm_;
    Builder& b_;
    Hook afterLedgerSeed_;
};

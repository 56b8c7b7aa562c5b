#pragma once

class Connection;

// Opens a transaction that is rolled back when the guard goes out of scope
// without commit(), so that an error part-way through leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& db_;
    bool open_ = true;
};

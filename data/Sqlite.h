#pragma once

#include <memory>

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One value as SQLite gave it: NULL stays apart from the empty text, and a
// value stored as an integer remembers it.
struct Value {
    enum class Kind { Null, Integer, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;
    QString text;

    bool isNull() const { return kind == Kind::Null; }
};

// A prepared statement that finalises itself. It holds exactly one SQL
// statement: any statement after the first is refused before anything runs.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs to the next row; false when the statement is done.
    bool step();
    int columnCount() const;
    QString columnName(int column) const;
    Value column(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The database connection. Statements run in auto-commit mode, so commit and
// rollback only matter when a transaction was opened explicitly.
class Connection {
public:
    Connection();
    ~Connection();

    // Opens (creating when absent) the file read-write with the program's
    // fixed settings; the engine's message on failure.
    void open(const QString& path);
    void close();
    bool isConnected() const { return db_ != nullptr; }

    void exec(const QString& sql);
    void commit();
    void rollback();

    sqlite3* handle() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

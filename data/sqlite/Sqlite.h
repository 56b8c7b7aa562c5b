#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "ChangeLog.h"
#include "Error.h"
#include "TableChange.h"

struct sqlite3;
struct sqlite3_stmt;

// One value as SQLite gave it: NULL stays apart from the empty text, and a
// value stored as a number remembers it. A real number with no fraction is
// written as the whole number it is, so that a column declared Real or Double
// reads like one declared Integer.
struct Value {
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    qint64 integer = 0;  // for Integer, and for a Real that is whole
    double real = 0;
    QString text;

    bool isNull() const { return kind == Kind::Null; }
    bool isWholeNumber() const;
    // A real number with no fraction that a 64-bit whole number stands for;
    // 2^63 and beyond have none.
    static bool isWhole(double real);
    // The engine's order of two values: NULL first, then numbers by value,
    // then texts by their UTF-8 bytes. Negative, zero or positive.
    static int compare(const Value& a, const Value& b);
};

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

// A prepared statement that finalises itself. It holds exactly one SQL
// statement: any statement after the first is refused before anything runs.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1. A bound value stays until bound again.
    // The number of a named parameter (":name").
    int parameter(const QString& name) const;
    void bind(int parameter, const Value& value);
    void bind(int parameter, qint64 value);
    void bind(int parameter, const QString& text);
    // Text already in UTF-8, as the engine keeps it.
    void bindUtf8(int parameter, QByteArrayView text);
    void bindNull(int parameter);
    // Makes the statement ready to run again with its bound values.
    void reset();

    // Runs to the next row; false when the statement is done.
    bool step();
    int columnCount() const;
    QString columnName(int column) const;
    Value column(int column) const;
    // A column as the engine holds it, for code that keeps the UTF-8 text:
    // a whole number as it is, any other value but NULL also as its text (a
    // real number's as the engine writes it), valid until the next step.
    struct Raw {
        Value::Kind kind;
        qint64 integer;  // for Integer
        double real;     // for Real
        QByteArrayView utf8;
    };
    Raw raw(int column) const;
    qint64 integer(int column) const;

private:
    void check(int rc) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A file as the system tells it apart, whatever path reaches it.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The database connection. Statements run in auto-commit mode, so commit and
// rollback only matter when a transaction was opened explicitly.
//
// It tells what each commit changed, once for each table it wrote. The engine
// names each row's table as it writes the row; the changes are kept until the
// transaction ends and dropped when it rolls back (a commit the file check
// turns down is a rollback too). They are told once the statement that ended
// the transaction has returned, never from inside the engine, so that whoever
// is told may read the ledger. Every transaction ends through exec
// (Transaction and Builder::uexSql use it): a write through a bare Statement
// belongs inside a Transaction.
class Connection {
public:
    using Changed = std::function<void(const TableChange& change)>;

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

    // Told once for each table a commit changed.
    void whenChanged(Changed changed);
    // A change the engine names no row of: "delete from T" without a
    // condition empties the table whole, and a copy put in through the backup
    // API writes pages. It is told, as a change of another kind than rows
    // added, with the open transaction's commit, or at once outside a
    // transaction.
    void noteChanged(const QString& table);

    // Throws the error of a commit turned down for the file when the ledger
    // at the opened path is no longer the file this connection holds: for a
    // write that passes no commit, as a copy put in through the backup API.
    void checkTheLedger() const;
    // True while the opened path still names the file this connection holds
    // (always for an in-memory database).
    bool holdsTheLedger() const;
    // The file as it was opened; none for an in-memory database.
    const std::optional<FileIdentity>& openedFile() const { return identity_; }
    // The file a path names now; none when it names nothing.
    static std::optional<FileIdentity> identityOf(const QString& path);

    sqlite3* handle() const;
    bool inTransaction() const;
    // Rows changed by the last INSERT, UPDATE or DELETE, and the rowid the
    // last INSERT gave its row.
    int changes() const;
    qint64 lastInsertRowid() const;

private:
    void takeTheLedger();
    qint64 pragmaValue(const char* name);
    // Every write reaches the file through a commit, and the engine asks this
    // before each: a ledger deleted or replaced while the program holds it
    // would otherwise take every later write with it unseen, as the lock
    // keeps the engine from looking at the path again.
    static int beforeCommit(void* connection);
    static void rowWritten(void* connection, int operation, const char* database, const char* table,
                           qint64 rowid);
    static void rolledBack(void* connection);
    void tellCommitted();

    QString path_;
    std::optional<FileIdentity> identity_;  // of the file at path_ as it was opened

    Changed changed_;
    ChangeLog written_;  // since the last commit or rollback

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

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

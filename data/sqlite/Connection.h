#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "ChangeLog.h"
#include "FileGuard.h"
#include "TableChange.h"

struct sqlite3;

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

    // The file the connection holds (see FileGuard).
    void checkTheLedger() const { guard_.checkTheLedger(); }
    bool holdsTheLedger() const { return guard_.holdsTheLedger(); }
    const std::optional<FileIdentity>& openedFile() const { return guard_.openedFile(); }
    static std::optional<FileIdentity> identityOf(const QString& path) { return FileGuard::identityOf(path); }

    sqlite3* handle() const;
    bool inTransaction() const;
    // Rows changed by the last INSERT, UPDATE or DELETE, and the rowid the
    // last INSERT gave its row.
    int changes() const;
    qint64 lastInsertRowid() const;

private:
    void takeTheLedger();
    qint64 pragmaValue(const char* name);
    void tellCommitted();

    FileGuard guard_;
    Changed changed_;
    ChangeLog written_;  // since the last commit or rollback

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

#include "Connection.h"

#include <utility>

#include <sqlite3.h>

#include "EngineError.h"
#include "Statement.h"

namespace {

// The engine's code in words, or its own text where there are none.
QString engineReason(int code)
{
    const QString words = engineWords(code);
    return words.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : words;
}

// The engine's words are of no use to someone whose ledger will not open:
// each cause is named with the file and what to do about it.
EngineError openError(const QString& path, const EngineError& error)
{
    if (error.code() == SQLITE_READONLY_DIRECTORY)
        return EngineError(QStringLiteral("台帳 %1 のフォルダに書き込めません。フォルダへの書き込みを許してから Mavo を起動してください")
                               .arg(path), error.code());
    switch (error.code() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return EngineError(QStringLiteral("台帳 %1 は別のプログラム(もう一つの Mavo など)が使っています。"
                                          "そのプログラムを閉じてから Mavo を起動してください").arg(path), error.code());
    case SQLITE_NOTADB:
        return EngineError(QStringLiteral("%1 は Mavo の台帳ではありません(SQLite のデータベースではないファイルです)")
                               .arg(path), error.code());
    case SQLITE_READONLY:
        return EngineError(QStringLiteral("台帳 %1 は読み取り専用です。ファイルへの書き込みを許してから Mavo を起動してください")
                               .arg(path), error.code());
    default:
        return EngineError(QStringLiteral("台帳 %1 を開けません(%2)").arg(path, error.message()), error.code());
    }
}

}

void Connection::Closer::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

Connection::Connection() = default;
Connection::~Connection() = default;

void Connection::open(const QString& path)
{
    close();
    sqlite3* raw = nullptr;
    // A connection is used by the thread that opened it only, so the engine
    // need not lock it on every call.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw openError(path, raw ? engineError(raw) : EngineError(engineReason(rc), rc));
    db_ = std::move(db);
    guard_.guard(db_.get(), path);
    written_.listen(db_.get());
    try {
        for (const char* pragma : {"pragma cache_size = 10000", "pragma locking_mode = exclusive",
                                   "pragma synchronous = full", "pragma journal_mode = delete",
                                   "pragma foreign_keys = on"})
            exec(QString::fromLatin1(pragma));
        takeTheLedger();
    } catch (const EngineError& e) {
        close();
        throw openError(path, e);
    } catch (const MavoError&) {
        close();
        throw;
    }
}

// The lock is taken at once and kept: a second program on the same file is
// turned away at its start rather than failing at its first write. Writing
// the header once also shows at the start whether the file and its folder
// can be written at all. A file still empty holds no ledger and is left so.
void Connection::takeTheLedger()
{
    if (pragmaValue("page_count") == 0)
        return;
    exec(QStringLiteral("begin exclusive"));
    exec(QStringLiteral("pragma user_version = %1").arg(pragmaValue("user_version")));
    exec(QStringLiteral("commit"));
}

qint64 Connection::pragmaValue(const char* name)
{
    Statement pragma(db_.get(), QStringLiteral("pragma ") + QString::fromLatin1(name));
    pragma.step();
    return pragma.column(0).integer;
}

void Connection::tellCommitted()
{
    if (written_.isEmpty() || inTransaction())
        return;
    const std::vector<TableChange> changes = written_.take();
    if (!changed_)
        return;
    for (const TableChange& change : changes)
        changed_(change);
}

void Connection::whenChanged(Changed changed)
{
    changed_ = std::move(changed);
}

void Connection::noteChanged(const QString& table)
{
    written_.tableChanged(table);
    tellCommitted();
}

// A transaction still open is rolled back by closing, without the engine's
// rollback hook.
void Connection::close()
{
    db_.reset();
    written_.forget();
}

void Connection::exec(const QString& sql)
{
    {
        Statement statement(db_.get(), sql);
        while (statement.step()) {
        }
    }
    tellCommitted();
}

void Connection::commit()
{
    if (inTransaction())
        exec(QStringLiteral("commit"));
}

void Connection::rollback()
{
    if (inTransaction())
        exec(QStringLiteral("rollback"));
}

sqlite3* Connection::handle() const
{
    return db_.get();
}

bool Connection::inTransaction() const
{
    return db_ && !sqlite3_get_autocommit(db_.get());
}

int Connection::changes() const
{
    return db_ ? sqlite3_changes(db_.get()) : 0;
}

qint64 Connection::lastInsertRowid() const
{
    return db_ ? sqlite3_last_insert_rowid(db_.get()) : 0;
}

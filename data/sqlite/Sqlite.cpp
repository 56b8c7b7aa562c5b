/*
 * Wraps SQLite for the ledger: values, single prepared statements, one connection that holds the
 * file, and a guard for transactions. SQL given to Connection::exec() runs through a Statement,
 * whose failing result codes become an EngineError worded by code. While rows are written the
 * engine calls back into the Connection, which gathers the changes in written_. The listener hears
 * of them once no transaction is open, and a rollback or close drops them. Before a commit a hook
 * checks that the path still names the file that was opened, and otherwise turns the commit into a
 * rollback.
 */
#include "Sqlite.h"

#include <cmath>
#include <utility>

#include <sys/stat.h>

#include <sqlite3.h>

#include "Error.h"

namespace {

int rank(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Integer:
    case Value::Kind::Real: return 1;
    case Value::Kind::Text: return 2;
    }
    return 0;
}

template<typename T>
int ordered(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}

int Value::compare(const Value& a, const Value& b)
{
    if (rank(a) != rank(b))
        return ordered(rank(a), rank(b));
    switch (a.kind) {
    case Value::Kind::Null: return 0;
    // UTF-16 order would differ: U+1F600 starts with the surrogate D83D, below U+FF71, yet its
    // UTF-8 starts with F0, above EF.
    case Value::Kind::Text: return ordered(a.text.toUtf8(), b.text.toUtf8());
    default: break;
    }
    // Two integers are compared as such, since a double cannot tell 9007199254740993 from
    // 9007199254740992. A mixed pair goes through double: 2 against 2.5 gives -1.
    if (a.kind == Value::Kind::Integer && b.kind == Value::Kind::Integer)
        return ordered(a.integer, b.integer);
    const auto number = [](const Value& v) { return v.kind == Value::Kind::Integer ? double(v.integer) : v.real; };
    return ordered(number(a), number(b));
}

namespace {

// Uses the code of a commit refused by the hook, so checkTheLedger() and a failed commit report
// the same error.
EngineError ledgerLost(sqlite3* db)
{
    return EngineError(QStringLiteral("台帳 %1 は Mavo の起動後に削除されたか別のファイルに置き換えられたため、"
                                      "書き込みませんでした。Mavo を起動し直してください")
                           .arg(QString::fromUtf8(sqlite3_db_filename(db, "main"))),
                       SQLITE_CONSTRAINT_COMMITHOOK);
}

// The engine's code in words, or its own text where there are none.
QString engineReason(int code)
{
    const QString words = engineWords(code);
    return words.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : words;
}

// Has to follow the failing call directly, since a later call on the same connection can overwrite
// the code and message read here.
EngineError engineError(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    // The full code is tested because engineWords() looks at the low byte alone, where this is an
    // ordinary constraint without words.
    if (code == SQLITE_CONSTRAINT_COMMITHOOK)
        return ledgerLost(db);
    if (const QString words = engineWords(code); !words.isEmpty())
        return EngineError(words, code);
    // sum() past 64 bits: the program's own words for an overflow.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (message == u"integer overflow")
        return EngineError(MavoError::overflow().message(), code);
    return EngineError(message, code);
}

// True when the text holds nothing but blanks, semicolons and comments.
bool holdsNoStatement(sqlite3* db, const char* text, const char* end)
{
    // Each pass prepares one piece. A comment or lone semicolon yields no statement and moves tail
    // on; text that does not parse counts as a statement, so the caller refuses it too.
    while (text < end) {
        sqlite3_stmt* next = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, text, int(end - text), &next, &tail);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next != nullptr)
            return false;
        if (tail == text)
            break;
        text = tail;
    }
    return true;
}

}

namespace {

// The engine's words are of no use to someone whose ledger will not open:
// each cause is named with the file and what to do about it.
EngineError openError(const QString& path, const EngineError& error)
{
    // Tested before the mask: 1544 & 0xff is 8, plain SQLITE_READONLY, which would blame the file
    // instead of its folder.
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
        // Both values go into one arg() call, so a "%2" inside the path is not taken for the
        // message's place.
        return EngineError(QStringLiteral("台帳 %1 を開けません(%2)").arg(path, error.message()), error.code());
    }
}

}

// The low byte of an extended code is its primary code, so SQLITE_IOERR_WRITE (778) finds the
// words for SQLITE_IOERR (10). An empty answer sends the caller to the engine's own text.
QString engineWords(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("ファイルは使用中です(開いている台帳そのものか、別のプログラムが使っています)");
    case SQLITE_FULL: return QStringLiteral("ディスクに空きがありません");
    case SQLITE_IOERR: return QStringLiteral("ディスクの読み書きに失敗しました");
    case SQLITE_CORRUPT: return QStringLiteral("ファイルが壊れています");
    case SQLITE_NOTADB: return QStringLiteral("台帳のファイルではありません");
    case SQLITE_CANTOPEN: return QStringLiteral("ファイルを開けません");
    case SQLITE_READONLY: return QStringLiteral("読み取り専用のため書き込めません");
    case SQLITE_PERM: return QStringLiteral("書き込みが許されていません");
    case SQLITE_NOMEM: return QStringLiteral("メモリが足りません");
    case SQLITE_TOOBIG: return QStringLiteral("値が大きすぎます");
    case SQLITE_NOLFS: return QStringLiteral("ファイルが大きすぎます");
    case SQLITE_INTERRUPT: return QStringLiteral("処理が中断されました");
    default: return {};
    }
}

bool EngineError::rowRefused() const
{
    // A lost ledger (531) masks to 19 just as SQLITE_CONSTRAINT_UNIQUE (2067) does, but no single
    // row is to blame, so it is ruled out first.
    if (code_ == SQLITE_CONSTRAINT_COMMITHOOK)
        return false;
    switch (code_ & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

bool EngineError::heldElsewhere() const
{
    return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED;
}

bool Value::isWhole(double real)
{
    // The bound lies just under 2^63, about 9.223e18, so the cast to qint64 in Statement::column()
    // stays in range. NaN fails the first test, infinity the second.
    return std::trunc(real) == real && std::fabs(real) < 9.2e18;
}

bool Value::isWholeNumber() const
{
    return kind == Kind::Integer || (kind == Kind::Real && QString::number(integer) == text);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db)
{
    if (db == nullptr)
        throw MavoError(QStringLiteral("データベースに接続していません"));
    // SQLite reads statement text only up to a NUL; what follows would be
    // silently lost, so such a text is refused whole.
    if (sql.contains(QChar(0)))
        throw MavoError(QStringLiteral("文字 NUL を含む値はデータベースに渡せません"));
    const QByteArray utf8 = sql.toUtf8();
    const char* end = utf8.constData() + utf8.size();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, &tail) != SQLITE_OK)
        throw engineError(db);
    if (stmt_ == nullptr)
        throw MavoError(QStringLiteral("SQL文が空です"));
    if (!holdsNoStatement(db, tail, end)) {
        // The destructor does not run when a constructor throws, so the statement is finalised
        // here.
        sqlite3_finalize(stmt_);
        throw MavoError(QStringLiteral("一度に実行できるSQL文は一つだけです"));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw engineError(db_);
}

int Statement::parameter(const QString& name) const
{
    return sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData());
}

void Statement::bind(int parameter, const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Null: return bindNull(parameter);
    case Value::Kind::Integer: return bind(parameter, value.integer);
    // A Real is sent as a double even when it is whole; its integer and text are not used.
    case Value::Kind::Real: return check(sqlite3_bind_double(stmt_, parameter, value.real));
    case Value::Kind::Text: return bind(parameter, value.text);
    }
}

void Statement::bind(int parameter, qint64 value)
{
    check(sqlite3_bind_int64(stmt_, parameter, value));
}

void Statement::bind(int parameter, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    check(sqlite3_bind_text(stmt_, parameter, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void Statement::bindUtf8(int parameter, QByteArrayView text)
{
    // An empty view may point nowhere, which the engine would take for NULL.
    const char* data = text.isEmpty() ? "" : text.data();
    check(sqlite3_bind_text(stmt_, parameter, data, int(text.size()), SQLITE_TRANSIENT));
}

void Statement::bindNull(int parameter)
{
    check(sqlite3_bind_null(stmt_, parameter));
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw engineError(db_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

Value Statement::column(int column) const
{
    Value v;
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return v;
    case SQLITE_INTEGER:
        v.kind = Value::Kind::Integer;
        v.integer = sqlite3_column_int64(stmt_, column);
        v.text = QString::number(v.integer);
        return v;
    case SQLITE_FLOAT:
        v.kind = Value::Kind::Real;
        v.real = sqlite3_column_double(stmt_, column);
        // 3.0 becomes "3" with integer 3. A fraction, or a number too large for 64 bits, leaves
        // integer at 0 and takes the engine's text.
        if (Value::isWhole(v.real)) {
            v.integer = qint64(v.real);
            v.text = QString::number(v.integer);
        } else {
            v.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)));
        }
        return v;
    default:
        v.kind = Value::Kind::Text;
        v.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column));
        return v;
    }
}

Statement::Raw Statement::raw(int column) const
{
    Raw raw{Value::Kind::Null, 0, 0, {}};
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
        return raw;
    case SQLITE_INTEGER:
        raw.kind = Value::Kind::Integer;
        raw.integer = sqlite3_column_int64(stmt_, column);
        return raw;
    case SQLITE_FLOAT:
        raw.kind = Value::Kind::Real;
        raw.real = sqlite3_column_double(stmt_, column);
        break;
    default:
        raw.kind = Value::Kind::Text;
        break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    raw.utf8 = QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
    return raw;
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

void Connection::Closer::operator()(sqlite3* db) const
{
    // If statements are still unfinalised, the engine puts the close off until the last one goes,
    // instead of refusing it.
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
    // A failed open can still hand back a handle that needs closing, so it is owned before rc is
    // looked at. With no handle, rc alone words the error.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throw openError(path, raw ? engineError(raw) : EngineError(engineReason(rc), rc));
    db_ = std::move(db);
    path_ = path;
    // Read after the open, which may itself create the file, and before takeTheLedger(), whose
    // commit already goes through the hook.
    identity_ = identityOf(path);
    // The hooks keep a bare pointer to this object, so it must stay at its address while the
    // database is open.
    sqlite3_commit_hook(db_.get(), &Connection::beforeCommit, this);
    sqlite3_update_hook(db_.get(), &Connection::rowWritten, this);
    sqlite3_rollback_hook(db_.get(), &Connection::rolledBack, this);
    try {
        // Exclusive locking must be set before takeTheLedger(), as it is what keeps the lock once
        // that commit is done.
        for (const char* pragma : {"pragma cache_size = 10000", "pragma locking_mode = exclusive",
                                   "pragma synchronous = full", "pragma journal_mode = delete",
                                   "pragma foreign_keys = on"})
            exec(QString::fromLatin1(pragma));
        takeTheLedger();
    } catch (const EngineError& e) {
        // The error carries its own code and text, so the connection can go before they are used.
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

std::optional<FileIdentity> Connection::identityOf(const QString& path)
{
    struct stat status {};
    if (stat(path.toUtf8().constData(), &status) != 0)
        return std::nullopt;
    // An inode number is unique only within its device, so the two are kept together.
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
}

int Connection::beforeCommit(void* connection)
{
    // Non-zero makes the engine roll back and fail with SQLITE_CONSTRAINT_COMMITHOOK, which
    // engineError() turns into ledgerLost(). The engine forbids using the connection from this
    // hook; the check asks the file system alone.
    return static_cast<const Connection*>(connection)->holdsTheLedger() ? 0 : 1;
}

bool Connection::holdsTheLedger() const
{
    // An in-memory database has no file to lose.
    if (!identity_)
        return true;
    const std::optional<FileIdentity> now = identityOf(path_);
    return now && now == identity_;
}

void Connection::checkTheLedger() const
{
    if (!holdsTheLedger())
        throw ledgerLost(db_.get());
}

qint64 Connection::pragmaValue(const char* name)
{
    Statement pragma(db_.get(), QStringLiteral("pragma ") + QString::fromLatin1(name));
    pragma.step();
    return pragma.column(0).integer;
}

// Called in the middle of a step(), so it records and does nothing else. Updates and deletes both
// count as rewritten.
void Connection::rowWritten(void* connection, int operation, const char*, const char* table, qint64 rowid)
{
    ChangeLog& written = static_cast<Connection*>(connection)->written_;
    if (operation == SQLITE_INSERT)
        written.rowAdded(table, rowid);
    else
        written.rowRewritten(table, rowid);
}

// The engine also calls this when beforeCommit() refuses, so rows that never reached the file are
// not told.
void Connection::rolledBack(void* connection)
{
    static_cast<Connection*>(connection)->written_.forget();
}

void Connection::tellCommitted()
{
    // Inside a transaction the changes stay in the log, since a rollback may still undo them.
    if (written_.isEmpty() || inTransaction())
        return;
    // A listener may call exec() and so re-enter this method; the loop runs over its own list and
    // is not disturbed.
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

// Serves changes the update hook is not called for, such as a delete without a where clause that
// clears a table at once. Within a transaction the news waits for the commit.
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
        // Rows are discarded, but stepping to the end is what completes the statement. The inner
        // block finalises it before listeners are told, so their own SQL does not meet it still
        // open.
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

// Still owned by the Connection, and null when closed. Rows written by a Statement on this handle
// are logged, but told only at a later exec() or noteChanged() that ends with no transaction open.
sqlite3* Connection::handle() const
{
    return db_.get();
}

bool Connection::inTransaction() const
{
    // Autocommit is off from begin until commit or rollback, or until an error makes the engine
    // end the transaction itself.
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

Transaction::Transaction(Connection& db) : db_(db)
{
    // SQLite does not nest begin: with a transaction already open this throws, and as the
    // destructor then never runs, the outer transaction is left alone.
    db_.exec(QStringLiteral("begin"));
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    try {
        db_.rollback();
    } catch (const MavoError&) {
        // A failed statement may already have ended the transaction.
    }
}

void Transaction::commit()
{
    db_.commit();
    // Reached only after a successful commit. If it throws, open_ stays true and the destructor
    // rolls back what is still open.
    open_ = false;
}

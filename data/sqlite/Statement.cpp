/*
 * Prepares one SQL statement, binds its parameters, steps through its rows and reads their
 * columns. The constructor refuses text that holds no statement or more than one, so later methods
 * can count on stmt_. The order is bind, step() until false, then reset() before binding again;
 * columns may be read only while step() has last answered true. Failing result codes are thrown as
 * engineError(), read from the connection in db_.
 */
#include "Statement.h"

#include <sqlite3.h>

#include "EngineError.h"

namespace {

// True when the text holds nothing but blanks, semicolons and comments.
bool holdsNoStatement(sqlite3* db, const char* text, const char* end)
{
    while (text < end) {
        sqlite3_stmt* next = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, text, int(end - text), &next, &tail);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next != nullptr)
            return false;
        // No progress means nothing more can be read; without this the loop would not end.
        if (tail == text)
            break;
        text = tail;
    }
    return true;
}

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
    // Blank text or a lone comment prepares without an error but yields no statement.
    if (stmt_ == nullptr)
        throw MavoError(QStringLiteral("SQL文が空です"));
    // "select 1; -- note" passes, as only a comment is left at tail; "select 1; select 2" is
    // refused.
    if (!holdsNoStatement(db, tail, end)) {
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
    // An unknown name gives 0, which is no parameter's number, so binding to it throws from
    // check().
    return sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData());
}

void Statement::bind(int parameter, const Value& value)
{
    switch (value.kind) {
    case Value::Kind::Null: return bindNull(parameter);
    case Value::Kind::Integer: return bind(parameter, value.integer);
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
    // SQLITE_TRANSIENT has the engine copy the bytes during the call, since utf8 is gone on
    // return.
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
    // The result repeats the error of the last step(), which has already been thrown, so it is not
    // checked.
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
    // The type is asked for first, because reading a value as text may convert it and leave its
    // reported type undefined.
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
        if (Value::isWhole(v.real)) {
            v.integer = qint64(v.real);
            v.text = QString::number(v.integer);
        } else {
            v.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)));
        }
        return v;
    // Blobs come here as well and are read as text. The byte count keeps what follows a NUL inside
    // the value.
    default:
        v.kind = Value::Kind::Text;
        v.text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column)),
                                   sqlite3_column_bytes(stmt_, column));
        return v;
    }
}

Statement::Raw Statement::raw(int column) const
{
    // An Integer or NULL returns with utf8 empty.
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
        // Unlike column(), a whole real keeps the engine's form in utf8: "3.0", not "3".
        raw.real = sqlite3_column_double(stmt_, column);
        break;
    default:
        raw.kind = Value::Kind::Text;
        break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked for after the text, so that it counts the UTF-8 bytes of any conversion.
    // The view points into the engine's memory.
    raw.utf8 = QByteArrayView(text, sqlite3_column_bytes(stmt_, column));
    return raw;
}

qint64 Statement::integer(int column) const
{
    // The engine converts as needed: NULL reads as 0, and a real loses its fraction.
    return sqlite3_column_int64(stmt_, column);
}

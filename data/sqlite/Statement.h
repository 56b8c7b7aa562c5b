#pragma once

#include <QByteArrayView>
#include <QString>

#include "Value.h"

struct sqlite3;
struct sqlite3_stmt;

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

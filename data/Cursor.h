#pragma once

#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "Sqlite.h"

// A read view of one field of a cursor's current row. NULL reads as 0 and as
// the empty text; any other text must be a whole number to read as one.
class Field {
public:
    explicit Field(const Value* value) : value_(value) {}

    bool isNull() const { return !value_ || value_->isNull(); }
    QString asString() const;
    int asInteger() const;

private:
    const Value* value_;
};

// A named query whose rows are held in memory once opened. Navigation follows
// the usual dataset rules: prior on the first row sets the beginning flag and
// stays, next on the last sets the end flag and stays, an empty result has
// both flags set.
class Cursor : public QObject {
    Q_OBJECT

public:
    Cursor(Connection& db, const QString& name, const QString& sql);

    const QString& sql() const { return sql_; }
    void setSql(const QString& sql) { sql_ = sql; }

    void open();
    void close();
    bool isOpen() const { return open_; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    int recordCount() const { return int(rows_.size()); }
    // The current row, counted from 0; -1 when there is none.
    int recNo() const { return current_; }
    void moveTo(int row);
    // Moves to the first row whose field reads as the given text.
    bool locate(const QString& fieldName, const QString& value);

    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int index) const { return names_.at(index); }
    // The position of a field, -1 when the cursor is closed or has none by
    // that name; fieldIndex throws instead.
    int indexOf(const QString& name) const;
    int fieldIndex(const QString& name) const;
    Field field(const QString& name) const;
    Field fieldAt(int index) const;
    const Value& value(int row, int column) const { return rows_.at(row).at(column); }

    int displayWidth(int index) const { return widths_.at(index); }
    void setDisplayWidth(int index, int width);

signals:
    void aboutToReload();
    void reloaded();
    void currentChanged(int row);
    void widthsChanged();

private:
    void requireOpen() const;
    void setCurrent(int row);

    Connection& db_;
    QString sql_;
    bool open_ = false;
    QStringList names_;
    std::vector<int> widths_;
    std::vector<std::vector<Value>> rows_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
};

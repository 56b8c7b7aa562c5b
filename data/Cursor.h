#pragma once

#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "BuiltSelects.h"
#include "RowStore.h"
#include "Sqlite.h"
#include "Structure.h"

// One field of a cursor's current row as it was when asked for. It holds a
// copy, so that no later insertion, deletion or reopening of the cursor can
// leave it pointing at nothing. NULL reads as 0 and as the empty text; any
// other text must be a whole number to read as one.
class Field {
public:
    // No value stands for a cursor without a current row.
    explicit Field(Value value = Value()) : value_(std::move(value)) {}

    bool isNull() const { return value_.isNull(); }
    QString asString() const;
    int asInteger() const;

private:
    Value value_;
};

// A named query whose rows are held in memory once opened. Navigation follows
// the usual dataset rules: prior on the first row sets the beginning flag and
// stays, next on the last sets the end flag and stays, an empty result has
// both flags set.
//
// A cursor opened on a SELECT the builder made knows its table and can be
// edited: the current row is browsed, edited or inserted. Every move posts a
// pending row first and is refused, the row staying in editing, when that
// fails; a new row left untouched is dropped instead of written. Reopening
// discards a pending row.
class Cursor : public QObject {
    Q_OBJECT

public:
    enum class State { Browse, Edit, Insert };

    Cursor(Connection& db, const BuiltSelects& selects, const QString& name, const QString& sql);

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
    Value value(int row, int column) const { return rows_.value(row, column); }

    // The grid's width of a field in characters; 0 until one is set, when
    // the grid sizes the field's column by what the field holds.
    int displayWidth(int index) const { return widths_.at(index); }
    void setDisplayWidth(int index, int width);
    // The characters a text field of the table holds; 0 for a number, or
    // when the cursor knows no table.
    int fieldLength(int index) const;

    // True when the cursor is open on a table it can write to.
    bool canModify() const { return open_ && !table_.columns.empty(); }
    State state() const { return state_; }
    // The pending row differs from what it was when its editing began.
    bool isModified() const;
    // Puts a typed text into a field of the current row, checked against the
    // column's class; a refused text changes nothing.
    void setFieldText(int index, const QString& text);
    // A new empty row at the current position, or after the last row.
    void insert();
    void append();
    void post();
    void cancel();
    // Deletes the current row from the table at once; a new row not yet
    // stored is only dropped.
    void remove();

signals:
    void aboutToReload();
    void reloaded();
    void currentChanged(int row);
    void widthsChanged();
    // The values or the editing state of a row changed.
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);

private:
    void requireOpen() const;
    void requireRow() const;
    void setCurrent(int row);
    // Every move passes through here; false when the target lay outside the
    // rows, which leaves the nearest row current.
    bool move(int target);
    // Writes the pending row, or drops a new row left untouched; the
    // position of a dropped row, -1 when none was dropped.
    int postPending();
    void addRow(int at);
    void dropCurrent();
    void endEdit();

    Connection& db_;
    const BuiltSelects& selects_;
    QString sql_;
    bool open_ = false;
    QStringList names_;
    std::vector<int> widths_;
    RowStore rows_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    TableStructure table_;
    State state_ = State::Browse;
    // The current row as it was when its editing began.
    std::vector<Value> before_;
};

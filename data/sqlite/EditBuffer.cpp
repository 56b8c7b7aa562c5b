/*
 * Carries one row through an edit. setFieldText or add keeps the row as it was in before_, changes
 * go straight into the rows held, and comparing the two decides whether post writes anything. post
 * and remove end the edit only after the check and the write have returned, so an exception from
 * either leaves the row pending.
 */
#include "EditBuffer.h"

#include <algorithm>

#include <QScopedValueRollback>

#include "ColumnValue.h"
#include "RowStretch.h"
#include "RowWriter.h"

namespace {

// What the user sees decides whether a row was changed, not the storage
// class a number happens to have.
bool readsSame(const Value& a, const Value& b)
{
    return a.isNull() == b.isNull() && a.text == b.text;
}

bool readSame(const std::vector<Value>& a, const std::vector<Value>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), readsSame);
}

}

bool EditBuffer::isModified() const
{
    return state_ != State::Browse && !readSame(rows_.values(rows_.current()), before_);
}

void EditBuffer::setFieldText(int index, const QString& text)
{
    Value value = columnValue(table_.columns[index], text);
    const int row = rows_.current();
    std::vector<Value> values = rows_.values(row);
    if (readsSame(values[index], value))
        return;
    if (state_ == State::Browse) {
        // Taken at the first change only; later fields of the same edit leave it alone, so cancel
        // goes back to the row before all of them.
        before_ = values;
        state_ = State::Edit;
    }
    values[index] = std::move(value);
    rows_.setValues(row, values);
    emit rowChanged(row);
}

void EditBuffer::add(int at)
{
    const std::vector<Value> empty(rows_.names().size());
    rows_.insertRow(at, empty);
    // The new row equals before_ until a field is filled, which is how post recognises one left
    // untouched.
    before_ = empty;
    state_ = State::Insert;
    rows_.enter(at);
}

int EditBuffer::post()
{
    if (state_ == State::Browse)
        return -1;
    const int row = rows_.current();
    if (!isModified()) {
        if (state_ == State::Edit) {
            endEdit();
            emit rowChanged(row);
            return -1;
        }
        drop();
        return row;
    }
    const std::optional<qint64> stored = storedRowid();
    std::vector<Value> values = rows_.values(row);
    if (check_) {
        values = check_(values, stored);
        // The checked values go into the rows held before the write, so they stay there even if
        // the write fails.
        rows_.setValues(row, values);
    }
    RowWriter writer(db_, table_);
    {
        // Set back on leaving the scope, also when the writer throws.
        const QScopedValueRollback ownWrite(writing_, true);
        if (stored)
            writer.update(*stored, before_, values);
        else
            rows_.setRowid(row, writer.insert(values));
    }
    rows_.noteWritten(rows_.rows().rowid(row));
    endEdit();
    emit rowChanged(row);
    return -1;
}

void EditBuffer::cancel()
{
    if (state_ == State::Insert) {
        drop();
    } else if (state_ == State::Edit) {
        const int row = rows_.current();
        rows_.setValues(row, before_);
        endEdit();
        emit rowChanged(row);
    }
}

void EditBuffer::remove()
{
    const int row = rows_.current();
    if (const std::optional<qint64> stored = storedRowid()) {
        const QScopedValueRollback ownWrite(writing_, true);
        // An edit has already overwritten the row held, so the values from before it are handed
        // over instead.
        RowWriter(db_, table_).remove(*stored, state_ == State::Edit ? before_ : rows_.values(row));
    }
    drop();
}

std::optional<qint64> EditBuffer::storedRowid() const
{
    const qint64 rowid = rows_.rows().rowid(rows_.current());
    if (state_ == State::Insert || rowid == RowStore::notStored)
        return std::nullopt;
    return rowid;
}

void EditBuffer::clear()
{
    table_ = {};
    check_ = {};
    endEdit();
}

void EditBuffer::drop()
{
    const int at = rows_.current();
    endEdit();
    rows_.dropRow(at);
}

void EditBuffer::endEdit()
{
    state_ = State::Browse;
    before_.clear();
}

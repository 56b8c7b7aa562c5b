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
    const std::vector<Value> values = rows_.values(row);
    RowWriter writer(db_, table_);
    {
        const QScopedValueRollback ownWrite(writing_, true);
        if (state_ == State::Insert)
            rows_.setRowid(row, writer.insert(values));
        else
            writer.update(rows_.rows().rowid(row), before_, values);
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
    if (state_ != State::Insert) {
        const QScopedValueRollback ownWrite(writing_, true);
        RowWriter(db_, table_).remove(rows_.rows().rowid(row), state_ == State::Edit ? before_ : rows_.values(row));
    }
    drop();
}

void EditBuffer::clear()
{
    table_ = {};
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

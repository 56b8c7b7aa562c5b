/*
 * Packs rows into one growing byte buffer and unpacks them on demand. Rows read or edited go
 * through writeField, which adds bytes only at the end, and rows_ maps a row number to the offset
 * where its record starts, so a change of row order moves no record. Reading starts at that offset
 * and decodes field by field with readField. A record carries no field count, so it must hold
 * exactly columns_ fields, and reset has to set that number before rows are added.
 */
#include "RowStore.h"

#include <charconv>
#include <cstring>
#include <stdexcept>

// A record holds, for each field, its kind in one byte, for a real number the
// eight bytes of the double, and then the value's text as a length and its
// UTF-8 bytes. A whole number is kept as its decimal text, which is mostly
// shorter than eight bytes and is the text the grid shows anyway.

namespace {

// Writes seven bits a byte, lowest first, with the high bit set on every byte but the last: 300
// becomes 0xAC 0x02, and a length below 128 takes a single byte.
char* writeLength(char* at, quint64 length)
{
    while (length >= 0x80) {
        *at++ = char((length & 0x7F) | 0x80);
        length >>= 7;
    }
    *at++ = char(length);
    return at;
}

quint64 readLength(const char*& at)
{
    quint64 length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = quint8(*at++);
        length |= quint64(byte & 0x7F) << shift;
        if (byte < 0x80)
            return length;
    }
}

// Skips one field and gives its text; real is set for a real number.
QByteArrayView readField(const char*& at, Value::Kind& kind, double& real)
{
    kind = Value::Kind(*at++);
    // A NULL is its kind byte alone, so no length may be read here.
    if (kind == Value::Kind::Null)
        return {};
    if (kind == Value::Kind::Real) {
        // The double can lie at any byte offset, so it is copied out instead of being read through
        // a pointer that would need alignment.
        std::memcpy(&real, at, sizeof real);
        at += sizeof real;
    }
    const auto length = qsizetype(readLength(at));
    // The view points into the buffer and copies nothing; it holds only until the buffer is next
    // changed.
    const QByteArrayView text(at, length);
    at += length;
    return text;
}

// Reads one field into the value the statement would have given.
Value readValue(const char*& at)
{
    Value value;
    double real = 0;
    const QByteArrayView text = readField(at, value.kind, real);
    switch (value.kind) {
    case Value::Kind::Null:
        break;
    case Value::Kind::Integer:
        std::from_chars(text.begin(), text.end(), value.integer);
        value.text = QString::fromLatin1(text);
        break;
    case Value::Kind::Real:
        value.real = real;
        // A whole real number fills integer as well, while its kind stays Real.
        if (Value::isWhole(real))
            value.integer = qint64(real);
        value.text = QString::fromUtf8(text);
        break;
    case Value::Kind::Text:
        value.text = QString::fromUtf8(text);
        break;
    }
    return value;
}

}

void RowStore::reset(int columns)
{
    columns_ = columns;
    buffer_.clear();
    rows_.clear();
}

void RowStore::swap(RowStore& other) noexcept
{
    std::swap(columns_, other.columns_);
    buffer_.swap(other.buffer_);
    rows_.swap(other.rows_);
}

void RowStore::appendFrom(const Statement& statement, int firstColumn, qint64 rowid)
{
    rows_.push_back({buffer_.size(), rowid});
    for (int c = firstColumn; c < statement.columnCount(); ++c) {
        const Statement::Raw raw = statement.raw(c);
        // A real number such as 5.0 gets the text 5 but keeps its kind and its eight bytes.
        const bool whole = raw.kind == Value::Kind::Integer || (raw.kind == Value::Kind::Real && Value::isWhole(raw.real));
        if (whole) {
            // The longest qint64 takes 20 characters with its sign, so to_chars cannot run out of
            // room.
            char digits[24];
            const qint64 number = raw.kind == Value::Kind::Integer ? raw.integer : qint64(raw.real);
            const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
            writeField(raw.kind, QByteArrayView(digits, end - digits), raw.real);
        } else {
            writeField(raw.kind, raw.utf8, raw.real);
        }
    }
}

Value RowStore::value(int row, int column) const
{
    const char* at = fieldOf(row, column);
    return readValue(at);
}

std::vector<Value> RowStore::values(int row) const
{
    std::vector<Value> values;
    values.reserve(columns_);
    // One pass over the record; calling value for each column would start again from the first
    // field each time.
    const char* at = buffer_.constData() + rows_.at(row).offset;
    for (int c = 0; c < columns_; ++c)
        values.push_back(readValue(at));
    return values;
}

void RowStore::setValues(int row, const std::vector<Value>& values)
{
    rows_.at(row).offset = writeRecord(values);
}

void RowStore::insert(int at, const std::vector<Value>& values)
{
    const qsizetype offset = writeRecord(values);
    // The rowid stays 0 until setRowid gives the row its own.
    rows_.insert(rows_.begin() + at, Row{offset, 0});
}

void RowStore::insertRows(int at, const RowStore& other, const std::vector<int>& rows)
{
    // The whole other buffer is copied, even for a few rows, so an offset only has to be shifted:
    // with 500 bytes here, a record at 40 there is found at 540.
    const qsizetype shift = buffer_.size();
    buffer_.append(other.buffer_);
    std::vector<Row> added;
    added.reserve(rows.size());
    for (int row : rows)
        added.push_back({other.rows_.at(row).offset + shift, other.rows_.at(row).rowid});
    rows_.insert(rows_.begin() + at, added.begin(), added.end());
}

void RowStore::remove(int at)
{
    // Only the index entry goes; the bytes of the record stay in the buffer.
    rows_.erase(rows_.begin() + at);
}

qsizetype RowStore::writeRecord(const std::vector<Value>& values)
{
    const qsizetype offset = buffer_.size();
    for (const Value& value : values)
        writeField(value.kind, value.isNull() ? QByteArray() : value.text.toUtf8(), value.real);
    return offset;
}

// For a NULL utf8 must be empty: no length is written for it, so its bytes would be read as the
// kind of the next field.
void RowStore::writeField(Value::Kind kind, QByteArrayView utf8, double real)
{
    // The kind, the real number and the length go in with one append.
    char head[1 + sizeof real + 10];
    char* at = head;
    *at++ = char(kind);
    if (kind != Value::Kind::Null) {
        if (kind == Value::Kind::Real) {
            std::memcpy(at, &real, sizeof real);
            at += sizeof real;
        }
        at = writeLength(at, quint64(utf8.size()));
    }
    buffer_.append(head, at - head);
    buffer_.append(utf8);
}

// Fields vary in length, so those before the column have to be decoded one by one.
const char* RowStore::fieldOf(int row, int column) const
{
    if (column < 0 || column >= columns_)
        throw std::out_of_range("RowStore: no such column");
    const char* at = buffer_.constData() + rows_.at(row).offset;
    for (int c = 0; c < column; ++c) {
        Value::Kind kind;
        double real;
        readField(at, kind, real);
    }
    return at;
}

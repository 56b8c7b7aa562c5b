#include "Cursor.h"

#include "Error.h"
#include "Numbers.h"

namespace {
constexpr int defaultDisplayWidth = 10;
}

QString Field::asString() const
{
    return isNull() ? QString() : value_->text;
}

int Field::asInteger() const
{
    if (isNull())
        return 0;
    if (value_->isWholeNumber())
        return Numbers::checked(value_->integer);
    if (value_->kind == Value::Kind::Real)
        throw MavoError::notInteger(value_->text);
    return Numbers::toInt(value_->text);
}

Cursor::Cursor(Connection& db, const QString& name, const QString& sql) : db_(db), sql_(sql)
{
    setObjectName(name);
}

void Cursor::open()
{
    close();
    Statement statement(db_.handle(), sql_);
    QStringList names;
    for (int c = 0; c < statement.columnCount(); ++c)
        names << statement.columnName(c);
    std::vector<std::vector<Value>> rows;
    while (statement.step()) {
        std::vector<Value> row;
        row.reserve(names.size());
        for (int c = 0; c < names.size(); ++c)
            row.push_back(statement.column(c));
        rows.push_back(std::move(row));
    }
    emit aboutToReload();
    names_ = names;
    widths_.assign(names_.size(), defaultDisplayWidth);
    rows_ = std::move(rows);
    open_ = true;
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit reloaded();
}

void Cursor::close()
{
    if (!open_)
        return;
    emit aboutToReload();
    open_ = false;
    names_.clear();
    widths_.clear();
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    emit reloaded();
}

void Cursor::first()
{
    requireOpen();
    setCurrent(rows_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = rows_.empty();
}

void Cursor::last()
{
    requireOpen();
    setCurrent(int(rows_.size()) - 1);
    bof_ = rows_.empty();
    eof_ = true;
}

void Cursor::next()
{
    requireOpen();
    bof_ = rows_.empty();
    if (current_ + 1 >= int(rows_.size())) {
        eof_ = true;
        return;
    }
    eof_ = false;
    setCurrent(current_ + 1);
}

void Cursor::prior()
{
    requireOpen();
    eof_ = rows_.empty();
    if (current_ <= 0) {
        bof_ = true;
        return;
    }
    bof_ = false;
    setCurrent(current_ - 1);
}

void Cursor::moveTo(int row)
{
    requireOpen();
    if (row < 0 || row >= int(rows_.size()))
        return;
    bof_ = eof_ = false;
    setCurrent(row);
}

bool Cursor::locate(const QString& fieldName, const QString& value)
{
    requireOpen();
    const int column = fieldIndex(fieldName);
    for (int row = 0; row < int(rows_.size()); ++row) {
        if (Field(&rows_[row][column]).asString() == value) {
            moveTo(row);
            return true;
        }
    }
    return false;
}

int Cursor::indexOf(const QString& name) const
{
    for (int index = 0; index < names_.size(); ++index) {
        if (names_[index].compare(name, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

int Cursor::fieldIndex(const QString& name) const
{
    requireOpen();
    const int index = indexOf(name);
    if (index >= 0)
        return index;
    throw MavoError(QStringLiteral("%1: フィールド '%2' が見つかりません").arg(objectName(), name));
}

Field Cursor::field(const QString& name) const
{
    return fieldAt(fieldIndex(name));
}

Field Cursor::fieldAt(int index) const
{
    requireOpen();
    if (index < 0 || index >= fieldCount())
        throw MavoError(QStringLiteral("%1: フィールド番号 %2 は範囲外です").arg(objectName()).arg(index));
    return Field(current_ < 0 ? nullptr : &rows_[current_][index]);
}

void Cursor::setDisplayWidth(int index, int width)
{
    requireOpen();
    if (index < 0 || index >= fieldCount())
        return;
    widths_[index] = width;
    emit widthsChanged();
}

void Cursor::requireOpen() const
{
    if (!open_)
        throw MavoError(QStringLiteral("%1: 閉じたデータセットは操作できません").arg(objectName()));
}

void Cursor::setCurrent(int row)
{
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
}

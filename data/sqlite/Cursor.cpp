/*
 * Presents a SELECT's result as a data set with a current row. rows_ holds the rows and the
 * position, edit_ the edit of a row, and the signals of both go out as the cursor's own. Opening
 * looks the text up among the built selects, and only a match gives edit_ a table to write to.
 * Moves and edits check the cursor's state first and throw a MavoError when it does not allow
 * them.
 */
#include "Cursor.h"

#include <memory>

#include "Error.h"
#include "RowSource.h"

// The two members need each other: edit_ takes rows_, while rows_ gets a callback that reaches
// edit_ only when it runs.
Cursor::Cursor(Connection& db, const BuiltSelects& selects, const QString& name, const QString& sql)
    : db_(db), selects_(selects), sql_{sql, {}}, rows_([this] { return edit_.post(); }), edit_(db, rows_)
{
    setObjectName(name);
    passOnSignals();
}

void Cursor::passOnSignals()
{
    connect(&rows_, &RowStretch::windowAboutToMove, this, &Cursor::windowAboutToMove);
    connect(&rows_, &RowStretch::windowMoved, this, &Cursor::windowMoved);
    connect(&rows_, &RowStretch::rowsAboutToBeFetched, this, &Cursor::rowsAboutToBeFetched);
    connect(&rows_, &RowStretch::rowsFetched, this, &Cursor::rowsFetched);
    connect(&rows_, &RowStretch::currentChanged, this, &Cursor::currentChanged);
    connect(&rows_, &RowStretch::rowAboutToBeInserted, this, &Cursor::rowAboutToBeInserted);
    connect(&rows_, &RowStretch::rowInserted, this, &Cursor::rowInserted);
    connect(&rows_, &RowStretch::rowAboutToBeRemoved, this, &Cursor::rowAboutToBeRemoved);
    connect(&rows_, &RowStretch::rowRemoved, this, &Cursor::rowRemoved);
    connect(&edit_, &EditBuffer::rowChanged, this, &Cursor::rowChanged);
}

void Cursor::open()
{
    close();
    const BuiltSelect* built = selects_.find(sql_.text);
    // The first page is read before the reload is announced, so a statement that fails throws with
    // the cursor closed and no signal left without its pair.
    RowStretch::FirstPage first = RowStretch::readFirst(std::make_unique<RowSource>(db_, built, sql_));
    emit aboutToReload();
    // Upper case is the form ChangeLog gives table names in; a text the builder did not make gets
    // an empty name.
    rows_.take(std::move(first), built ? built->structure.table.toUpper() : QString());
    widths_.assign(rows_.names().size(), 0);
    // A field's index also serves as its column's index in the structure, as in fieldLength, so
    // the two counts must agree before the table can be used for editing.
    if (built && built->structure.columnCount() == fieldCount())
        edit_.setTable(built->structure, built->check);
    else
        edit_.setTable({});
    // Set before the signal, so that whoever hears reloaded can already use the cursor.
    open_ = true;
    emit reloaded();
}

Cursor::Kept Cursor::keep() const
{
    requireOpen();
    // Kept holds only the rows in memory, so rows still unread on either side would be missing
    // from it without notice.
    if (canFetchBefore() || canFetchMore())
        throw MavoError(QStringLiteral("%1: 読み終えていない行は保持できません").arg(objectName()));
    return {sql_.text, rows_.names(), rows_.rows()};
}

void Cursor::open(const Kept& kept)
{
    close();
    sql_ = {kept.sql, {}};
    emit aboutToReload();
    // The rows come from memory and no statement runs. edit_ is given no table here, so it stays
    // as close cleared it.
    rows_.take(kept.names, kept.rows);
    widths_.assign(kept.names.size(), 0);
    open_ = true;
    emit reloaded();
}

void Cursor::reopenLast(const BuiltStatement& select, const QString& storedCount)
{
    // The short way rereads one count's rows in place; when it is not possible, the whole select
    // is opened again. Both end on the last row.
    if (storedCount.isEmpty() || !rereadCount(select, storedCount)) {
        close();
        sql_ = select;
        open();
    }
    last();
}

// To the grid this is a reload like any other.
bool Cursor::rereadCount(const BuiltStatement& select, const QString& count)
{
    // The rows in memory must come from the same text and the same values, and no edit may be
    // under way, since the rows are about to be replaced.
    if (!open_ || select != sql_ || state() != State::Browse)
        return false;
    // Read before the reload is announced: without a page nothing has changed yet, and the caller
    // opens the select anew.
    const std::optional<RowStore> page = rows_.countAlone(count);
    if (!page)
        return false;
    emit aboutToReload();
    rows_.putCount(*page, count);
    emit reloaded();
    return true;
}

void Cursor::told(const TableChange& change)
{
    // A change told while edit_ is writing is not passed on to rows_.
    if (!edit_.isWriting())
        rows_.told(change);
}

void Cursor::close()
{
    // A closed cursor emits nothing, so both forms of open can call close first without a needless
    // reload.
    if (!open_)
        return;
    emit aboutToReload();
    open_ = false;
    rows_.clear();
    widths_.clear();
    edit_.clear();
    emit reloaded();
}

void Cursor::first()
{
    requireOpen();
    rows_.first();
}

void Cursor::last()
{
    requireOpen();
    rows_.last();
}

void Cursor::next()
{
    requireOpen();
    rows_.next();
}

void Cursor::prior()
{
    requireOpen();
    rows_.prior();
}

void Cursor::moveTo(int row)
{
    requireOpen();
    rows_.moveTo(row);
}

void Cursor::moveBy(int rows)
{
    requireOpen();
    rows_.moveBy(rows);
}

bool Cursor::locate(const QString& fieldName, const QString& value)
{
    return rows_.locate(fieldIndex(fieldName), value);
}

int Cursor::indexOf(const QString& name) const
{
    const QStringList& names = rows_.names();
    for (int index = 0; index < names.size(); ++index) {
        // Names match in any case, and of two equal names the first wins.
        if (names[index].compare(name, Qt::CaseInsensitive) == 0)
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
    requireField(index);
    // Without a current row reading gives an empty Field, whereas setFieldText throws.
    return recNo() < 0 ? Field() : Field(value(recNo(), index));
}

int Cursor::fieldLength(int index) const
{
    const TableStructure& table = edit_.table();
    // Without a table there are no columns, so the length is 0, as it is for a numeric column.
    if (index < 0 || index >= table.columnCount())
        return 0;
    const ColumnStructure& column = table.columns[size_t(index)];
    return column.character ? column.length : 0;
}

void Cursor::setDisplayWidth(int index, int width)
{
    requireOpen();
    // An unchanged width sends no signal, and an index out of range is ignored rather than thrown.
    if (index < 0 || index >= fieldCount() || widths_[index] == width)
        return;
    widths_[index] = width;
    emit widthsChanged();
}

void Cursor::setFieldText(int index, const QString& text)
{
    requireRow();
    requireField(index);
    edit_.setFieldText(index, text);
}

void Cursor::insert()
{
    requireOpen();
    // A pending edit is posted first, so the position below is read from the rows as the post left
    // them.
    edit_.post();
    requireTable();
    // The new row takes the current row's place: at row 3 it goes in at 3. With no rows recNo is
    // negative, and it goes in at 0.
    edit_.add(std::max(recNo(), 0));
}

void Cursor::append()
{
    requireOpen();
    edit_.post();
    requireTable();
    // With 5 records the new row goes in at 5, behind the last.
    edit_.add(recordCount());
}

void Cursor::post()
{
    requireOpen();
    edit_.post();
}

void Cursor::cancel()
{
    requireOpen();
    edit_.cancel();
}

void Cursor::remove()
{
    requireRow();
    edit_.remove();
}

void Cursor::requireOpen() const
{
    if (!open_)
        throw MavoError(QStringLiteral("%1: 閉じたデータセットは操作できません").arg(objectName()));
}

void Cursor::requireTable() const
{
    if (!edit_.canWrite())
        throw MavoError(QStringLiteral("%1: この表は編集できません").arg(objectName()));
}

void Cursor::requireRow() const
{
    // The checks run from the broadest cause down, so a closed cursor is reported as closed and
    // not as one without rows.
    requireOpen();
    requireTable();
    if (recNo() < 0)
        throw MavoError(QStringLiteral("%1: 行がありません").arg(objectName()));
}

void Cursor::requireField(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw MavoError(QStringLiteral("%1: フィールド番号 %2 は範囲外です").arg(objectName()).arg(index));
}

#pragma once

#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "BuiltSelects.h"
#include "BuiltStatement.h"
#include "EditBuffer.h"
#include "Field.h"
#include "RowStore.h"
#include "RowStretch.h"
#include "Sqlite.h"
#include "Structure.h"
#include "TableChange.h"

// A named query that reads its rows on demand. Opening reads the first page;
// the record count is the rows fetched so far, 0 exactly when the result is
// empty. The rows held and the moves among them are a RowStretch's (see
// there for the pages read and the dataset flags).
//
// A cursor opened on a SELECT the builder made knows its table and can be
// edited through its EditBuffer: the current row is browsed, edited or
// inserted. Every move posts a pending row first and is refused, the row
// staying in editing, when that fails; a new row left untouched is dropped
// instead of written. Reopening discards a pending row.
class Cursor : public QObject {
    Q_OBJECT

public:
    using State = EditBuffer::State;

    Cursor(Connection& db, const BuiltSelects& selects, const QString& name, const QString& sql);

    const QString& sql() const { return sql_.text; }
    void setSql(const QString& sql) { sql_ = {sql, {}}; }
    // A select with values bound to its placeholders.
    void setStatement(const BuiltStatement& select) { sql_ = select; }

    void open();
    // What a cursor holding every row of its result holds, to be opened
    // again without reading a row.
    struct Kept {
        QString sql;
        QStringList names;
        RowStore rows;
    };
    Kept keep() const;
    void open(const Kept& kept);
    // Opens the cursor on sql on its last row, as setting the text, opening
    // and last do. Where it is open on that same text, no row is pending, its
    // table was told of one change since the cursor read its rows, and every
    // row that change wrote is among the rows whose CNT reads as storedCount,
    // only those rows are read again and put in their places.
    void reopenLast(const BuiltStatement& select, const QString& storedCount);
    void reopenLast(const QString& sql, const QString& storedCount) { reopenLast({sql, {}}, storedCount); }
    // A commit changed a table; the data module tells every cursor, and one
    // reading that table keeps what was written to it since it read. Its own
    // writes are none of that: it holds them already.
    void told(const TableChange& change);
    void close();
    bool isOpen() const { return open_; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return rows_.eof(); }
    bool bof() const { return rows_.bof(); }

    int recordCount() const { return rows_.size(); }
    // Rows of the result after the last row held, or before the first, may
    // still be read.
    bool canFetchMore() const { return open_ && rows_.canFetchMore(); }
    bool canFetchBefore() const { return open_ && rows_.canFetchBefore(); }
    // Reads the next page after the last row held, or the page before the
    // first, or every row of the result.
    void fetchMore() { rows_.fetchMore(); }
    void fetchBefore() { rows_.fetchBefore(); }
    void fetchAll() { rows_.fetchAll(); }
    // A result read forward holds a statement open until its last row is
    // read; this reads the rest, so the connection has no read under way.
    void finishReading() { rows_.finishReading(); }
    // The current row, counted from 0; -1 when there is none.
    int recNo() const { return rows_.current(); }
    void moveTo(int row);
    // Moves by a number of rows, reading pages as needed, and stops at the
    // first or the last row of the result.
    void moveBy(int rows);
    // Moves to the first row whose field reads as the given text.
    bool locate(const QString& fieldName, const QString& value);

    int fieldCount() const { return int(rows_.names().size()); }
    QString fieldName(int index) const { return rows_.names().at(index); }
    // The position of a field, -1 when the cursor is closed or has none by
    // that name; fieldIndex throws instead.
    int indexOf(const QString& name) const;
    int fieldIndex(const QString& name) const;
    Field field(const QString& name) const;
    Field fieldAt(int index) const;
    Value value(int row, int column) const { return rows_.rows().value(row, column); }

    // The grid's width of a field in characters; 0 until one is set, when
    // the grid sizes the field's column by what the field holds.
    int displayWidth(int index) const { return widths_.at(index); }
    void setDisplayWidth(int index, int width);
    // The characters a text field of the table holds; 0 for a number, or
    // when the cursor knows no table.
    int fieldLength(int index) const;

    // True when the cursor is open on a table it can write to.
    bool canModify() const { return open_ && edit_.canWrite(); }
    State state() const { return edit_.state(); }
    // The pending row differs from what it was when its editing began.
    bool isModified() const { return edit_.isModified(); }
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
    // The rows held were replaced by another stretch of the same result.
    void windowAboutToMove();
    void windowMoved();
    // Rows read from the result were put in at first to last.
    void rowsAboutToBeFetched(int first, int last);
    void rowsFetched(int first, int last);
    void currentChanged(int row);
    void widthsChanged();
    // The values or the editing state of a row changed.
    void rowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);

private:
    void passOnSignals();
    void requireOpen() const;
    void requireTable() const;
    void requireRow() const;
    void requireField(int index) const;
    // Reads the stored rows of a CNT again in place of those held, where the
    // cursor is open on select with no row pending and nothing else changed;
    // the fields are the same, and keep their display widths.
    bool rereadCount(const BuiltStatement& select, const QString& count);

    Connection& db_;
    const BuiltSelects& selects_;
    BuiltStatement sql_;
    bool open_ = false;
    std::vector<int> widths_;
    RowStretch rows_;
    EditBuffer edit_;
};

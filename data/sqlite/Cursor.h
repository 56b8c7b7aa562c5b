#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "BuiltSelects.h"
#include "BuiltStatement.h"
#include "RowSource.h"
#include "RowStore.h"
#include "Sqlite.h"
#include "Structure.h"
#include "TableChange.h"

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

// A named query that reads its rows on demand. Opening reads the first page;
// the record count is the rows fetched so far, 0 exactly when the result is
// empty. More rows come a page at a time as the cursor moves past the rows it
// holds (and as a view asks, through fetchMore). The rows held are one
// stretch of the result: last on a result read by its key (see RowSource)
// reads the last page instead of every row before it, and first reads the
// first page again, each replacing the stretch held. Navigation follows the
// usual dataset rules: prior on the first row sets the beginning flag and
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
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    int recordCount() const { return int(rows_.size()); }
    // Rows of the result after the last row held, or before the first, may
    // still be read.
    bool canFetchMore() const { return open_ && !atEnd_; }
    bool canFetchBefore() const { return open_ && !atStart_; }
    // Reads the next page after the last row held, or the page before the
    // first, or every row of the result.
    void fetchMore();
    void fetchBefore();
    void fetchAll();
    // A result read forward holds a statement open until its last row is
    // read; this reads the rest, so the connection has no read under way.
    void finishReading();
    // The current row, counted from 0; -1 when there is none.
    int recNo() const { return current_; }
    void moveTo(int row);
    // Moves by a number of rows, reading pages as needed, and stops at the
    // first or the last row of the result.
    void moveBy(int rows);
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
    // Puts the rows of a page in at a position, in the order read or
    // reversed, leaving out the rows this cursor wrote since it read its
    // stretch; the number put in.
    int place(const RowStore& page, int at, bool reversed);
    // Read up to count rows next to the stretch held into page, which may
    // hold rows read before, and move that end's key to the last row read.
    void readAfter(RowStore& page, int count);
    void readBefore(RowStore& page, int count);
    // The keys of the first and the last row held, on a result read by key.
    void noteEnds();
    // Replaces the rows held by the first or the last page of the result.
    void showEnd(bool last);
    bool locateFrom(int row, int column, const QString& value);
    bool locateByCount(int column, const QString& value);
    // Reads the stored rows of a CNT again in place of those held; the
    // fields are the same, and keep their display widths. False, holding
    // what it held, when the change told wrote rows of other CNTs.
    bool rereadCount(const QString& count);
    bool onlyCountWritten(const RowStore& page, const QString& count) const;
    bool mayReread(const BuiltStatement& select) const;
    // The rows held are as stored but for the writes told from now on.
    void inStep();
    void dropCurrent();
    void endEdit();

    Connection& db_;
    const BuiltSelects& selects_;
    BuiltStatement sql_;
    bool open_ = false;
    QStringList names_;
    std::vector<int> widths_;
    std::unique_ptr<RowSource> source_;
    RowStore rows_;
    // The rows held start at the first row of the result, end at its last.
    bool atStart_ = true;
    bool atEnd_ = true;
    // Where the stretch read from the result begins and ends.
    RowKey firstKey_;
    RowKey lastKey_;
    // Rows this cursor wrote since it read its stretch: a page that reads one
    // of them again leaves it out, since it is held already.
    std::set<qint64> written_;
    // The table the rows come from, in upper case where the builder made the
    // text; the changes told of it since the rows held were in step with it,
    // and the rows the last of them wrote.
    QString readTable_;
    int toldSinceRead_ = 0;
    std::vector<qint64> toldRowids_;
    // While this cursor writes a row, the change told is its own.
    bool writing_ = false;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    TableStructure table_;
    State state_ = State::Browse;
    // The current row as it was when its editing began.
    std::vector<Value> before_;
};

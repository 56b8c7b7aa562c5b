#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

#include "RowSource.h"
#include "RowStore.h"
#include "TableChange.h"

// The rows a cursor holds: one stretch of its result, read a page at a time
// through a RowSource, with the current row among them and the usual dataset
// flags. More rows come as a move passes the rows held (and as a view asks,
// through fetchMore); last on a result read by its key reads the last page
// instead of every row before it, and first reads the first page again, each
// replacing the stretch held. Prior on the first row sets the beginning flag
// and stays, next on the last sets the end flag and stays, an empty result
// has both flags set.
//
// It also keeps what was written to its table since the rows held were read,
// as the data module tells it, so that a row stored since can be read back
// alone where nothing else changed.
class RowStretch : public QObject {
    Q_OBJECT

public:
    // Runs before every move: writes the pending row, or drops a new row
    // left untouched; the position of a dropped row, -1 when none was.
    using Settle = std::function<int()>;

    // The first page of a result, read before anything held changes.
    struct FirstPage {
        std::unique_ptr<RowSource> source;
        RowStore rows;
        bool whole = false;
    };
    static FirstPage readFirst(std::unique_ptr<RowSource> source);

    explicit RowStretch(Settle settle) : settle_(std::move(settle)) {}

    // Holds the first page of a result of table (upper case, empty where it
    // is not known), or every row of a result with nothing left to read.
    void take(FirstPage first, const QString& table);
    void take(const QStringList& names, const RowStore& rows);
    void clear();

    const QStringList& names() const { return names_; }
    const RowStore& rows() const { return rows_; }
    int size() const { return rows_.size(); }
    // The current row, counted from 0; -1 when there is none.
    int current() const { return current_; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    void first();
    void next();
    void prior();
    void last();
    void moveTo(int row);
    void moveBy(int rows);
    bool locate(int column, const QString& value);

    bool canFetchMore() const { return !atEnd_; }
    bool canFetchBefore() const { return !atStart_; }
    void fetchMore();
    void fetchBefore();
    void fetchAll();
    void finishReading();

    // A commit changed a table; one not the cursor's own write.
    void told(const TableChange& change);
    // The stored rows of a CNT read again, where the table was told of one
    // change since the rows held were read and every row it wrote is among
    // them, and is held under no other CNT; none otherwise.
    std::optional<RowStore> countAlone(const QString& count);
    // Puts the rows of a CNT read again in place of those held; the rows
    // held are then in step with the table.
    void putCount(const RowStore& page, const QString& count);

    // The pending row's part: the values and rowid of a row, a new row put
    // in, a row taken out, and the rows written.
    std::vector<Value> values(int row) const { return rows_.values(row); }
    void setValues(int row, const std::vector<Value>& values) { rows_.setValues(row, values); }
    void setRowid(int row, qint64 rowid) { rows_.setRowid(row, rowid); }
    void insertRow(int at, const std::vector<Value>& values);
    // Makes a row current, as a move would, without settling first.
    void enter(int row);
    void dropRow(int at);
    void noteWritten(qint64 rowid) { written_.insert(rowid); }

signals:
    // The rows held were replaced by another stretch of the same result.
    void windowAboutToMove();
    void windowMoved();
    // Rows read from the result were put in at first to last.
    void rowsAboutToBeFetched(int first, int last);
    void rowsFetched(int first, int last);
    void currentChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);

private:
    int columns() const { return int(names_.size()); }
    void setCurrent(int row);
    // Every move passes through here; false when the target lay outside the
    // rows, which leaves the nearest row current.
    bool move(int target);
    // Puts the rows of a page in at a position, in the order read or
    // reversed, leaving out the rows the cursor wrote since it read its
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
    bool onlyCountWritten(const RowStore& page, const QString& count) const;
    // The rows held are as stored but for the writes told from now on.
    void inStep();

    Settle settle_;
    std::unique_ptr<RowSource> source_;
    QStringList names_;
    RowStore rows_;
    // The rows held start at the first row of the result, end at its last.
    bool atStart_ = true;
    bool atEnd_ = true;
    // Where the stretch read from the result begins and ends.
    RowKey firstKey_;
    RowKey lastKey_;
    // Rows the cursor wrote since it read its stretch: a page that reads one
    // of them again leaves it out, since it is held already.
    std::set<qint64> written_;
    // The table the rows come from; the changes told of it since the rows
    // held were in step with it, and the rows the last of them wrote.
    QString table_;
    int toldSinceRead_ = 0;
    std::vector<qint64> toldRowids_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
};

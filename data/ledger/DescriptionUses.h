#pragma once

#include <vector>

#include <QHash>
#include <QList>
#include <QString>

#include "Sqlite.h"
#include "TableChange.h"

class Connection;

// One description as a table's rows use it.
struct DescriptionUse {
    QString text;
    int count = 0;
    qint64 latest = 0;  // the rowid of its latest row
};

// The amounts of a description's latest row, empty where it had none.
struct LatestAmounts {
    QString paidOut;
    QString received;
};

// The descriptions of an entry table's rows, kept in memory so that matching
// them as the user types reads nothing. They are read from the counts the
// ledger keeps (DescriptionCounts), with the readings it keeps
// (DescriptionReadings), once when first asked for; after a change that only
// added rows, only the descriptions those rows used are read again, and after
// any other change all of them at the next question.
class DescriptionUses {
public:
    struct Columns {
        QString table;
        QString group;  // the ledger's account column; empty for a book without groups
        QString paidOut;
        QString received;
    };

    DescriptionUses(Connection& db, Columns columns);

    // A commit changed a table: this one, or the readings.
    void told(const TableChange& change);
    // At most limit descriptions whose text or reading holds typed, compared
    // by MatchKey. Those where it starts the text or one of its words come
    // before those that only hold it; then those used in group; then by how
    // often and how recently each was used.
    QList<DescriptionUse> matching(const QString& typed, const QString& group, int limit);
    // The amounts of the use's latest row.
    LatestAmounts amountsOf(const DescriptionUse& use);

private:
    struct Entry {
        QString group;
        QString key;         // MatchKey of the text
        QString readingKey;  // MatchKey of its reading, empty for none
        DescriptionUse use;
    };
    void bringUpToDate();
    void readAll();
    void readAfter(qint64 latest);

    Connection& db_;
    Columns columns_;
    std::vector<Entry> entries_;
    QHash<QString, std::size_t> index_;  // group and text, apart by a NUL
    qint64 lastLatest_ = 0;
    enum class State { Unread, Current, Added, Stale } state_ = State::Unread;
};

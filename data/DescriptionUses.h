#pragma once

#include <vector>

#include <QHash>
#include <QList>
#include <QString>

#include "Sqlite.h"

class Connection;

// One description as a table's rows use it.
struct DescriptionUse {
    QString text;
    int count = 0;
    qint64 latest = 0;  // the rowid of its latest row
    QString paidOut;    // the amounts of that row, empty where it had none
    QString received;
};

// The descriptions of an entry table's rows, kept in memory so that matching
// them as the user types reads nothing. They are read once, when first asked
// for; after a change that only added rows, only those rows are read, and
// after any other change the table is read again at the next question.
class DescriptionUses {
public:
    struct Columns {
        QString table;
        QString group;  // the ledger's account column; empty for a book without groups
        QString paidOut;
        QString received;
    };

    DescriptionUses(Connection& db, Columns columns);

    // The table changed; onlyAdded when the change only added rows.
    void changed(bool onlyAdded);
    // At most limit descriptions that contain typed, compared by MatchKey:
    // those used in group first, then the others, each part by how often and
    // then how recently it was used.
    QList<DescriptionUse> matching(const QString& typed, const QString& group, int limit);

private:
    struct Entry {
        QString group;
        QString key;  // MatchKey of the text
        DescriptionUse use;
    };
    void bringUpToDate();
    void readAll();
    void readAfter(qint64 rowid);

    Connection& db_;
    Columns columns_;
    std::vector<Entry> entries_;
    QHash<QString, std::size_t> index_;  // group and text, apart by a NUL
    qint64 lastRowid_ = 0;
    enum class State { Unread, Current, Added, Stale } state_ = State::Unread;
};

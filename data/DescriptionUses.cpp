/*
 * Collects the distinct descriptions of a table's rows, per group, and ranks those that match a
 * typed text. A call to changed only notes how far the memory has fallen behind; matching then
 * reads what is needed through bringUpToDate before it searches. entries_ holds the data and
 * index_ the position of each group and text in it, so the two are filled and cleared together.
 */
#include "DescriptionUses.h"

#include <algorithm>

#include "MatchKey.h"

DescriptionUses::DescriptionUses(Connection& db, Columns columns) : db_(db), columns_(std::move(columns)) {}

void DescriptionUses::changed(bool onlyAdded)
{
    // Both states already call for a full read. A stale table that then gains rows must stay
    // stale, or the earlier change would be missed.
    if (state_ == State::Unread || state_ == State::Stale)
        return;
    state_ = onlyAdded ? State::Added : State::Stale;
}

void DescriptionUses::bringUpToDate()
{
    switch (state_) {
    case State::Current: return;
    case State::Added: readAfter(lastRowid_); break;
    case State::Unread:
    case State::Stale: readAll(); break;
    }
    // Reached only when the reading did not throw, so a failed read is tried again at the next
    // question.
    state_ = State::Current;
}

void DescriptionUses::readAll()
{
    entries_.clear();
    index_.clear();
    lastRowid_ = 0;
    readAfter(0);
}

// The column names are the program's own; the rowid is bound.
void DescriptionUses::readAfter(qint64 rowid)
{
    const QString group =
        columns_.group.isEmpty() ? QStringLiteral("''") : QStringLiteral("cast(%1 as text)").arg(columns_.group);
    Statement rows(db_.handle(), QStringLiteral("select rowid, %1, TYO, cast(%2 as text), cast(%3 as text) from %4 where rowid > ?1 order by rowid")
                                     .arg(group, columns_.paidOut, columns_.received, columns_.table));
    rows.bind(1, rowid);
    while (rows.step()) {
        // Noted before empty texts are skipped, so those rows are not read again. Rising rowids
        // also let each later row overwrite the amounts below.
        lastRowid_ = rows.integer(0);
        const QString text = rows.column(2).text;
        if (text.isEmpty())
            continue;
        const QString groupText = rows.column(1).text;
        // The NUL keeps group 1 with text 23 apart from group 12 with text 3.
        const QString name = groupText + QChar(0) + text;
        auto found = index_.constFind(name);
        if (found == index_.constEnd()) {
            found = index_.insert(name, entries_.size());
            entries_.push_back({groupText, MatchKey::of(text), {text}});
        }
        DescriptionUse& use = entries_[*found].use;
        ++use.count;
        use.latest = lastRowid_;
        use.paidOut = rows.column(3).text;
        use.received = rows.column(4).text;
    }
}

namespace {

void rank(QList<DescriptionUse>& uses)
{
    std::sort(uses.begin(), uses.end(), [](const DescriptionUse& a, const DescriptionUse& b) {
        // Each row counts towards one description, so no two share a latest rowid and the order
        // has no ties.
        return a.count != b.count ? a.count > b.count : a.latest > b.latest;
    });
}

}

QList<DescriptionUse> DescriptionUses::matching(const QString& typed, const QString& group, int limit)
{
    bringUpToDate();
    const QString key = MatchKey::of(typed);
    QList<DescriptionUse> own;
    QHash<QString, DescriptionUse> others;
    for (const Entry& entry : entries_) {
        if (!entry.key.contains(key))
            continue;
        if (entry.group == group) {
            own << entry.use;
            continue;
        }
        DescriptionUse& other = others[entry.use.text];
        // Added up before other may be replaced. Three uses up to rowid 40 and two up to 55 in
        // another group give a count of 5 with the amounts of row 55.
        const int count = other.count + entry.use.count;
        if (entry.use.latest > other.latest)
            other = entry.use;
        other.count = count;
    }
    rank(own);
    for (const DescriptionUse& use : own)
        others.remove(use.text);
    QList<DescriptionUse> rest = others.values();
    rank(rest);
    QList<DescriptionUse> found = own + rest;
    if (found.size() > limit)
        found.resize(limit);
    return found;
}

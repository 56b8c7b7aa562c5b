#include "DescriptionUses.h"

#include <algorithm>
#include <limits>

#include "DescriptionCounts.h"
#include "DescriptionReadings.h"
#include "Error.h"
#include "MatchKey.h"

namespace {

const QString readingsTable = QStringLiteral("TYOYOMI");

}

DescriptionUses::DescriptionUses(Connection& db, Columns columns) : db_(db), columns_(std::move(columns)) {}

// Rows only added raise their descriptions' latest use, so reading on from
// the latest one read takes them in; any other change is read whole.
void DescriptionUses::told(const TableChange& change)
{
    if (change.table != columns_.table && change.table != readingsTable)
        return;
    if (state_ == State::Unread || state_ == State::Stale)
        return;
    const bool added = change.table == columns_.table && change.kind == TableChange::Kind::RowsAdded;
    state_ = added ? State::Added : State::Stale;
}

void DescriptionUses::bringUpToDate()
{
    switch (state_) {
    case State::Current: return;
    case State::Added: readAfter(lastLatest_); break;
    case State::Unread:
    case State::Stale: readAll(); break;
    }
    state_ = State::Current;
}

// A copy put back may be one made before the counts or the readings were
// kept, so they are made sure of at every reading of the whole.
void DescriptionUses::readAll()
{
    DescriptionCounts::ensure(db_, {columns_.table, columns_.group});
    DescriptionReadings::ensure(db_);
    entries_.clear();
    index_.clear();
    lastLatest_ = 0;
    readAfter(std::numeric_limits<qint64>::min());
}

// Rows added raise the latest use of each description they use above any
// read before.
void DescriptionUses::readAfter(qint64 latest)
{
    Statement rows(db_.handle(), QStringLiteral("select u.GRP, u.TYO, u.N, u.LATEST, r.YOMI from TYOUSE u"
                                                " left join TYOYOMI r on r.TYO = u.TYO"
                                                " where u.TBL = ?1 and u.LATEST > ?2"));
    rows.bind(1, columns_.table);
    rows.bind(2, latest);
    while (rows.step()) {
        const QString group = rows.column(0).text;
        const QString text = rows.column(1).text;
        const QString name = group + QChar(0) + text;
        auto found = index_.constFind(name);
        if (found == index_.constEnd()) {
            found = index_.insert(name, entries_.size());
            entries_.push_back({group, MatchKey::of(text), {}, {text}});
        }
        Entry& entry = entries_[*found];
        entry.use.count = int(rows.integer(2));
        entry.use.latest = rows.integer(3);
        const QString reading = rows.column(4).text;
        entry.readingKey = reading.isEmpty() ? QString() : MatchKey::of(reading);
        lastLatest_ = std::max(lastLatest_, entry.use.latest);
    }
}

namespace {

// How a description holds what was typed; the better first.
enum class Fit { Starts, Contains, None };

// A word starts the text or follows a space or a mark.
Fit fitOf(const QString& key, const QString& typed)
{
    if (key.isEmpty())
        return Fit::None;
    Fit fit = Fit::None;
    for (qsizetype at = key.indexOf(typed); at >= 0; at = key.indexOf(typed, at + 1)) {
        if (at == 0 || !key.at(at - 1).isLetterOrNumber())
            return Fit::Starts;
        fit = Fit::Contains;
    }
    return fit;
}

struct Candidate {
    DescriptionUse use;
    Fit fit = Fit::None;
    bool own = false;
};

bool before(const Candidate& a, const Candidate& b)
{
    if (a.fit != b.fit)
        return a.fit < b.fit;
    if (a.own != b.own)
        return a.own;
    return a.use.count != b.use.count ? a.use.count > b.use.count : a.use.latest > b.use.latest;
}

}

QList<DescriptionUse> DescriptionUses::matching(const QString& typed, const QString& group, int limit)
{
    // The counts are made sure of by a write, which a ledger that cannot be
    // written (deleted or replaced since the start, read-only) refuses: the
    // list then offers nothing, and the registration that follows says why.
    try {
        bringUpToDate();
    } catch (const MavoError&) {
        return {};
    }
    const QString key = MatchKey::of(typed);
    QList<Candidate> own;
    QHash<QString, Candidate> others;
    for (const Entry& entry : entries_) {
        const Fit fit = std::min(fitOf(entry.key, key), fitOf(entry.readingKey, key));
        if (fit == Fit::None)
            continue;
        if (entry.group == group) {
            own << Candidate{entry.use, fit, true};
            continue;
        }
        // The other groups' uses of one text count together.
        Candidate& other = others[entry.use.text];
        other.use.text = entry.use.text;
        other.use.count += entry.use.count;
        other.use.latest = std::max(other.use.latest, entry.use.latest);
        other.fit = fit;
    }
    for (const Candidate& candidate : own)
        others.remove(candidate.use.text);
    QList<Candidate> found = own + others.values();
    std::sort(found.begin(), found.end(), before);
    QList<DescriptionUse> offered;
    for (const Candidate& candidate : found.first(std::min<qsizetype>(limit, found.size())))
        offered << candidate.use;
    return offered;
}

// The column names are the program's own; the rowid is bound.
LatestAmounts DescriptionUses::amountsOf(const DescriptionUse& use)
{
    Statement row(db_.handle(), QStringLiteral("select cast(%1 as text), cast(%2 as text) from %3 where rowid = ?1")
                                    .arg(columns_.paidOut, columns_.received, columns_.table));
    row.bind(1, use.latest);
    if (!row.step())
        return {};
    return {row.column(0).text, row.column(1).text};
}

#include "DayOrder.h"

#include <algorithm>
#include <optional>

#include <QHash>
#include <QSet>

namespace {

using Lines = std::vector<StatementLine>;
using Iterator = Lines::iterator;

bool hasBalance(const StatementLine& line)
{
    return line.leftOut.isEmpty() && line.bankBalance.has_value();
}

qint64 before(const StatementLine& line)
{
    return *line.bankBalance - line.receipt + line.payment;
}

// Whether the rows follow their balances as they stand, the first from the
// balance before the day when it is known.
bool chained(Iterator first, Iterator last, std::optional<qint64> previous)
{
    for (Iterator line = first; line != last; ++line) {
        if (previous && before(*line) != *previous)
            return false;
        previous = *line->bankBalance;
    }
    return true;
}

// The rows whose balance before is each balance, in the day's order; each
// list is taken from its front, so that of two rows that could come next
// the one the bank listed first does.
class ByBalanceBefore {
public:
    ByBalanceBefore(Iterator first, Iterator last)
    {
        for (Iterator line = first; line != last; ++line)
            rows_[before(*line)].rows.push_back(int(line - first));
    }

    std::optional<int> take(qint64 balance)
    {
        auto found = rows_.find(balance);
        if (found == rows_.end() || found->next == found->rows.size())
            return std::nullopt;
        return found->rows[found->next++];
    }

private:
    struct Rows {
        std::vector<int> rows;
        size_t next = 0;
    };
    QHash<qint64, Rows> rows_;
};

// The day's first row: the one that follows from the balance before the
// day, else the first whose balance before is no other row's balance after.
int firstOf(Iterator first, Iterator last, std::optional<qint64> previous)
{
    if (previous) {
        const auto follows = std::find_if(first, last, [&](const StatementLine& l) { return before(l) == *previous; });
        if (follows != last)
            return int(follows - first);
    }
    QSet<qint64> after;
    for (Iterator line = first; line != last; ++line)
        after.insert(*line->bankBalance);
    const auto starts = std::find_if(first, last, [&](const StatementLine& l) { return !after.contains(before(l)); });
    return starts == last ? 0 : int(starts - first);
}

// The rows chained by their balances from the first, in the positions of
// the day; empty when the chain breaks before every row is in it.
std::vector<int> chainOf(Iterator first, Iterator last, std::optional<qint64> previous)
{
    ByBalanceBefore byBefore(first, last);
    const int count = int(last - first);
    std::vector<int> order{firstOf(first, last, previous)};
    std::vector<bool> placed(size_t(count), false);
    placed[size_t(order.front())] = true;
    // The first row was taken out of turn: its place in its list is skipped.
    while (int(order.size()) < count) {
        std::optional<int> next = byBefore.take(*(first + order.back())->bankBalance);
        while (next && placed[size_t(*next)])
            next = byBefore.take(*(first + order.back())->bankBalance);
        if (!next)
            return {};
        placed[size_t(*next)] = true;
        order.push_back(*next);
    }
    return order;
}

void orderDay(Iterator first, Iterator last, std::optional<qint64> previous)
{
    if (!std::all_of(first, last, hasBalance) || chained(first, last, previous))
        return;
    const std::vector<int> order = chainOf(first, last, previous);
    if (order.empty())
        return;
    Lines day;
    day.reserve(order.size());
    for (int k : order)
        day.push_back(std::move(*(first + k)));
    std::move(day.begin(), day.end(), first);
}

}

void orderDaysByBalance(Lines& lines)
{
    std::optional<qint64> previous;
    for (Iterator first = lines.begin(); first != lines.end();) {
        const Iterator last = std::find_if(first, lines.end(), [&](const StatementLine& l) { return l.date != first->date; });
        if (!first->date.isEmpty())
            orderDay(first, last, previous);
        const StatementLine& end = *(last - 1);
        previous = hasBalance(end) ? std::optional<qint64>(*end.bankBalance) : std::nullopt;
        first = last;
    }
}

#include "DescriptionCompletion.h"

#include <QLineEdit>
#include <QTimer>

#include "CompletionList.h"
#include "ComposedReading.h"
#include "DataModule.h"
#include "DescriptionReadings.h"
#include "Errors.h"
#include "MatchKey.h"
#include "PageContext.h"

namespace {

// What fits under a field without hiding the page.
constexpr int mostOffered = 10;

}

DescriptionCompletion::DescriptionCompletion(PageContext& ctx, const DescriptionUses::Columns& columns, Fields fields,
                                             std::function<QString()> group, std::function<void()> preview)
    : QObject(fields.description), ctx_(ctx), table_(columns.table), uses_(ctx.dm.csq, columns), fields_(fields),
      reading_(new ComposedReading(fields.description)), group_(std::move(group)), preview_(std::move(preview))
{
    new CompletionList(
        fields.description, [this](const QString& typed) { return offer(typed); }, [this](int row) { take(row); },
        [&shell = ctx.shell] { return shell.hintPanel(); });
    connect(&ctx.dm, &Tdm::changed, this, &DescriptionCompletion::tableChanged);
}

// Only noted here: the descriptions are read when the list is next asked for.
void DescriptionCompletion::tableChanged(const TableChange& change)
{
    uses_.told(change);
    if (change.table == table_)
        keepReading();
}

// The table changed with the description in the field, as a registration
// does. Its reading is written after the change has been told: a write now
// would tell its own change to the listeners still to be told this one.
void DescriptionCompletion::keepReading()
{
    const QString text = fields_.description->text();
    const QString reading = reading_->reading();
    if (reading.isEmpty() || MatchKey::of(reading) == MatchKey::of(text))
        return;
    QTimer::singleShot(0, this, [this, text, reading] {
        guarded(ctx_.dialogs, [&] { DescriptionReadings::keep(ctx_.dm.csq, text, reading); });
    });
}

QStringList DescriptionCompletion::offer(const QString& typed)
{
    offered_.clear();
    guarded(ctx_.dialogs, [&] { offered_ = uses_.matching(typed, group_(), mostOffered); });
    QStringList texts;
    for (const DescriptionUse& use : offered_)
        texts << use.text;
    return texts;
}

void DescriptionCompletion::take(int row)
{
    LatestAmounts amounts;
    if (!guarded(ctx_.dialogs, [&] { amounts = uses_.amountsOf(offered_.at(row)); }))
        return;
    bool filled = false;
    for (const auto& [field, amount] :
         {std::pair{fields_.paidOut, amounts.paidOut}, {fields_.received, amounts.received}}) {
        if (field->text().isEmpty() && !amount.isEmpty()) {
            field->setText(amount);
            filled = true;
        }
    }
    if (filled)
        guarded(ctx_.dialogs, preview_);
}

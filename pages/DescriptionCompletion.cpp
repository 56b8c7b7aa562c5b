#include "DescriptionCompletion.h"

#include <QLineEdit>

#include "CompletionList.h"
#include "Data.h"
#include "Errors.h"
#include "PageContext.h"

namespace {

// What fits under a field without hiding the page.
constexpr int mostOffered = 10;

}

DescriptionCompletion::DescriptionCompletion(PageContext& ctx, const DescriptionUses::Columns& columns, Fields fields,
                                             std::function<QString()> group, std::function<void()> preview)
    : QObject(fields.description), ctx_(ctx), table_(columns.table), uses_(ctx.dm.csq, columns), fields_(fields),
      group_(std::move(group)), preview_(std::move(preview))
{
    new CompletionList(
        fields.description, [this](const QString& typed) { return offer(typed); }, [this](int row) { take(row); });
    // Only noted here: the rows are read when the list is next asked for.
    connect(&ctx.dm, &Tdm::changed, this, [this](const QString& table) {
        if (table == table_)
            uses_.changed(ctx_.dm.csq.onlyAdded(table));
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
    const DescriptionUse& use = offered_.at(row);
    bool filled = false;
    for (const auto& [field, amount] : {std::pair{fields_.paidOut, use.paidOut}, {fields_.received, use.received}}) {
        if (field->text().isEmpty() && !amount.isEmpty()) {
            field->setText(amount);
            filled = true;
        }
    }
    if (filled)
        guarded(ctx_.dialogs, preview_);
}

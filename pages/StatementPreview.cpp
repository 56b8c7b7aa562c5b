/*
 * Serves an import plan to a Qt grid as a flat table, working out each cell's text from the plan
 * when asked. Plans enter through show and leave through take, both inside a model reset, and
 * without one the grid has no rows. toggle and setData pass the user's changes to the plan, then
 * report the cells to draw again.
 */
#include "StatementPreview.h"

#include "Dialogs.h"
#include "Numbers.h"

namespace {

QString amount(qint64 yen)
{
    return yen ? Numbers::grouped(yen) : QString();
}

// A zero that is present is printed here and only a missing amount is blank, while the overload
// above leaves a zero blank.
QString amount(const std::optional<qint64>& yen)
{
    return yen ? Numbers::grouped(*yen) : QString();
}

}

StatementPreview::StatementPreview(Dialogs& dialogs, QObject* parent) : QAbstractTableModel(parent), dialogs_(dialogs)
{
}

void StatementPreview::show(std::unique_ptr<ImportPlan> plan)
{
    beginResetModel();
    // The plan shown until now is destroyed here, so a pointer got from plan() must not be used
    // afterwards.
    plan_ = std::move(plan);
    endResetModel();
}

std::unique_ptr<ImportPlan> StatementPreview::take()
{
    beginResetModel();
    std::unique_ptr<ImportPlan> plan = std::move(plan_);
    endResetModel();
    return plan;
}

void StatementPreview::toggle(int row)
{
    if (!plan_ || !plan_->toggle(row))
        return;
    // Reaches down to the last row for the balances that follow: toggling row 2 of 5 redraws rows
    // 2 to 4.
    emit dataChanged(index(row, Mark), index(rowCount() - 1, Verdict));
}

int StatementPreview::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !plan_ ? 0 : int(plan_->lines().size());
}

int StatementPreview::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString StatementPreview::text(const PlannedLine& line, int column) const
{
    switch (Column(column)) {
    case Mark: return line.marked ? QStringLiteral("○") : QString();
    case Date: return line.line->date;
    case Code: return line.readable() ? QString::number(line.code) : QString();
    case Payment: return amount(line.line->payment);
    case Receipt: return amount(line.line->receipt);
    case Balance: return amount(line.balance);
    case BankBalance: return amount(line.line->bankBalance);
    case Description: return plan_->description(line);
    case Verdict: return plan_->verdict(line);
    case ColumnCount: break;
    }
    return {};
}

QVariant StatementPreview::data(const QModelIndex& index, int role) const
{
    if (!plan_ || !index.isValid())
        return {};
    const PlannedLine& line = plan_->lines()[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return text(line, index.column());
    case Qt::TextAlignmentRole: {
        // Relies on the order of Column: Code to BankBalance are 2 to 6 and go right, Date (1) and
        // Description (7) left.
        const bool number = index.column() >= Code && index.column() <= BankBalance;
        return int((number ? Qt::AlignRight : index.column() == Mark ? Qt::AlignHCenter : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    }
    default: return {};
    }
}

QVariant StatementPreview::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Titles are picked by column number, so they must keep the order of Column.
    static const QStringList titles{QStringLiteral("取込"), QStringLiteral("日付"), QStringLiteral("区分"),
                                    QStringLiteral("払額"), QStringLiteral("受額"), QStringLiteral("残高"),
                                    QStringLiteral("銀行残高"), QStringLiteral("摘要"), QStringLiteral("判定")};
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical) {
        if (!plan_ || section >= rowCount())
            return {};
        // The opening line is no line of the file.
        const PlannedLine& line = plan_->lines()[size_t(section)];
        return line.opening() ? QVariant(QStringLiteral("繰越")) : QVariant(line.line->line);
    }
    return titles.value(section);
}

Qt::ItemFlags StatementPreview::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // An invalid index has column -1, so testing for Code first keeps lines() from being read at
    // row -1.
    if (plan_ && index.column() == Code && plan_->lines()[size_t(index.row())].readable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool StatementPreview::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!plan_ || role != Qt::EditRole || index.column() != Code)
        return false;
    // Qt's views call setData and exceptions must not pass through them, so a refusal ends here as
    // a message and false.
    try {
        plan_->setCode(index.row(), value.toString());
    } catch (const MavoError& e) {
        dialogs_.information(e.message());
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

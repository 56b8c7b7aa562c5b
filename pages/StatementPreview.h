#pragma once

#include <memory>

#include <QAbstractTableModel>

#include "ImportPlan.h"

class Dialogs;

// The lines of a statement as the import would add them, one row each:
// 取込, 日付, 区分, 払額, 受額, 残高, 銀行残高, 摘要, 判定. Only 区分 can be
// edited; a category the plan refuses is shown and left as it was.
class StatementPreview : public QAbstractTableModel {
public:
    enum Column { Mark, Date, Code, Payment, Receipt, Balance, BankBalance, Description, Verdict, ColumnCount };

    explicit StatementPreview(Dialogs& dialogs, QObject* parent);

    // The plan shown; none empties the grid.
    void show(std::unique_ptr<ImportPlan> plan);
    ImportPlan* plan() const { return plan_.get(); }
    // The plan shown taken away, the grid left empty.
    std::unique_ptr<ImportPlan> take();
    // Marks or unmarks a line: every balance after it may change.
    void toggle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QString text(const PlannedLine& line, int column) const;

    Dialogs& dialogs_;
    std::unique_ptr<ImportPlan> plan_;
};

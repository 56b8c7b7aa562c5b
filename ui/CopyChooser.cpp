#include "CopyChooser.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "Style.h"

namespace {

const QStringList titles{QStringLiteral("日時"), QStringLiteral("操作"), QStringLiteral("現金出納の行"),
                         QStringLiteral("口座明細の行"), QStringLiteral("大きさ")};
// The date and the operation read from the left; counts and sizes line up
// on their right.
constexpr int firstNumberColumn = 2;
constexpr int rowsInSight = 12;

}

CopyChooser::CopyChooser(const QList<QStringList>& rows, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(this))
{
    setWindowTitle(programTitle());
    setFont(windowFont());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("戻すバックアップを ↑↓ で選んで Enter を押してください"), this));
    layout->addWidget(table_);
    fill(rows);
    // The view passes Enter on once it has told which row it was on.
    connect(table_, &QTableWidget::activated, this, &QDialog::accept);
}

void CopyChooser::fill(const QList<QStringList>& rows)
{
    table_->setColumnCount(int(titles.size()));
    table_->setHorizontalHeaderLabels(titles);
    table_->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size() && column < titles.size(); ++column) {
            auto* item = new QTableWidgetItem(rows[row][column]);
            if (column >= firstNumberColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(row, column, item);
        }
    }
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->resizeColumnsToContents();
    table_->setCurrentCell(0, 0);
    fitToRows();
}

// Wide enough for every column and tall enough for a dozen rows, so the
// list needs no scrolling sideways.
void CopyChooser::fitToRows()
{
    const int frame = 2 * table_->frameWidth();
    const int rows = std::min(table_->rowCount(), rowsInSight);
    table_->setMinimumWidth(table_->horizontalHeader()->length() + table_->verticalScrollBar()->sizeHint().width()
                            + frame);
    table_->setMinimumHeight(table_->horizontalHeader()->height() + rows * table_->verticalHeader()->defaultSectionSize()
                             + frame);
}

std::optional<int> CopyChooser::choose()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return table_->currentRow();
}

#include "DataGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "Cursor.h"
#include "Fields.h"

namespace {

// Draws the current row on blue; the text keeps the colour the view chose,
// the selection's text colour for the focused cell.
class CurrentRowDelegate : public QStyledItemDelegate {
public:
    CurrentRowDelegate(const Cursor& cursor, QObject* parent) : QStyledItemDelegate(parent), cursor_(cursor) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if (index.row() == cursor_.recNo()) {
            if (opt.state & QStyle::State_Selected) {
                opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
                opt.state &= ~QStyle::State_Selected;
            }
            opt.backgroundBrush = Colors::currentRow;
        }
        const QWidget* widget = opt.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    const Cursor& cursor_;
};

}

DataGrid::DataGrid(const QString& name, Cursor& cursor, QList<GridColumn> columns, QWidget* parent)
    : QTableView(parent), model_(new CursorModel(cursor, std::move(columns), this))
{
    setObjectName(name);
    setModel(model_);
    setItemDelegate(new CurrentRowDelegate(cursor, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    horizontalHeader()->setFont(font());
    verticalHeader()->setFont(font());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(false);

    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followCursor();
    });
    connect(&cursor, &Cursor::widthsChanged, this, &DataGrid::applyWidths);
    connect(&cursor, &Cursor::currentChanged, this, &DataGrid::followCursor);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != this->cursor().recNo())
                    this->cursor().moveTo(current.row());
            });
}

// The titles and the row height follow the grid's own font.
void DataGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    horizontalHeader()->setFont(font());
    verticalHeader()->setFont(font());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    applyWidths();
}

void DataGrid::selectField(const QString& field)
{
    const int column = model_->columnOf(field);
    if (column >= 0 && cursor().recNo() >= 0)
        setCurrentIndex(model_->index(cursor().recNo(), column));
}

void DataGrid::applyWidths()
{
    const int digit = fontMetrics().horizontalAdvance(u'0');
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int field = model_->fieldIndex(c);
        const int chars = field >= 0 ? cursor().displayWidth(field) : 10;
        setColumnWidth(c, chars * digit + 8);
    }
}

void DataGrid::followCursor()
{
    const int row = cursor().recNo();
    if (row < 0 || row == currentIndex().row())
        return;
    const int column = qMax(0, currentIndex().column());
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::ClearAndSelect);
    scrollTo(model_->index(row, column));
}

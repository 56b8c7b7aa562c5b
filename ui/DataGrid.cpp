#include "DataGrid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>

#include "CellEditing.h"
#include "Cursor.h"
#include "Errors.h"
#include "GridHeader.h"
#include "WindowChange.h"

DataGrid::DataGrid(const QString& name, Dialogs& dialogs, Cursor& cursor, QList<GridColumn> columns,
                   QWidget* parent)
    : QTableView(parent),
      dialogs_(dialogs),
      model_(new CursorModel(cursor, std::move(columns), this)),
      widths_(*this, *model_),
      keys_(*this, *model_, dialogs),
      scrolling_(*this, *model_, dialogs, [this] { updateGeometries(); })
{
    setObjectName(name);
    setUpGrid(*this);
    setModel(model_);
    // The view submits its model whenever its current row changes. Here the
    // cursor posts before it moves and the view follows it, so that submit
    // would post the row just reached: a new row would be dropped at once.
    disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)), model_, SLOT(submit()));
    editing_ = new CellEditing(*this, *model_, dialogs, keys_, [this] { leaveGrid(); });
    setItemDelegate(editing_);
    setTabKeyNavigation(true);

    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        widths_.rowsReplaced();
        followCursor();
    });
    connect(&cursor, &Cursor::widthsChanged, this, [this] { widths_.apply(); });
    connect(&cursor, &Cursor::currentChanged, this, &DataGrid::followCursor);
}

QWidget* DataGrid::cellEditor() const
{
    return editing_->editor();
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
    widths_.fontChanged();
}

QVariant DataGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled && !keys_.composesInCurrentCell())
        return false;
    return QTableView::inputMethodQuery(query);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    keys_.currentCellMoved(current, previous);
}

void DataGrid::selectField(const QString& field)
{
    const int column = model_->columnOf(field);
    if (column >= 0 && cursor().recNo() >= 0)
        setCurrentIndex(model_->index(cursor().recNo(), column));
}

bool DataGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        widths_.gridResized();
    return QTableView::viewportEvent(event);
}

void DataGrid::followCursor()
{
    // A text typed for the row the cursor has left belongs to no row now.
    if (editing_->editor() && currentIndex().row() != cursor().recNo())
        editing_->discard();
    scrolling_.followCursor();
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // A page's key handler that took the focus elsewhere has used the key.
    if (!hasFocus())
        return;
    if (!keys_.owns(event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    // A grid key with other modifiers than its own is used up: left to the
    // view, it would move the current cell without asking the cursor.
    if (GridKeys::isGridKey(event))
        guarded(dialogs_, [&] { keys_.actOn(event); });
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    // A refused text keeps its cell until it is corrected or undone.
    if (editing_->editor())
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() == cursor().recNo()) {
        QTableView::mousePressEvent(event);
        return;
    }
    guarded(dialogs_, [&] {
        cursor().moveTo(index.row());
        if (cursor().recNo() == index.row())
            QTableView::mousePressEvent(event);
        else  // a dropped new row above it has moved the row clicked up by one
            setCurrentIndex(model_->index(cursor().recNo(), index.column()));
    });
}

// Dragging would move the current row without asking the cursor.
void DataGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(event);
}

void DataGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    if (!isWindowChange(event) && !isAncestorOf(QApplication::focusWidget()))
        guarded(dialogs_, [this] { leaveGrid(); });
}

void DataGrid::leaveGrid()
{
    Cursor& c = cursor();
    if (c.isOpen() && c.state() == Cursor::State::Insert && !c.isModified())
        c.cancel();
}

#include "DataGrid.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QInputMethod>
#include <QScrollBar>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "CurrentRowDelegate.h"
#include "Cursor.h"
#include "Dialogs.h"
#include "Error.h"
#include "Errors.h"
#include "Fields.h"
#include "GridHeader.h"
#include "InputModes.h"
#include "Keys.h"
#include "Style.h"

namespace {

// Room beside a cell's text.
constexpr int cellPadding = 8;

// The cell editor keeps every key it is given: a key it has no use for must
// not reach the grid, where a page would act on it in the middle of an edit.
class CellEditor : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        event->accept();
    }
};

// The keys that move to another row or cell.
bool isMove(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
        return event->modifiers() & Qt::ControlModifier;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// The grid's keys, each with the modifiers it is designed with; the same key
// with others does nothing.
bool isGridKey(const QKeyEvent* event)
{
    static constexpr QKeyCombination keys[] = {
        Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab,
        Qt::ShiftModifier | Qt::Key_Backtab, Qt::ControlModifier | Qt::Key_Home, Qt::ControlModifier | Qt::Key_End,
        Qt::Key_Insert, Qt::ControlModifier | Qt::Key_Delete, Qt::Key_Escape, Qt::Key_Return};
    return std::ranges::find(keys, Keys::of(*event)) != std::end(keys);
}

bool isWindowChange(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}

// Draws the current row on blue with a frame round the current cell, makes
// the cell editors and hands their keys and their loss of focus to the grid.
class DataGrid::Delegate : public CurrentRowDelegate {
public:
    explicit Delegate(DataGrid& grid) : CurrentRowDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new CellEditor(parent);
        editor->setFrame(false);
        Controls::setInputMethod(editor, grid_.model_->column(index.column()).inputMethod);
        // The cell holds no more than its column stores, which would cut the
        // rest unseen.
        if (const int length = grid_.cursor().fieldLength(grid_.model_->fieldIndex(index.column())); length > 0)
            editor->setMaxLength(length);
        grid_.editor_ = editor;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (grid_.editor_ == editor)
            grid_.editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    int currentRow() const override { return grid_.cursor().recNo(); }
    int currentColumn() const override { return grid_.currentIndex().column(); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (!editor || editor != grid_.editor_)
            return false;
        if (event->type() == QEvent::KeyPress)
            return grid_.editorKey(static_cast<QKeyEvent*>(event));
        // A message box taking the focus is no leaving of the cell.
        if (event->type() == QEvent::FocusOut && !isWindowChange(static_cast<QFocusEvent*>(event))
            && QApplication::focusWidget() != editor)
            grid_.editorLostFocus();
        return false;
    }

private:
    DataGrid& grid_;
};

DataGrid::DataGrid(const QString& name, Dialogs& dialogs, Cursor& cursor, QList<GridColumn> columns,
                   QWidget* parent)
    : QTableView(parent), dialogs_(dialogs), model_(new CursorModel(cursor, std::move(columns), this))
{
    setObjectName(name);
    setUpGrid(*this);
    setModel(model_);
    // The view submits its model whenever its current row changes. Here the
    // cursor posts before it moves and the view follows it, so that submit
    // would post the row just reached: a new row would be dropped at once.
    disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)), model_, SLOT(submit()));
    setItemDelegate(new Delegate(*this));
    setTabKeyNavigation(true);

    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        measured_.clear();
        applyWidths();
        followCursor();
    });
    connect(&cursor, &Cursor::widthsChanged, this, &DataGrid::applyWidths);
    connect(&cursor, &Cursor::currentChanged, this, &DataGrid::followCursor);
    connect(&cursor, &Cursor::rowsFetched, this, &DataGrid::keepRowsInSight);
    // Looked at once the user's action has moved the bar.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &DataGrid::readRowsAbove,
            Qt::QueuedConnection);
    connect(&cursor, &Cursor::windowAboutToMove, this, [this] { movingColumn_ = currentIndex().column(); });
    connect(&cursor, &Cursor::windowMoved, this, [this] {
        const int row = this->cursor().recNo();
        if (row >= 0 && movingColumn_ >= 0)
            selectionModel()->setCurrentIndex(model_->index(row, movingColumn_), QItemSelectionModel::ClearAndSelect);
        movingColumn_ = -1;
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
    measured_.clear();
    textWidths_.clear();
    applyWidths();
}

QVariant DataGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QModelIndex current = currentIndex();
    if (query == Qt::ImEnabled && current.isValid()
        && !InputModes::composes(model_->column(current.column()).inputMethod))
        return false;
    return QTableView::inputMethodQuery(query);
}

// The input method asks whether it may compose as the focus arrives; a move
// to a cell of another column must ask it again.
void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (hasFocus() && current.column() != previous.column())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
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
    widths_.clear();
    byFields_ = false;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const int field = model_->fieldIndex(c);
        const int chars = field >= 0 ? cursor().displayWidth(field) : 0;
        if (chars > 0) {
            widths_.push_back({chars * digit + cellPadding, chars * digit + cellPadding});
            continue;
        }
        byFields_ = true;
        const int title = horizontalHeader()->sectionSizeHint(c);
        widths_.push_back({std::max(title, fieldWidth(c, field)), title});
    }
    fitColumns();
}

// A field by its widest value; a text field never wider than the characters
// its column holds. As in Qt's own sizing to contents, only the first rows
// are measured: a long ledger would cost a moment at every reload. The model
// shows a long text only as far as a cell could, so no text costs more.
int DataGrid::fieldWidth(int column, int field)
{
    measured_.resize(size_t(model_->columnCount()), -1);
    int& widest = measured_[size_t(column)];
    if (widest >= 0)
        return widest;
    widest = 0;
    const int rows = std::min(model_->rowCount(), horizontalHeader()->resizeContentsPrecision());
    for (int row = 0; row < rows; ++row)
        widest = std::max(widest, textWidth(model_->data(model_->index(row, column), Qt::DisplayRole).toString()));
    const int length = field >= 0 ? cursor().fieldLength(field) : 0;
    if (length > 0)
        widest = std::min(widest, length * fontMetrics().horizontalAdvance(u'0'));
    widest += cellPadding;
    return widest;
}

int DataGrid::textWidth(const QString& text)
{
    constexpr qsizetype kept = 20'000;
    const auto found = textWidths_.constFind(text);
    if (found != textWidths_.cend())
        return found.value();
    if (textWidths_.size() >= kept)
        textWidths_.clear();
    const int width = fontMetrics().horizontalAdvance(text);
    textWidths_.insert(text, width);
    return width;
}

// Columns sized by their fields give way, the widest first, until every
// column fits the grid; none becomes narrower than its title.
void DataGrid::fitColumns()
{
    const int room = viewport()->width();
    const auto total = [this](int cap) {
        int sum = 0;
        for (const ColumnWidth& w : widths_)
            sum += std::max(w.least, std::min(w.natural, cap));
        return sum;
    };
    int cap = 0;
    for (const ColumnWidth& w : widths_)
        cap = std::max(cap, w.natural);
    if (total(cap) > room) {
        int low = 0;
        while (low < cap) {
            const int middle = (low + cap + 1) / 2;
            if (total(middle) <= room)
                low = middle;
            else
                cap = middle - 1;
        }
    }
    for (int c = 0; c < int(widths_.size()); ++c)
        setColumnWidth(c, std::max(widths_[c].least, std::min(widths_[c].natural, cap)));
}

bool DataGrid::viewportEvent(QEvent* event)
{
    // Widths a page set stay as the user may have dragged them.
    if (event->type() == QEvent::Resize && byFields_)
        fitColumns();
    return QTableView::viewportEvent(event);
}

void DataGrid::followCursor()
{
    const int row = cursor().recNo();
    // A text typed for the row the cursor has left belongs to no row now.
    if (editor_ && currentIndex().row() != row)
        discardEditor();
    if (row < 0 || row == currentIndex().row())
        return;
    const int column = qMax(0, currentIndex().column());
    selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::ClearAndSelect);
    scrollTo(model_->index(row, column));
}

void DataGrid::keepRowsInSight(int first, int last)
{
    if (first > verticalScrollBar()->value())
        return;
    updateGeometries();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + last - first + 1);
}

// Only the user's own scrolling reads rows: the view scrolls by itself to
// the first row while a reload passes over it, which must read nothing.
void DataGrid::readRowsAbove()
{
    const QScrollBar* bar = verticalScrollBar();
    if (bar->value() == bar->minimum() && cursor().canFetchBefore())
        guarded(dialogs_, [this] { cursor().fetchBefore(); });
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // A page's key handler that took the focus elsewhere has used the key.
    if (!hasFocus())
        return;
    if (!ownsKey(event)) {
        QTableView::keyPressEvent(event);
        return;
    }
    // A grid key with other modifiers than its own is used up: left to the
    // view, it would move the current cell without asking the cursor.
    if (isGridKey(event))
        guarded(dialogs_, [&] { actOnKey(event); });
}

bool DataGrid::ownsKey(const QKeyEvent* event) const
{
    if (!cursor().isOpen())
        return false;
    switch (event->key()) {
    case Qt::Key_Delete:
        return event->modifiers() & Qt::ControlModifier;
    case Qt::Key_Insert:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return isMove(event);
    }
}

void DataGrid::actOnKey(const QKeyEvent* event)
{
    Cursor& c = cursor();
    switch (event->key()) {
    case Qt::Key_Up: c.prior(); break;
    case Qt::Key_Down: down(); break;
    case Qt::Key_PageUp: c.moveBy(-pageRows()); break;
    case Qt::Key_PageDown: c.moveBy(pageRows()); break;
    case Qt::Key_Home: c.first(); break;
    case Qt::Key_End: c.last(); break;
    case Qt::Key_Tab: stepCell(1); break;
    case Qt::Key_Backtab: stepCell(-1); break;
    case Qt::Key_Insert:
        if (c.canModify())
            c.insert();
        break;
    case Qt::Key_Delete: deleteRow(); break;
    case Qt::Key_Escape: model_->revert(); break;
    default: edit(currentIndex()); break;
    }
}

bool DataGrid::editorKey(const QKeyEvent* event)
{
    if (!isGridKey(event))
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        discardEditor();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded(dialogs_, [this] { commitEditor(); });
        return true;
    default:
        if (!isMove(event))
            return false;
        guarded(dialogs_, [&] {
            if (commitEditor())
                actOnKey(event);
        });
        return true;
    }
}

// The focus went to another control, or to the grid by a click on it.
void DataGrid::editorLostFocus()
{
    const bool toGrid = QApplication::focusWidget() == this;
    guarded(dialogs_, [&] {
        if (!commitEditor()) {
            if (toGrid) {
                editor_->setFocus();
                return;
            }
            discardEditor();
        }
        if (!toGrid)
            leaveGrid();
    });
}

bool DataGrid::commitEditor()
{
    QWidget* editor = editor_;
    if (!editor)
        return true;
    commitData(editor);
    const QString refusal = model_->takeRefusal();
    if (!refusal.isEmpty()) {
        dialogs_.error(errorText(MavoError(refusal)));
        return false;
    }
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::discardEditor()
{
    if (editor_)
        closeEditor(editor_, QAbstractItemDelegate::NoHint);
}

// Down on the last row appends a row, unless that row is a new one nobody
// has touched yet.
void DataGrid::down()
{
    Cursor& c = cursor();
    if (c.recNo() < c.recordCount() - 1 || c.canFetchMore() || !c.canModify())
        c.next();
    else if (c.state() != Cursor::State::Insert || c.isModified())
        c.append();
}

void DataGrid::stepCell(int step)
{
    const int last = model_->columnCount() - 1;
    const int column = currentIndex().column() + step;
    if (column >= 0 && column <= last) {
        setCurrentIndex(model_->index(cursor().recNo(), column));
        return;
    }
    if (step > 0)
        down();
    else if (cursor().recNo() > 0)
        cursor().prior();
    else
        return;
    setCurrentIndex(model_->index(cursor().recNo(), step > 0 ? 0 : last));
}

void DataGrid::deleteRow()
{
    Cursor& c = cursor();
    if (!c.canModify() || c.recNo() < 0)
        return;
    if (dialogs_.confirm(QStringLiteral("レコードを削除しますか？")))
        c.remove();
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    // A refused text keeps its cell until it is corrected or undone.
    if (editor_)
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

int DataGrid::pageRows() const
{
    return qMax(1, viewport()->height() / verticalHeader()->defaultSectionSize() - 1);
}

/*
 * A table view that shares its keys with the page around it and paints through a delegate that
 * asks it for the current cell. Plain Space, and Enter on a cell that cannot be edited, become
 * signals with the row; Enter on an editable cell opens its editor, Esc is left to the parent, and
 * the rest goes to QTableView.
 */
#include "PlainGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "CurrentRowDelegate.h"
#include "GridHeader.h"

class PlainGrid::Delegate : public CurrentRowDelegate {
public:
    explicit Delegate(PlainGrid& grid) : CurrentRowDelegate(&grid), grid_(grid) {}

protected:
    int currentRow() const override { return grid_.currentIndex().row(); }
    int currentColumn() const override { return grid_.currentIndex().column(); }

private:
    PlainGrid& grid_;
};

PlainGrid::PlainGrid(const QString& name, QWidget* parent) : QTableView(parent)
{
    setObjectName(name);
    setUpGrid(*this);
    setItemDelegate(new Delegate(*this));
    setTabKeyNavigation(false);
}

// The blue follows the current row wherever it moves.
void PlainGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    // Setting a model brings a new selection model, so this is connected after it and again each
    // time. The whole viewport is repainted, as the row left and the row entered both change along
    // their full width.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, viewport(), [this] { viewport()->update(); });
}

bool PlainGrid::editable(const QModelIndex& index) const
{
    return index.isValid() && (model()->flags(index) & Qt::ItemIsEditable);
}

void PlainGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // The number pad's Enter carries the keypad modifier and still counts as plain.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (state() != EditingState && plain && current.isValid()) {
        if (event->key() == Qt::Key_Space) {
            emit spacePressed(current.row());
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (editable(current))
                edit(current);
            else
                emit enterPressed(current.row());
            return;
        }
    }
    // Esc belongs to the page, which leaves the grid with it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

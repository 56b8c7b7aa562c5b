/*
 * Shows a list of suggestions beside a line edit while the user types, with the keyboard focus
 * staying in the field. Each edit asks offer_ for texts and shows, refills or hides the list. An
 * event filter on the field lends the list its arrow, Enter and Esc keys while it is visible.
 * Taking a row writes its text into the field, closes the list and reports the row's index through
 * taken_.
 */
#include "CompletionList.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace {

constexpr int leastWidth = 320;

}

CompletionList::CompletionList(QLineEdit* field, Offer offer, Taken taken, KeepClear keepClear)
    : QObject(field), field_(field), list_(new QListWidget(field)), offer_(std::move(offer)), taken_(std::move(taken)),
      keepClear_(std::move(keepClear))
{
    // A tool tip window is never activated, so the field keeps the focus and
    // the input method stays with it.
    list_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    list_->setAttribute(Qt::WA_ShowWithoutActivating);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setObjectName(field->objectName() + QStringLiteral("List"));
    list_->setFont(field->font());
    field->installEventFilter(this);
    // textEdited reports the user's edits but not setText, so taking a row does not open the list
    // again.
    connect(field, &QLineEdit::textEdited, this, &CompletionList::follow);
}

bool CompletionList::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
        // The filter sees the event before the field does, so composing_ is already false when the
        // committed text reaches follow.
        composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        if (composing_)
            close();
        return false;
    case QEvent::KeyPress:
        return list_->isVisible() && !composing_ && listKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusOut:
    case QEvent::Hide:
        close();
        return false;
    default: return false;
    }
}

void CompletionList::follow()
{
    const QString typed = field_->text();
    const QStringList offered = composing_ || typed.isEmpty() ? QStringList() : offer_(typed);
    if (offered.isEmpty()) {
        close();
        return;
    }
    list_->clear();
    list_->addItems(offered);
    // Nothing is chosen at first, so Enter still belongs to the field until an arrow key picks a
    // row.
    list_->setCurrentRow(-1);
    place();
    list_->show();
}

bool CompletionList::listKey(const QKeyEvent* key)
{
    // Keypad keys carry their own modifier and still count as plain; with Shift, Ctrl or Alt the
    // key goes to the field.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    // With three rows, Down goes from -1 to 0, 1, 2 and stays there; Up goes back as far as -1, no
    // choice.
    case Qt::Key_Down: list_->setCurrentRow(std::min(list_->currentRow() + 1, list_->count() - 1)); return true;
    case Qt::Key_Up: list_->setCurrentRow(std::max(list_->currentRow() - 1, -1)); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (list_->currentRow() < 0) {
            close();
            // False lets the field act on this Enter as if no list had been open.
            return false;
        }
        take();
        return true;
    default: return false;
    }
}

void CompletionList::take()
{
    // listKey calls this only with a row chosen, so the item exists. The index follows the order
    // in which offer_ gave the texts.
    const int row = list_->currentRow();
    field_->setText(list_->item(row)->text());
    close();
    taken_(row);
}

void CompletionList::close()
{
    list_->hide();
}

// Under the field where it fits on the screen without covering keepClear;
// otherwise above it, as far up as the screen lets it reach.
void CompletionList::place()
{
    // Row 0 stands for every row's height, so the list must not be empty; follow fills it first.
    const int height = list_->sizeHintForRow(0) * list_->count() + 2 * list_->frameWidth();
    const int width = std::max(field_->width(), leastWidth);
    const QPoint top = field_->mapToGlobal(QPoint(0, 0));
    QRect at(field_->mapToGlobal(QPoint(0, field_->height())), QSize(width, height));
    const QRect screen = field_->screen()->availableGeometry();
    const QWidget* keep = keepClear_();
    // A hidden widget gives an empty rectangle, which intersects nothing.
    const QRect clear = keep->isVisible() ? QRect(keep->mapToGlobal(QPoint(0, 0)), keep->size()) : QRect();
    // With the field's top at 150, the screen's at 0 and a list 200 high, the top is held at 0 and
    // the list shrinks to 150. QRect's corners are inclusive, hence the -1.
    if (at.bottom() > screen.bottom() || at.intersects(clear))
        at = QRect(QPoint(top.x(), std::max(screen.top(), top.y() - height)), QPoint(top.x() + width - 1, top.y() - 1));
    list_->setGeometry(at);
}

#include "Keys.h"

#include <QKeyEvent>
#include <QWidget>

QKeyCombination Keys::of(const QKeyEvent& event)
{
    const auto key = Qt::Key(event.key());
    return QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, key == Qt::Key_Enter ? Qt::Key_Return : key);
}

ButtonKeys::ButtonKeys(QWidget* button) : QObject(button)
{
    button->installEventFilter(this);
}

// Only the press is held back: a button is clicked as its key is released
// only when the press pushed it down.
bool ButtonKeys::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QKeyCombination key = Keys::of(*static_cast<const QKeyEvent*>(event));
    const bool pressing = key.key() == Qt::Key_Return || key.key() == Qt::Key_Space;
    return pressing && key.keyboardModifiers() != Qt::NoModifier;
}

#include "Keys.h"

#include <QKeyEvent>

QKeyCombination Keys::of(const QKeyEvent& event)
{
    const auto key = Qt::Key(event.key());
    return QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, key == Qt::Key_Enter ? Qt::Key_Return : key);
}

#include "InputModes.h"

#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QWidget>

#include "HalfWidthKana.h"

InputModeFilter::InputModeFilter(QWidget* control, Controls::InputMethod mode) : QObject(control), mode_(mode)
{
    control->installEventFilter(this);
}

bool InputModeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (mode_ == Controls::InputMethod::Off && event->type() == QEvent::InputMethodQuery) {
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (!(query->queries() & Qt::ImEnabled))
            return false;
        // The control answers the other questions; only its answer to this
        // one is turned round.
        watched->event(query);
        query->setValue(Qt::ImEnabled, false);
        return true;
    }
    if (mode_ == Controls::InputMethod::Katakana && event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        if (!input->commitString().isEmpty())
            input->setCommitString(HalfWidthKana::from(input->commitString()), input->replacementStart(),
                                   input->replacementLength());
    }
    return false;
}

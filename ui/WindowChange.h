#pragma once

#include <QFocusEvent>

// The focus went to a message box, a popup or another window, and comes back
// to where it was: the control it went from was not left.
inline bool isWindowChange(const QFocusEvent* event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

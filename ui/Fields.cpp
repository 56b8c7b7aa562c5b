/*
 * Colours input controls, steps dates, checks digits and turns Qt's focus and key events into
 * per-control handlers. watch stores a control's handlers and installs the event filter, which
 * sorts each event into focusIn, focusBack, focusOut or the key handler. entered_ names the
 * control whose leave step is still owed, so a leave postponed by another window runs later from
 * focusIn. inner_ and returning_ keep moves between a control and its inner widgets from counting
 * as enter or leave.
 */
#include "Fields.h"

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "Dialogs.h"
#include "Errors.h"
#include "Keys.h"
#include "Style.h"

void setControlColor(QWidget* control, const QColor& color)
{
    // Stored even when the style draws its own background, because controlColor reads this
    // property and not the palette.
    control->setProperty("Color", color);
    if (styleInForce())
        return;
    QPalette palette = control->palette();
    palette.setColor(control->backgroundRole(), color);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

QColor controlColor(const QWidget* control)
{
    return control->property("Color").value<QColor>();
}

void setFocusedColor(QWidget* field, bool focused)
{
    setControlColor(field, focused ? Colors::focused : QPalette().color(QPalette::Base));
}

namespace {

const QString dateFormat = QStringLiteral("yyyy/MM/dd");

QDate parseDate(const QString& text)
{
    QDate date = QDate::fromString(text, dateFormat);
    // "2024/3/5" fails the two-digit format and is read here; ucDt then writes it back with two
    // digits.
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("yyyy/M/d"));
    return date;
}

}

void ucDt(QString& sdt, QKeyCombination key, Dialogs& dialogs)
{
    if (sdt.isEmpty())
        sdt = QDate::currentDate().toString(dateFormat);
    const QDate date = parseDate(sdt);
    const Qt::KeyboardModifiers held = key.keyboardModifiers();
    // Only Shift, Ctrl and Alt are compared, so the keypad flag does not matter and Shift+Ctrl
    // steps by a day. A month step keeps to the month's end: 2024/01/31 with Shift+Down gives
    // 2024/02/29.
    const bool byMonth = (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
    const int step = key.key() == Qt::Key_Up ? -1 : 1;
    const QDate stepped = byMonth ? date.addMonths(step) : date.addDays(step);
    // The year limits keep the text within the four digits of yyyy: Down on 9999/12/31 shows the
    // message and leaves sdt alone.
    if (!date.isValid() || !stepped.isValid() || stepped.year() < 1 || stepped.year() > 9999) {
        dialogs.information(QStringLiteral("日付を確認してください"));
        return;
    }
    sdt = stepped.toString(dateFormat);
}

bool IsNum(const QString& st)
{
    for (const QChar c : st) {
        if ((c < u'0' || c > u'9') && c != u'-')
            return false;
    }
    return true;
}

FieldEvents::FieldEvents(Dialogs& dialogs, QObject* parent) : QObject(parent), dialogs_(dialogs) {}

void FieldEvents::watch(QWidget* control, Handler enter, Handler exit, KeyHandler keyDown)
{
    handlers_[control] = {std::move(enter), std::move(exit), std::move(keyDown)};
    control->installEventFilter(this);
}

bool FieldEvents::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusEvent = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    if (focusEvent) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            // The matching FocusOut was ignored too, so entered_ still names the control that had
            // the focus before.
            if (event->type() == QEvent::FocusIn && handlers_.contains(watched))
                focusBack(watched);
            return false;
        }
    }
    // An inner widget has no handlers of its own; its loss of focus is judged on behalf of the
    // control around it.
    if (const auto inner = inner_.find(watched); inner != inner_.end()) {
        if (event->type() == QEvent::FocusOut)
            focusOut(inner->second);
        return false;
    }
    const auto found = handlers_.find(watched);
    if (found == handlers_.end())
        return false;
    if (event->type() == QEvent::FocusIn) {
        focusIn(watched);
    } else if (event->type() == QEvent::FocusOut) {
        focusOut(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress && found->second.keyDown) {
        const auto* key = static_cast<QKeyEvent*>(event);
        guarded(dialogs_, [&] { found->second.keyDown(Keys::of(*key)); });
    }
    return false;
}

void FieldEvents::focusIn(QObject* control)
{
    // The mark set by focusOut is used up here: the focus came back from an inner widget, so enter
    // does not run again.
    if (returning_.erase(control))
        return;
    // A control the program left while another window was active has not
    // been left yet.
    if (entered_ && entered_ != control)
        leave(entered_);
    // Set before the handler runs: if enter moves the focus on, leave must already find this
    // control here.
    entered_ = control;
    if (const Handler& enter = handlers_.at(control).enter)
        guarded(dialogs_, enter);
}

void FieldEvents::focusBack(QObject* control)
{
    if (control != entered_)
        focusIn(control);
}

void FieldEvents::focusOut(QWidget* control)
{
    // Qt has already named the new focus widget when FocusOut arrives, so it tells where the focus
    // went.
    QWidget* now = QApplication::focusWidget();
    if (now == control) {
        returning_.insert(control);
        return;
    }
    if (now && control->isAncestorOf(now)) {
        if (!inner_.contains(now)) {
            inner_[now] = control;
            now->installEventFilter(this);
            // Without this a later widget created at the same address would be taken for the
            // destroyed one.
            connect(now, &QObject::destroyed, this, [this, now] { inner_.erase(now); });
        }
        return;
    }
    leave(control);
}

void FieldEvents::leave(QObject* control)
{
    // Cleared before exit runs, so that a focus change made by the handler does not leave the same
    // control twice.
    if (entered_ == control)
        entered_ = nullptr;
    if (const Handler& exit = handlers_.at(control).exit)
        leaveFailed_ = !guarded(dialogs_, exit);
}

bool FieldEvents::moveFocus(QWidget* to)
{
    // Reset first, since an earlier leave may have set it. setFocus delivers the focus events
    // before it returns, so the flag is then up to date.
    leaveFailed_ = false;
    to->setFocus(Qt::ShortcutFocusReason);
    return !leaveFailed_;
}

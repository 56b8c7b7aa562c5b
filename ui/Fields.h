#pragma once

#include <functional>
#include <map>
#include <set>

#include <QColor>
#include <QKeyCombination>
#include <QObject>
#include <QString>

class Dialogs;
class QWidget;

namespace Colors {
const QColor focused(255, 255, 0);
const QColor currentRow(0, 0, 255);
}

// A control's own background colour. While the dark style is in force it is
// kept on the control but the style's background is drawn.
void setControlColor(QWidget* control, const QColor& color);
QColor controlColor(const QWidget* control);
void setFocusedColor(QWidget* field, bool focused);

// Steps a date in the short date format yyyy/MM/dd by a day, back with Up and
// forward with Down, or by a month with Shift alone; an empty text starts from
// today. A text that is no date shows "日付を確認してください" and stays as it
// was.
void ucDt(QString& sdt, QKeyCombination key, Dialogs& dialogs);

// True when every character is an ASCII digit or "-" (also for the empty text).
bool IsNum(const QString& st);

// Calls a control's enter, leave and key handlers, each guarded, and never
// consumes the event. A key handler is given the key with its modifiers, as
// Keys::of reads it. A focus change caused by another window (a message box)
// is neither an enter nor a leave when the focus comes back to the control it
// left; when the program moved it to another control meanwhile, the one left
// has its leave and the new one its enter as the window becomes active again.
// A move of the focus between a control and a widget inside it (a grid and its
// cell editor) is neither: the control is left when the focus goes anywhere
// outside it.
class FieldEvents : public QObject {
public:
    using Handler = std::function<void()>;
    using KeyHandler = std::function<void(QKeyCombination key)>;

    FieldEvents(Dialogs& dialogs, QObject* parent);
    void watch(QWidget* control, Handler enter, Handler exit, KeyHandler keyDown = {});
    // Moves the focus as the user would, the control left running its leave
    // step; false when that step was stopped by an error, already shown.
    bool moveFocus(QWidget* to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Handlers {
        Handler enter;
        Handler exit;
        KeyHandler keyDown;
    };
    void focusIn(QObject* control);
    // The focus arrived with the window's activation.
    void focusBack(QObject* control);
    // The focus left a control or a widget inside it.
    void focusOut(QWidget* control);
    void leave(QObject* control);

    Dialogs& dialogs_;
    std::map<QObject*, Handlers> handlers_;
    // Widgets inside a control that have had the focus, with their control.
    std::map<QObject*, QWidget*> inner_;
    // Controls taking the focus back from a widget inside them.
    std::set<QObject*> returning_;
    // The control whose enter ran last and whose leave has not run yet.
    QObject* entered_ = nullptr;
    bool leaveFailed_ = false;
};

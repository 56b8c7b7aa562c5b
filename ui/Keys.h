#pragma once

#include <QKeyCombination>
#include <QObject>

class QKeyEvent;

// The keys the handlers match, each with exactly the modifiers it is
// designed with: a handler for F1 never runs on Ctrl+F1 or Alt+F1.
namespace Keys {

constexpr QKeyCombination Enter(Qt::Key_Return);
constexpr QKeyCombination Esc(Qt::Key_Escape);
constexpr QKeyCombination Up(Qt::Key_Up);
constexpr QKeyCombination Down(Qt::Key_Down);
constexpr QKeyCombination F1(Qt::Key_F1);
constexpr QKeyCombination F3(Qt::Key_F3);
constexpr QKeyCombination F4(Qt::Key_F4);
constexpr QKeyCombination F5(Qt::Key_F5);

// The key pressed with its modifiers, as the handlers match it. The number
// pad's keys are the main keyboard's: its Enter is Return, its arrows come
// without the keypad modifier.
QKeyCombination of(const QKeyEvent& event);

}

// A focused button is pressed by Enter or Space alone: Qt's own button takes
// them with Ctrl or Alt held too.
class ButtonKeys : public QObject {
public:
    explicit ButtonKeys(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

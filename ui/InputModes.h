#pragma once

#include <QObject>

#include "Controls.h"

// How a designed input-method mode is kept on Linux, where the program
// cannot switch the user's input method itself:
// - Off: the control answers that it takes no input method, so the input
//   method leaves its keys alone whatever its own state. The widget
//   attribute is not enough: a line edit answers the question itself.
// - Katakana: the input method stays on, and kana committed into the control
//   arrive as half-width katakana, unless the commit holds a kanji: kana
//   converted along with kanji are part of the word (引き出し, never 引ｷ出ｼ).
// - Unchanged: nothing is done.
// Lives as long as the control it is installed on.
class InputModeFilter : public QObject {
public:
    InputModeFilter(QWidget* control, Controls::InputMethod mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Controls::InputMethod mode_;
};

namespace InputModes {

// Whether the input method may compose in a control of the mode.
bool composes(Controls::InputMethod mode);

// What a text typed into a cell of the mode stores. With the input method
// off, full-width letters, digits and signs are stored as the half-width
// keyboard types them ('１３５' as '135').
QString stored(Controls::InputMethod mode, const QString& text);

}

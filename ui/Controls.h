#pragma once

#include <QString>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Builders for the designed controls: each gets its designed name as its
// objectName and its place in pixels within its panel.
namespace Controls {

enum class Align { Left, Right };
// Off: direct half-width input. Katakana: the input method stays on.
// Unchanged: the program leaves the input method alone.
enum class InputMethod { Unchanged, Off, Katakana };

// Applies the mode to a control that takes text: a field, a grid's cell editor.
void setInputMethod(QWidget* control, InputMethod inputMethod);

QFrame* panel(QWidget* page, const QString& name, int height);
QLabel* label(QWidget* panel, const QString& name, const QString& caption, int left, int top,
              int pixelSize = 0);
// A page's mode label: "新規" in red.
QLabel* modeLabel(QWidget* panel, const QString& name, int left, int top, int pixelSize);
QLineEdit* edit(QWidget* panel, const QString& name, int left, int top, int width,
                Align align, InputMethod inputMethod);
QPushButton* button(QWidget* panel, const QString& name, const QString& caption, int left, int top,
                    int width, int height);

// What a screen reader says for a control. A button is named by its caption
// without the Alt letter, which it announces as its shortcut anyway.
void nameByCaption(QAbstractButton* button);
// A field is named by the caption of the label labelName in its panel, which
// becomes the field's buddy.
void captionBy(QWidget* control, const QString& labelName);
// A control is described by the label labelName in its panel, its columns
// ("|") read as words.
void describeBy(QWidget* control, const QString& labelName);

}

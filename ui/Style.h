#pragma once

#include <QFont>
#include <QString>

class Dialogs;
class QPainter;
class QRect;

// Applies the named style kept among the program's resources: the Fusion
// look with that style's palette, and a focused button framed as
// drawFocusFrame does. A missing style is reported and the program goes on
// in the default look.
void applyStyle(const QString& name, Dialogs& dialogs);
bool styleInForce();

// The window font: the Japanese Gothic font at 23 pixels, with a Gothic font
// of this machine standing in when the named one is missing.
QFont windowFont();

// The frame that shows where the keys go, on a focused button and on the
// grids' current cell: 2 pixels inside rect in the focus colour, which
// stands out on the dark palette as Fusion's own faint line does not.
void drawFocusFrame(QPainter* painter, const QRect& rect);

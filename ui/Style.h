#pragma once

#include <QFont>
#include <QString>

class Dialogs;

// Applies the named style kept among the program's resources: the Fusion
// look with that style's palette. A missing style is reported and the
// program goes on in the default look.
void applyStyle(const QString& name, Dialogs& dialogs);
bool styleInForce();

// The window font: the Japanese Gothic font at 23 pixels, with a Gothic font
// of this machine standing in when the named one is missing.
QFont windowFont();

#pragma once

#include <QString>

class Dialogs;

// Applies the named style kept among the program's resources: the Fusion
// look with that style's palette. A missing style is reported and the
// program goes on in the default look.
void applyStyle(const QString& name, Dialogs& dialogs);
bool styleInForce();

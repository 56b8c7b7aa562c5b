#pragma once

#include <QIcon>

// Mavo's own icon in every size rendered from desktop/mavo.svg.
QIcon programIcon();

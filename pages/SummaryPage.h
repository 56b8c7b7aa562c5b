#pragma once

#include "Page.h"

class DataGrid;
class QLineEdit;
class QPushButton;

// "残高集計": the balance of every account as of a chosen date, kept in LKSZ
// and shown through qzs.
class SummaryPage : public Page {
public:
    SummaryPage(PageContext& ctx, QWidget* parent);

    // Clears the summary date.
    void ud2();

    QLineEdit* b01dtE;
    QPushButton* b02skB;
    DataGrid* dg2;
};

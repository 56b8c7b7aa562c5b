#pragma once

#include "Page.h"

class QPushButton;

// "CSV": export of each data table to its CSV file and import back from it.
class CsvPage : public Page {
public:
    CsvPage(PageContext& ctx, QWidget* parent);

    QPushButton* c1mwtB;
    QPushButton* c2mrdB;
    QPushButton* c3lwtB;
    QPushButton* c4lrdB;
    QPushButton* c5zwtB;
    QPushButton* c6zrdB;
    QPushButton* c7wtB;
    QPushButton* c8rdB;
};

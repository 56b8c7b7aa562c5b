#pragma once

#include "Page.h"

class DataGrid;
class QLabel;

// "費目": the names of the ledger's 区分 codes, edited directly in their grid
// as the account list is; the codes ledger rows use without a name are listed
// below the named ones, and the caption line counts them.
class CategoryPage : public Page {
public:
    CategoryPage(PageContext& ctx, QWidget* parent);

    DataGrid* dg8;
    QLabel* unnamedL;

private:
    void showAsStored();
    void countUnnamed();
};

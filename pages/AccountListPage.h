#pragma once

#include "Page.h"

class DataGrid;

// "口座編集": the account list AKZLST, edited directly in its grid.
class AccountListPage : public Page {
public:
    AccountListPage(PageContext& ctx, QWidget* parent);

    DataGrid* dg3;

private:
    void showAsStored();
};

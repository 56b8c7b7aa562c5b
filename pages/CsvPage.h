#pragma once

#include "Page.h"

class QPushButton;
struct CsvExchange;

// "CSV": export of each data table to its CSV file and import back from it.
class CsvPage : public Page {
public:
    CsvPage(PageContext& ctx, QWidget* parent);

    // Odd kinds export, even kinds import: 1 and 2 the account ledger rows,
    // 3 and 4 the account list, 5 and 6 the balance summary, 7 and 8 the cash
    // book.
    void uq5CSV(int kind);

    void c1mwtBClick();
    void c2mrdBClick();
    void c3lwtBClick();
    void c4lrdBClick();
    void c5zwtBClick();
    void c6zrdBClick();
    void c7wtBClick();
    void c8rdBClick();

    QPushButton* c1mwtB;
    QPushButton* c2mrdB;
    QPushButton* c3lwtB;
    QPushButton* c4lrdB;
    QPushButton* c5zwtB;
    QPushButton* c6zrdB;
    QPushButton* c7wtB;
    QPushButton* c8rdB;

private:
    void exportCsv(const QString& path, const CsvExchange& exchange);
    void importCsv(const QString& path, const CsvExchange& exchange);
};

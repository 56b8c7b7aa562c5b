#pragma once

#include "MonthFigures.h"
#include "Page.h"

class MonthCharts;
class QLabel;
class TableWatch;

// "推移": the ledger's month-end balances and each month's receipts and
// payments as charts over a span of months, with a month cursor. It reads the
// figures when it is first shown, and again when shown after a change to a
// table they come from.
class ChartPage : public Page {
public:
    ChartPage(PageContext& ctx, QWidget* parent);

    MonthCharts* charts;
    QLabel* spanLabel;

    // The figures drawn, as text for a spreadsheet: a header line, then one
    // line per month of the span, tab-separated.
    QString table() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readFigures();
    void showSpan();
    void moveTo(qsizetype month);
    void showMonth();
    qsizetype spanCount() const;
    qsizetype first() const;

    MonthFigures::Figures figures_;
    int span_ = 0;           // among the spans offered, 12 months first
    qsizetype month_ = -1;   // the month under the cursor, among all the figures
};

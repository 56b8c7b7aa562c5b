#pragma once

#include <QWidget>

#include "MonthFigures.h"

class QChart;
class QChartView;
class QLineSeries;

// A stretch of months drawn twice over the same months: the month-end
// balances as lines above, each month's receipts and payments as bars below,
// with an upright marker on one month in both. It takes the focus and leaves
// every key to its page.
class MonthCharts : public QWidget {
public:
    explicit MonthCharts(QWidget* parent);

    // Draws months first to first + count - 1 of the figures.
    void draw(const MonthFigures::Figures& figures, qsizetype first, qsizetype count);
    // Moves the marker to a month of those drawn, counted from the first.
    void mark(qsizetype month);

private:
    QChartView* balances_;
    QChartView* flows_;
    QLineSeries* balanceMarker_ = nullptr;
    QLineSeries* flowMarker_ = nullptr;
};

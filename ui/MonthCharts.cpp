/*
 * Draws a stretch of months as two stacked charts, balance lines above and receipt and payment
 * bars below, with x counted from 0 at the first month drawn. draw empties both charts and builds
 * series, axes and marker lines anew from the figures; mark then moves just the two markers. A
 * draw has to come before the first mark, as the marker pointers are null until then, and another
 * mark after each draw, which leaves the new markers without points.
 */
#include "MonthCharts.h"

#include <algorithm>
#include <cmath>

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include "Fields.h"
#include "Style.h"

namespace {

// Colours that stay apart on the dark palette; the total is drawn last, in
// the text colour and thicker.
const QList<QColor> lineColors{QColor(0x5e, 0xa2, 0xef), QColor(0xf0, 0xa0, 0x30), QColor(0x60, 0xc0, 0x60),
                               QColor(0xe0, 0x60, 0x80), QColor(0xb0, 0x80, 0xe0), QColor(0x40, 0xc0, 0xc0),
                               QColor(0xc0, 0xc0, 0x60), QColor(0xa0, 0xa0, 0xa0)};
const QColor receiptColor(0x5c, 0xb8, 0x5c);
const QColor paymentColor(0xe0, 0x5a, 0x5a);
// At most this many month labels, so that each has room at 1024 pixels.
constexpr qsizetype monthLabels = 6;

QFont chartFont()
{
    QFont font = windowFont();
    font.setPixelSize(15);
    return font;
}

QChartView* newView(QWidget* parent)
{
    // The view takes ownership of the chart, and the parent widget owns the view.
    auto* chart = new QChart;
    const QPalette palette = parent->palette();
    chart->setBackgroundBrush(palette.window());
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(chartFont());
    chart->legend()->setLabelColor(palette.windowText().color());
    // Amounts with the thousands separators of Japanese.
    chart->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    chart->setLocalizeNumbers(true);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    // The views never take the focus; the widget around them does, so keys arrive there and not in
    // a chart.
    view->setFocusPolicy(Qt::NoFocus);
    view->setBackgroundBrush(palette.window());
    return view;
}

void styleAxis(QAbstractAxis* axis, const QPalette& palette)
{
    axis->setLabelsFont(chartFont());
    axis->setLabelsColor(palette.windowText().color());
    axis->setLinePenColor(palette.light().color());
    axis->setGridLineColor(palette.light().color());
}

// Month indexes on x, with a few of the months named.
QCategoryAxis* monthAxis(const MonthFigures::Figures& figures, qsizetype first, qsizetype count,
                         const QPalette& palette)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Rounded up, so that the labels never outnumber monthLabels: 13 months give (13 + 5) / 6 = 3,
    // which names months 0, 3, 6, 9 and 12, while 6 months or fewer are all named.
    const qsizetype step = std::max<qsizetype>(1, (count + monthLabels - 1) / monthLabels);
    for (qsizetype i = 0; i < count; i += step)
        axis->append(figures.months[first + i].toString(QStringLiteral("yyyy/MM")), double(i));
    // Half a month of room at either end, since the bars are centred on whole numbers and the
    // outer ones would be cut: 3 months run from -0.5 to 2.5.
    axis->setRange(-0.5, double(count) - 0.5);
    axis->setGridLineVisible(false);
    styleAxis(axis, palette);
    return axis;
}

QValueAxis* amountAxis(qint64 low, qint64 high, const QPalette& palette)
{
    auto* axis = new QValueAxis;
    // Qt Charts localises "%.0f" but leaves "%d" labels empty.
    axis->setLabelFormat(QStringLiteral("%.0f"));
    // Zero is kept within the range, and a top of at least 1 keeps the range from being empty when
    // all amounts are zero. applyNiceNumbers works on this range, so it has to come after.
    axis->setRange(double(std::min<qint64>(low, 0)), double(std::max<qint64>(high, 1)));
    axis->applyNiceNumbers();
    styleAxis(axis, palette);
    return axis;
}

// The upright line of the marked month, across the whole amount axis.
QLineSeries* marker(QChart* chart, QAbstractAxis* x, QValueAxis* y)
{
    auto* series = new QLineSeries;
    series->setPen(QPen(Colors::focused, 2));
    chart->addSeries(series);
    // A series must be in the chart before an axis can be attached to it. The amount axis is
    // attached last because mark finds it as the last of the series' axes.
    series->attachAxis(x);
    series->attachAxis(y);
    // The marker has no name to show, so its legend entry is hidden; the entry exists once the
    // series has been added.
    chart->legend()->markers(series).first()->setVisible(false);
    return series;
}

void clear(QChart* chart)
{
    // This deletes the series, the old marker among them, so draw has to set its marker pointer
    // again.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        // Axes outlive their series, and removeAxis hands their ownership back, so they are
        // deleted here; otherwise each draw would leave another pair behind.
        chart->removeAxis(axis);
        delete axis;
    }
}

}

MonthCharts::MonthCharts(QWidget* parent) : QWidget(parent), balances_(newView(this)), flows_(newView(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(balances_, 3);
    layout->addWidget(flows_, 2);
}

// The stretch must lie within the figures' months, receipts and payments and each line's balances,
// which are all indexed directly.
void MonthCharts::draw(const MonthFigures::Figures& figures, qsizetype first, qsizetype count)
{
    const QPalette palette = this->palette();
    QChart* lines = balances_->chart();
    clear(lines);
    qint64 low = 0;
    qint64 high = 0;
    QList<QLineSeries*> series;
    for (qsizetype n = 0; n < figures.lines.size(); ++n) {
        const MonthFigures::Line& line = figures.lines[n];
        auto* s = new QLineSeries;
        s->setName(line.name);
        for (qsizetype i = 0; i < count; ++i) {
            // The figures are read at first + i but drawn at i: with first 12, month 14 lies at x
            // = 2, as mark counts too.
            const qint64 balance = line.balances[first + i];
            s->append(double(i), double(balance));
            low = std::min(low, balance);
            high = std::max(high, balance);
        }
        // The last line of the figures is taken as the total. The others go through the eight
        // colours in turn, so a line with n = 8 has the first colour again.
        const bool total = n == figures.lines.size() - 1;
        s->setPen(QPen(total ? palette.windowText().color() : lineColors[n % lineColors.size()], total ? 3 : 2));
        series << s;
    }
    // The axes wait until the loop has taken low and high over all balances drawn, and the series
    // wait for the axes. Adding them in list order, then the marker, puts the total over the other
    // lines and the marker over all.
    QCategoryAxis* x = monthAxis(figures, first, count, palette);
    QValueAxis* y = amountAxis(low, high, palette);
    lines->addAxis(x, Qt::AlignBottom);
    lines->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* s : series) {
        lines->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    balanceMarker_ = marker(lines, x, y);

    QChart* bars = flows_->chart();
    clear(bars);
    auto* receipts = new QBarSet(QStringLiteral("入金"));
    auto* payments = new QBarSet(QStringLiteral("出金"));
    receipts->setColor(receiptColor);
    payments->setColor(paymentColor);
    receipts->setBorderColor(receiptColor);
    payments->setBorderColor(paymentColor);
    qint64 most = 0;
    for (qsizetype i = first; i < first + count; ++i) {
        *receipts << double(figures.receipts[i]);
        *payments << double(figures.payments[i]);
        // Receipts and payments share one scale, so the larger of the two over the stretch sets
        // its top.
        most = std::max({most, figures.receipts[i], figures.payments[i]});
    }
    auto* barSeries = new QBarSeries;
    barSeries->append(receipts);
    barSeries->append(payments);
    QCategoryAxis* barX = monthAxis(figures, first, count, palette);
    QValueAxis* barY = amountAxis(0, most, palette);
    bars->addAxis(barX, Qt::AlignBottom);
    bars->addAxis(barY, Qt::AlignLeft);
    bars->addSeries(barSeries);
    barSeries->attachAxis(barX);
    barSeries->attachAxis(barY);
    flowMarker_ = marker(bars, barX, barY);
}

void MonthCharts::mark(qsizetype month)
{
    for (QLineSeries* series : {balanceMarker_, flowMarker_}) {
        // The two charts have different amount ranges, so each marker takes its height from its
        // own axis, the one attached last.
        const auto* y = static_cast<QValueAxis*>(series->attachedAxes().last());
        series->replace({QPointF(double(month), y->min()), QPointF(double(month), y->max())});
    }
}

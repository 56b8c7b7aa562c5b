/*
 * Draws a span of months from figures read out of the ledger tables and moves a month cursor over
 * them. readFigures loads everything and puts the cursor on the last month; showSpan then draws
 * the chosen span and moveTo marks the month. month_ counts from the first month of all the
 * figures, while the chart counts from the first month of the span, so first() converts between
 * the two. Keys change either the span or the month, and Ctrl+C copies the span as text.
 */
#include "ChartPage.h"

#include <algorithm>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "DataModule.h"
#include "Keys.h"
#include "MonthCharts.h"
#include "Numbers.h"
#include "TableWatch.h"

namespace {

// The spans ↑ and ↓ step through; 0 stands for every month.
constexpr int spans[] = {12, 24, 60, 0};
// Follows the length of spans, so a span added there is reached by the keys without a change here.
constexpr int spanSteps = int(std::size(spans));

}

ChartPage::ChartPage(PageContext& ctx, QWidget* parent) : Page(QStringLiteral("ts7"), ctx, parent)
{
    spanLabel = new QLabel(this);
    spanLabel->setObjectName(QStringLiteral("e01spL"));
    spanLabel->setContentsMargins(8, 2, 8, 2);
    charts = new MonthCharts(this);
    charts->setObjectName(QStringLiteral("e02chG"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(spanLabel);
    layout->addWidget(charts, 1);
    tabOrder_ = {charts};
    // Inside the lambdas this->ctx is the member; a plain ctx would name the constructor's
    // parameter, which they do not capture. The month's figures stand in the hint line while the
    // charts have focus and are wiped when it leaves.
    events->watch(
        charts, [this] { showMonth(); }, [this] { this->ctx.shell.setHint(QString()); });
    // Nothing is read before the page is first shown: every table starts
    // marked.
    auto* watch = new TableWatch(*this, ctx.dm, ctx.dialogs,
                                 {{QStringLiteral("AKZDTY")}, {QStringLiteral("AKZLST")}, {QStringLiteral("AKZGIO")}},
                                 [this](const QSet<QString>&) { readFigures(); });
    watch->markAll();
}

void ChartPage::readFigures()
{
    figures_ = MonthFigures::read(ctx.dm.csq);
    // With no months this is -1, which showSpan and moveTo never use as an index because they
    // return first.
    month_ = figures_.months.size() - 1;
    showSpan();
}

// With 30 months on record, the 24-month span gives 24 and first() is 6; the 60-month span is cut
// to 30 and first() is 0.
qsizetype ChartPage::spanCount() const
{
    const qsizetype all = figures_.months.size();
    return spans[span_] == 0 ? all : std::min<qsizetype>(spans[span_], all);
}

// A span ends at the last month.
qsizetype ChartPage::first() const
{
    return figures_.months.size() - spanCount();
}

void ChartPage::showSpan()
{
    // This return also protects the clamp below: with no months its upper bound would be -1, under
    // its lower bound of 0.
    if (figures_.months.isEmpty()) {
        spanLabel->setText(QStringLiteral("グラフにする日付のある行がありません"));
        return;
    }
    // A shorter span may leave the cursor before its first month. Of 30 months, going from 24 to
    // 12 moves first() from 6 to 18, so a cursor on 10 is pulled to 18.
    month_ = std::clamp(month_, first(), figures_.months.size() - 1);
    const QString span = spans[span_] == 0 ? QStringLiteral("全期間") : QStringLiteral("%1か月").arg(spans[span_]);
    spanLabel->setText(QStringLiteral("%1 %2〜%3  ←→ 月  ↑↓ 期間  Ctrl+C 表をコピー")
                           .arg(span, figures_.months[first()].toString(QStringLiteral("yyyy/MM")),
                                figures_.months.last().toString(QStringLiteral("yyyy/MM"))));
    charts->draw(figures_, first(), spanCount());
    moveTo(month_);
}

void ChartPage::moveTo(qsizetype month)
{
    if (figures_.months.isEmpty())
        return;
    month_ = std::clamp(month, first(), figures_.months.size() - 1);
    // The chart wants the position within the span: month 29 of 30 in a 12-month span is mark 11.
    charts->mark(month_ - first());
    // Without this test a redraw would write into the hint line while another control has focus.
    if (charts->hasFocus())
        showMonth();
}

void ChartPage::showMonth()
{
    if (figures_.months.isEmpty())
        return;
    // month_ is already within range here, since showSpan and moveTo clamp it. It indexes
    // balances, receipts and payments directly, because those run over all months, not just the
    // span.
    const QDate month = figures_.months[month_];
    // Short enough to stay clear of the close button at 1024 pixels.
    ctx.shell.setHint(QStringLiteral("%1末 %2 %3 入金 %4 出金 %5")
                          .arg(month.toString(QStringLiteral("yyyy/MM")), figures_.lines.last().name,
                               Numbers::grouped(figures_.lines.last().balances[month_]),
                               Numbers::grouped(figures_.receipts[month_]), Numbers::grouped(figures_.payments[month_])));
}

void ChartPage::keyPressEvent(QKeyEvent* event)
{
    const QKeyCombination key = Keys::of(*event);
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(table());
        ctx.shell.setHint(QStringLiteral("%1か月分の表をコピーしました").arg(spanCount()));
        return;
    }
    if (key == QKeyCombination(Qt::Key_Left))
        return moveTo(month_ - 1);
    if (key == QKeyCombination(Qt::Key_Right))
        return moveTo(month_ + 1);
    if (key == QKeyCombination(Qt::Key_Home))
        return moveTo(first());
    if (key == QKeyCombination(Qt::Key_End))
        return moveTo(figures_.months.size() - 1);
    if (key == Keys::Up || key == Keys::Down) {
        // ↑ lengthens the span and ↓ shortens it, from 12 through 24 and 60 to all months. The
        // steps stop at either end and do not wrap.
        span_ = std::clamp(span_ + (key == Keys::Up ? 1 : -1), 0, spanSteps - 1);
        return showSpan();
    }
    if (key == Keys::Esc)
        return ctx.shell.focusTabs();
    // Keys not handled above go on to the base page.
    Page::keyPressEvent(event);
}

// Plain numbers, no separators, so that a spreadsheet reads them as numbers.
QString ChartPage::table() const
{
    QStringList header{QStringLiteral("月")};
    for (const MonthFigures::Line& line : figures_.lines)
        header << line.name;
    header << QStringLiteral("入金") << QStringLiteral("出金");
    QStringList lines{header.join(u'\t')};
    // Starts at first() and runs to the last month, so the text covers the same months as the
    // chart. With no months the header line is left alone.
    for (qsizetype m = first(); m < figures_.months.size(); ++m) {
        QStringList cells{figures_.months[m].toString(QStringLiteral("yyyy/MM"))};
        for (const MonthFigures::Line& line : figures_.lines)
            cells << QString::number(line.balances[m]);
        cells << QString::number(figures_.receipts[m]) << QString::number(figures_.payments[m]);
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

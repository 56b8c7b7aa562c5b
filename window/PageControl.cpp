/*
 * Draws each tab in two layers, the style's empty shape and then the caption in its own colour.
 */
#include "PageControl.h"

#include <QPainter>
#include <QStyleOptionTab>

void TabStrip::pcDrawTab(QPainter& painter, const QString& caption, const QRect& rect, bool active)
{
    painter.setPen(active ? QColor(255, 0, 0) : QColor(0, 0, 0));
    painter.drawText(rect.adjusted(6, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption);
}

void TabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        option.text.clear();
        style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);
        pcDrawTab(painter, tabText(i), tabRect(i), i == currentIndex());
    }
}

QSize TabStrip::tabSizeHint(int index) const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, tabText(index));
    // The caption starts 6 pixels in, so a text 50 wide asks for a 66-pixel tab, with 10 to spare
    // at its right.
    return {text.width() + 16, text.height() + 10};
}

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("pc"));
    // QTabWidget takes a replacement bar only before its first tab is added.
    setTabBar(new TabStrip(this));
}

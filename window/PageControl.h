#pragma once

#include <QTabBar>
#include <QTabWidget>

// The tab strip whose captions the program draws itself: the active page's
// caption red, every other caption black.
class TabStrip : public QTabBar {
public:
    explicit TabStrip(QWidget* parent) : QTabBar(parent) {}

    static void pcDrawTab(QPainter& painter, const QString& caption, const QRect& rect, bool active);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize tabSizeHint(int index) const override;
};

class PageControl : public QTabWidget {
public:
    explicit PageControl(QWidget* parent);
};

#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// The client area of a window designed with its frame's top-left corner at
// `place` and a client area of `size`, on a screen whose free area is
// `available`, with a frame of `frame` around it: the designed place and size
// where they fit; otherwise moved, and made smaller only as far as the free
// area requires.
QRect fittedGeometry(const QPoint& place, const QSize& size, const QMargins& frame, const QRect& available);

// Puts a window at its designed place and size, fitted to the free area of
// its screen: when it is first shown, and once more when it is first
// activated, by which time a window manager has given it its frame.
class ScreenFit : public QObject {
public:
    ScreenFit(QWidget* window, const QPoint& place, const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget* window_;
    QPoint place_;
    QSize size_;
    bool shown_ = false;
    bool activated_ = false;
};

/*
 * Clamps a window's client area into the screen's free area less the frame. Both runs start from
 * the designed place and size, so the second replaces the first's result instead of adding to it.
 */
#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QRect fittedGeometry(const QPoint& place, const QSize& size, const QMargins& frame, const QRect& available)
{
    const QRect room = available.marginsRemoved(frame);
    // With a frame 8 wide at the left and 30 high at the top, place (190, 120) puts the client at
    // (198, 150). The size is bounded first, so moving one edge inside cannot push the opposite
    // one out.
    QRect client(place + QPoint(frame.left(), frame.top()), size.boundedTo(room.size()));
    if (client.right() > room.right())
        client.moveRight(room.right());
    if (client.bottom() > room.bottom())
        client.moveBottom(room.bottom());
    if (client.left() < room.left())
        client.moveLeft(room.left());
    if (client.top() < room.top())
        client.moveTop(room.top());
    return client;
}

ScreenFit::ScreenFit(QWidget* window, const QPoint& place, const QSize& size)
    : QObject(window), window_(window), place_(place), size_(size)
{
    window->move(place);
    window->resize(size);
    window->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show && !shown_) {
        shown_ = true;
        fit();
    } else if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        fit();
    }
    return false;
}

void ScreenFit::fit()
{
    QScreen* screen = QGuiApplication::screenAt(place_);
    // screenAt gives null when the designed place lies on no screen.
    if (!screen)
        screen = window_->screen();
    const QMargins frame = window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
    const QRect fitted = fittedGeometry(place_, size_, frame, screen->availableGeometry());
    if (window_->geometry() != fitted)
        window_->setGeometry(fitted);
}

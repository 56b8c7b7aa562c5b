/*
 * Times keys in the cash book grid from the key event to the paint that follows, with a bare
 * repaint of the grid as the other half of each pair. focusedGrid shows the window once and puts
 * the grid on its first row; the loops then send keys and run the event loop so that the paint
 * happens inside the measured pass.
 */
#include <functional>

#include <QApplication>
#include <QTest>

#include "BenchWindow.h"
#include "Benchmarks.h"
#include "CashBookPage.h"
#include "DataGrid.h"

namespace {

// The cash book grid focused in the shown window, on its first row.
DataGrid& focusedGrid(const Case& c)
{
    TmavoF& w = keptWindow(c, Use::Read).w();
    DataGrid& grid = *w.ts5->dg4;
    // The window is kept between benchmarks, so a later one finds it already visible and skips the
    // wait.
    if (!w.isVisible()) {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowExposed(&w))
            qFatal("the window was never shown");
    }
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    // Handles the events left by the focus and the Home key now, so that the first timed pass does
    // not pay for them.
    QCoreApplication::processEvents();
    return grid;
}

// A key through the window, then the paint it asked for.
void keyToPaint(QWidget& grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&grid, key, modifiers);
    QCoreApplication::processEvents();
}

void repeatedKey(benchmark::State& state, const Case& c, Qt::Key key)
{
    DataGrid& grid = focusedGrid(c);
    int presses = 0;
    for (auto _ : state) {
        // Every 2000th pass first goes back to the first row, untimed, so that no more than 2000
        // presses follow one another down the grid.
        if (++presses % 2000 == 0) {
            state.PauseTiming();
            keyToPaint(grid, Qt::Key_Home, Qt::ControlModifier);
            state.ResumeTiming();
        }
        keyToPaint(grid, key);
    }
}

void down(benchmark::State& state, const Case& c)
{
    repeatedKey(state, c, Qt::Key_Down);
}

void pageDown(benchmark::State& state, const Case& c)
{
    repeatedKey(state, c, Qt::Key_PageDown);
}

void controlEnd(benchmark::State& state, const Case& c)
{
    DataGrid& grid = focusedGrid(c);
    for (auto _ : state) {
        // Without the untimed return to the first row, the second Ctrl+End would find the grid
        // already at its end.
        state.PauseTiming();
        keyToPaint(grid, Qt::Key_Home, Qt::ControlModifier);
        state.ResumeTiming();
        keyToPaint(grid, Qt::Key_End, Qt::ControlModifier);
    }
}

// The grid drawn again with no key: what a frame costs anyway.
void repaint(benchmark::State& state, const Case& c)
{
    DataGrid& grid = focusedGrid(c);
    for (auto _ : state) {
        // update() only schedules the paint; processEvents carries it out.
        grid.viewport()->update();
        QCoreApplication::processEvents();
    }
}

}

void registerKeys()
{
    const std::string frame = "the grid's viewport drawn again without a key";
    registerPair({"gridDown", "Down in the cash book grid, from the key event to the end of the next paint", frame},
                 down, repaint);
    registerPair({"gridPageDown", "PgDn in the cash book grid, from the key event to the end of the next paint", frame},
                 pageDown, repaint);
    registerPair({"gridCtrlEnd", "Ctrl+End in the cash book grid from its first row, to the end of the next paint",
                  frame},
                 controlEnd, repaint);
}

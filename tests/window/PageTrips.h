#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>

#include "CsvPage.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "PageControl.h"

// Goes from page to page, and imports on the CSV page, the way a user does.
namespace PageTrips {

// From the tab strip to the page.
inline void showPage(MainWindowFixture& f, QWidget* page)
{
    PageControl& pc = *f.window->pc;
    pc.tabBar()->setFocus();
    while (pc.currentWidget() != page)
        Keyboard::press(pc.indexOf(page) < pc.currentIndex() ? Qt::Key_Left : Qt::Key_Right);
}

// A file in the folder the CSV page reads from.
inline void writeCsv(const QString& file, const QByteArray& bytes)
{
    const QString path = QDir::currentPath() + QStringLiteral("/口座/CSV/") + file;
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// To the CSV page, and its import button by its Alt key; a shortcut's click
// arrives once the button has animated.
inline void importByKey(MainWindowFixture& f, Qt::Key letter)
{
    showPage(f, f.window->ts4);
    Keyboard::press(letter, Qt::AltModifier);
    QTest::qWait(200);
}

}

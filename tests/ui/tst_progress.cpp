#include <QtTest>

#include <QLabel>
#include <QProgressDialog>
#include <QWidget>

#include "Dialogs.h"

namespace {

QProgressDialog* dialogOf(const QWidget& parent)
{
    return parent.findChild<QProgressDialog*>();
}

// Reports items as work does, long enough for the dialog to have appeared.
void workFor(Progress& progress, int milliseconds, int total)
{
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    while (clock.elapsed() < milliseconds) {
        progress.advance(++done % total, total);
        QTest::qWait(10);
    }
}

}

// The real progress window: hidden for short work, then a count and a way
// to stop.
class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void shortWorkShowsNothing()
    {
        QWidget parent;
        parent.show();
        MessageBoxDialogs dialogs(&parent);
        const auto progress = dialogs.progress(QStringLiteral("読み込んでいます"));
        for (int done = 1; done <= 1000; ++done)
            QVERIFY(progress->advance(done, 1000));
        QVERIFY(!dialogOf(parent)->isVisible());
    }

    void longWorkShowsCountAndStops()
    {
        QWidget parent;
        parent.show();
        MessageBoxDialogs dialogs(&parent);
        const auto progress = dialogs.progress(QStringLiteral("読み込んでいます"));
        workFor(*progress, 800, 100000);
        QVERIFY(progress->advance(1234, 100000));
        QTest::qWait(60);
        QVERIFY(progress->advance(1235, 100000));
        QProgressDialog* dialog = dialogOf(parent);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel*>()->text(), QStringLiteral("読み込んでいます\n1,235 / 100,000 件"));

        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!progress->advance(1236, 100000));
    }
};

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"

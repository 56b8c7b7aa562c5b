#include <QtTest>

#include <QLabel>
#include <QProgressDialog>
#include <QThread>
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

// Holds up each progress window's set-up, as the window's font can the
// first time it is loaded.
class SlowFontLoad : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange && qobject_cast<QProgressDialog*>(watched))
            QThread::msleep(600);
        return false;
    }
};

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

    // Each operation's window times the work from its own start, not from
    // a set-up that took longer than the work would have to.
    void slowSetUpIsNoSlowWork()
    {
        QWidget parent;
        parent.show();
        MessageBoxDialogs dialogs(&parent);
        SlowFontLoad slow;
        qApp->installEventFilter(&slow);
        for (int operation = 1; operation <= 2; ++operation) {
            const auto progress = dialogs.progress(QStringLiteral("読み込んでいます"));
            for (int done = 1; done <= 1000; ++done)
                QVERIFY(progress->advance(done, 1000));
            QVERIFY2(!dialogOf(parent)->isVisible(), qPrintable(QStringLiteral("operation %1").arg(operation)));
        }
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

#include <QtTest>

#include "ScreenFit.h"

// The window keeps its designed place and size where the screen's free area
// holds them, frame included, and is otherwise moved and made smaller only as
// far as that area requires.
class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void fitsTheFreeArea_data();
    void fitsTheFreeArea();
};

void TestScreenFit::fitsTheFreeArea_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QMargins none;
    const QMargins titled(4, 30, 4, 4);
    QTest::newRow("room to spare") << none << QRect(0, 0, 1280, 800) << QRect(190, 120, 902, 633);
    QTest::newRow("room to spare, framed") << titled << QRect(0, 0, 1280, 800) << QRect(194, 150, 902, 633);
    QTest::newRow("exactly enough") << none << QRect(0, 0, 1092, 753) << QRect(190, 120, 902, 633);
    QTest::newRow("1024x600") << none << QRect(0, 0, 1024, 600) << QRect(122, 0, 902, 600);
    QTest::newRow("1024x600, framed, panel on top")
        << titled << QRect(0, 24, 1024, 576) << QRect(118, 54, 902, 542);
    QTest::newRow("800x600") << none << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("second screen on the left") << none << QRect(-1280, 0, 1280, 1024) << QRect(-902, 120, 902, 633);
}

void TestScreenFit::fitsTheFreeArea()
{
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(fittedGeometry(QPoint(190, 120), QSize(902, 633), frame, available), expected);
}

QTEST_GUILESS_MAIN(TestScreenFit)
#include "tst_screenfit.moc"

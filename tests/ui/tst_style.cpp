#include <QtTest>

#include <QPushButton>

#include "Controls.h"
#include "Fields.h"
#include "ScriptedDialogs.h"
#include "Style.h"

namespace {

// The pixels of the ring inset pixels inside the image's edge that are in the
// focus colour, and how many pixels the ring has.
std::pair<int, int> framedRing(const QImage& image, int inset)
{
    const QRect ring = image.rect().adjusted(inset, inset, -inset, -inset);
    int framed = 0;
    int all = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        for (int x = ring.left(); x <= ring.right(); ++x) {
            if (x != ring.left() && x != ring.right() && y != ring.top() && y != ring.bottom())
                continue;
            ++all;
            if (image.pixel(x, y) == Colors::focused.rgb())
                ++framed;
        }
    }
    return {framed, all};
}

// Both pixels of the frame all round.
bool isFramed(QPushButton* button)
{
    const QImage image = button->grab().toImage();
    for (int inset : {0, 1}) {
        const auto [framed, all] = framedRing(image, inset);
        if (framed != all)
            return false;
    }
    return true;
}

bool hasFrameColour(QPushButton* button)
{
    return framedRing(button->grab().toImage(), 0).first > 0;
}

}

// The dark style frames the focused button all round in the focus colour,
// and only that button, as the focus moves.
class TestStyle : public QObject {
    Q_OBJECT

private slots:
    void focusedButtonIsFramed();
};

void TestStyle::focusedButtonIsFramed()
{
    ScriptedDialogs dialogs;
    applyStyle(QStringLiteral("Windows10 Dark"), dialogs);
    QVERIFY(styleInForce());
    QWidget window;
    window.resize(300, 120);
    QPushButton* recalculate = Controls::button(&window, "d01czgB", QStringLiteral("残高再計算"), 20, 20, 130, 25);
    QPushButton* store = Controls::button(&window, "d17rgB", QStringLiteral("登録(&R)"), 20, 70, 100, 25);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    recalculate->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(recalculate->hasFocus());
    QVERIFY(isFramed(recalculate));
    QVERIFY(!hasFrameColour(store));

    QTest::keyClick(recalculate, Qt::Key_Tab);
    QTRY_VERIFY(store->hasFocus());
    QVERIFY(isFramed(store));
    QVERIFY(!hasFrameColour(recalculate));
    // The designed size stays.
    QCOMPARE(store->size(), QSize(100, 25));
}

QTEST_MAIN(TestStyle)
#include "tst_style.moc"

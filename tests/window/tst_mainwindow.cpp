/*
 * Runs the main window as a user at the keyboard would and checks page contents, focus colours,
 * hints, message boxes, page switching and grid drawing. Where boxes only need to be recorded, a
 * MainWindowFixture with scripted dialogs is used; tests of real boxes build TmavoF or
 * MessageBoxDialogs themselves. A real box blocks in its own event loop, so the timer that closes
 * it has to be armed before the call or key that opens it. Drawing is judged by the colours of
 * pixels in grabbed images, with tolerances for blending.
 */
#include <QtTest>
#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include "AccountListPage.h"
#include "CashBookPage.h"
#include "CsvPage.h"
#include "DataGrid.h"
#include "LedgerPage.h"
#include "MainWindowFixture.h"
#include "PageControl.h"
#include "SummaryPage.h"

namespace {

// Returns a plain QWidget*, and QCOMPARE wants the same type on both sides, which is why the
// expected controls are cast.
QWidget* focused()
{
    return QApplication::focusWidget();
}

// Three rows with a consistent running balance in ZG: 100 comes in, 30 goes out and leaves 70, 5
// comes in and makes 75.
const QString createCashBook = QStringLiteral(
    "create table AKZGIO(CNT Integer, DT nchar(10), SG Integer, NG Integer, ZG Integer, TYO nchar(60));"
    "insert into AKZGIO values (1, '2023/01/01', NULL, 100, 100, 'a'), (2, '2023/01/02', 30, NULL, 70, 'b'),"
    " (3, '2023/01/03', NULL, 5, 75, 'c');");

// Blue, allowing for the focus frame that the style blends over the focused
// cell.
bool isBlue(const QImage& image, const QPoint& at)
{
    const QColor c = image.pixelColor(at);
    // Pure blue (0, 0, 255) passes and so does a slightly blended one, while white fails because
    // its red and green are high as well.
    return c.blue() > 230 && c.red() < 30 && c.green() < 30;
}

// A point inside a cell that the cell's text does not cover.
QPoint cellCorner(DataGrid* grid, int row, int column)
{
    // visualRect works in viewport coordinates, so the point fits only an image grabbed from the
    // grid's viewport.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    return {cell.left() + 4, cell.bottom() - 4};
}

// QRect's right() and bottom() are the last pixels inside the rectangle, hence the inclusive
// loops.
int redPixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison is worked out first and adds 1 or 0.
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    return count;
}

// Closes the next modal box with a key, keeping what it showed.
struct BoxCloser {
    QString title;
    QString text;
    QStringList buttons;
    // What Ctrl+C in the box put on the clipboard.
    QString copied;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    // Returns at once and acts 50 ms later from the event loop of the box, so it is called before
    // the box opens. The timer writes into this object, which therefore has to outlive it.
    void closeWith(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QTimer::singleShot(50, [=, this] {
            // Null when no box is up or when the modal widget is of another kind; nothing is
            // recorded or pressed then.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons()) {
                // Hidden buttons are skipped, so the list holds what a user could see.
                if (b->isVisible())
                    buttons << b->text();
            }
            // Copying has to come before the closing key, after which the box no longer takes
            // keys.
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
            QTest::keyClick(box, Qt::Key(key), modifiers);
        });
    }
};

// Answers each of the next boxes with Enter once it is up.
void answerBoxes(int count)
{
    // The timer has no parent and removes itself after the last box, so count should equal the
    // number of boxes that will come.
    auto* timer = new QTimer;
    // The lambda is mutable so that its own count goes down from one tick to the next. A tick
    // without a box leaves it as it is.
    QObject::connect(timer, &QTimer::timeout, [timer, count]() mutable {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
            // deleteLater, because the timer is still sending the signal that runs this code.
            if (--count == 0)
                timer->deleteLater();
        }
    });
    timer->start(50);
}

}

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpFillsEveryPage();
    void secondActivationDoesNothing();
    void emptyAccountListLeavesTheIdEmpty();
    void failedStartUpKeepsPlaceholders_data();
    void failedStartUpKeepsPlaceholders();
    void hintsFollowTheFocus();
    void messageBoxLeavesColourAndHint();
    void focusMovedUnderBoxesLeavesAndEnters();
    void questionAnswers_data();
    void questionAnswers();
    void boxesReadLikeTheWindow_data();
    void boxesReadLikeTheWindow();
    void activeTabCaptionIsRed();
    void wideningKeepsPanelsAndCloseButton();
    void longHintWrapsClearOfCloseButton();
    void altCClosesOnEveryPage_data();
    void altCClosesOnEveryPage();
    void focusMovesWrapAroundTheTabOrder();
    void pageKeysWorkFromEveryControl_data();
    void pageKeysWorkFromEveryControl();
    void focusedButtonIsPressedByKeys_data();
    void focusedButtonIsPressedByKeys();
    void gridHighlightFollowsTheCursor();
    void columnsSizedForWhatTheyHold_data();
    void columnsSizedForWhatTheyHold();
    void currentCellIsFramed_data();
    void currentCellIsFramed();
    void gridModelStaysConsistent();
};

// Covers the state right after start-up: the cash book in front, its date field focused and
// coloured, and one row in each of the two grids.
void TestMainWindow::startUpFillsEveryPage()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;

    QCOMPARE(w.pc->currentWidget(), static_cast<QWidget*>(w.ts5));
    QCOMPARE(focused(), static_cast<QWidget*>(w.ts5->d12dtE));
    QCOMPARE(controlColor(w.ts5->d12dtE), QColor(255, 255, 0));
    QCOMPARE(w.a0P->text(), QStringLiteral("↑↓で日付が変わります"));
    QCOMPARE(w.ts5->d12dtE->text(), QStringLiteral("2022/10/07"));
    QCOMPARE(w.ts1->a01idE->text(), QStringLiteral("1"));
    QCOMPARE(w.ts1->a02nmL->text(), QStringLiteral("ゆうちょ(例)"));
    QCOMPARE(w.ts1->a03knL->text(), QStringLiteral("1234567"));
    QCOMPARE(w.ts5->d10modL->text(), QStringLiteral("新規"));
    QCOMPARE(w.ts1->a11modL->text(), QStringLiteral("新規"));
    QCOMPARE(w.ts1->dg1->model()->rowCount(), 1);
    QCOMPARE(w.ts5->dg4->model()->rowCount(), 1);
    QVERIFY(f.dialogs.shown.isEmpty());
    // Before they are filled, controls show their own object name, so a text equal to that name
    // marks one that start-up missed.
    for (const auto* field : w.findChildren<QLineEdit*>())
        QVERIFY2(field->text() != field->objectName(), qPrintable(field->objectName()));
    for (const auto* label : w.findChildren<QLabel*>())
        QVERIFY2(label->text() != label->objectName(), qPrintable(label->objectName()));
    QVERIFY(w.StatusBar1->currentMessage().isEmpty());
}

// Leaves an unsaved entry and empties the table behind the window's back, then activates the
// window twice more. If start-up ran again, the entry, the empty table or the grid's old row count
// would give it away.
void TestMainWindow::secondActivationDoesNothing()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    // Return moves on from the date field, so the digits land in d13sgE.
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClicks(focused(), "123");
    f.exec("delete from AKZGIO");

    // Activation is tried both as an event from the system and as a direct call.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    w.FormActivate();

    QCOMPARE(w.ts5->d13sgE->text(), QStringLiteral("123"));
    QCOMPARE(f.column("select count(*) from AKZGIO"), QStringList{"0"});
    // The grid still shows the row deleted above, which means that the table was not read again.
    QCOMPARE(w.ts5->dg4->model()->rowCount(), 1);
}

void TestMainWindow::emptyAccountListLeavesTheIdEmpty()
{
    MainWindowFixture f;
    // The seed row breaks this table's rule, so the account list stays empty.
    f.exec("create table AKZLST(KID Integer check (KID > 100), SD Integer, SYU nchar(10), KNAM nchar(40),"
           " TNO nchar(10), KZNO nchar(20), BKO nchar(60))");
    QVERIFY(f.start());
    TmavoF& w = *f.window;

    // Empty and not the placeholder a01idE: start-up did run and found no account to show.
    QCOMPARE(w.ts1->a01idE->text(), QString());
    QCOMPARE(w.ts1->a02nmL->text(), QString());
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(w.ts5->d12dtE->text(), QStringLiteral("2022/10/07"));
    // An empty account id must not be taken as a sign that start-up is still to come, so this
    // entry has to survive another activation.
    w.ts5->d13sgE->setText("5");
    w.FormActivate();
    QCOMPARE(w.ts5->d13sgE->text(), QStringLiteral("5"));
}

// Empty content means that no file is written at all. A %1 in the expected error stands for the
// ledger's path.
void TestMainWindow::failedStartUpKeepsPlaceholders_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("error");
    QTest::newRow("no file") << QString() << "no such table: AAATBN.";
    QTest::newRow("not a database") << "this is not a database, just text that fills a page"
                                    << "%1 は Mavo の台帳ではありません(SQLite のデータベースではないファイルです)";
}

void TestMainWindow::failedStartUpKeepsPlaceholders()
{
    QFETCH(QString, content);
    QFETCH(QString, error);
    MainWindowFixture f(TestLedger::Start::Empty);
    if (!content.isEmpty()) {
        // The file object ends with this block, which closes the file and flushes its content
        // before start() opens it.
        QFile file(f.ledger.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 51 characters taken 100 times make 5100 bytes.
        file.write(content.toUtf8().repeated(100));
    }
    // start() succeeds even so: the window comes up and the trouble is reported in a box.
    QVERIFY(f.start());
    TmavoF& w = *f.window;

    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].kind, ScriptedDialogs::Kind::Error);
    QCOMPARE(f.dialogs.shown[0].text, error.arg(f.ledger.databasePath()));
    // Fields that still show their object names prove that start-up stopped before filling the
    // pages.
    QCOMPARE(w.ts5->d12dtE->text(), QStringLiteral("d12dtE"));
    QCOMPARE(w.ts1->a01idE->text(), QStringLiteral("a01idE"));
    QCOMPARE(w.a0P->text(), QStringLiteral("a0P"));
    // Holds for the first row too, although the test itself wrote no file there.
    QVERIFY(QFile::exists(f.ledger.databasePath()));
}

void TestMainWindow::hintsFollowTheFocus()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    const QColor yellow(255, 255, 0);
    // A control on a hidden page cannot take the focus, so its page is brought to the front first.
    w.pc->setCurrentWidget(w.ts1);

    w.ts1->a01idE->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w.a0P->text(), QStringLiteral("↑↓ｷｰで口座が変わります"));
    w.ts1->a13dtE->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w.a0P->text(), QStringLiteral("↑↓ｷｰで日付が変わります"));
    // Leaving a field has to take its colour away, or two fields would look active at once.
    QVERIFY(controlColor(w.ts1->a01idE) != yellow);
    QCOMPARE(controlColor(w.ts1->a13dtE), yellow);

    QTest::keyClick(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), static_cast<QWidget*>(w.ts1->a14kbE));
    // This field has no hint of its own, and the previous one must not stay behind.
    QCOMPARE(w.a0P->text(), QString());
    QCOMPARE(controlColor(w.ts1->a14kbE), yellow);

    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused(), static_cast<QWidget*>(w.ts1->a13dtE));
    QCOMPARE(w.a0P->text(), QStringLiteral("↑↓ｷｰで日付が変わります"));
    QVERIFY(controlColor(w.ts1->a14kbE) != yellow);
}

void TestMainWindow::messageBoxLeavesColourAndHint()
{
    // The ledger comes first because the two objects below are built on it, and C++ destroys the
    // three in the opposite order.
    TestLedger ledger;
    Tdm dm;
    TmavoF w(dm);
    w.show();
    // Without an active window there is no focus widget, and the focus checks below would have
    // nothing to look at.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QLineEdit* date = w.ts5->d12dtE;
    QCOMPARE(focused(), static_cast<QWidget*>(date));
    // February has no 30th day, so the Up key cannot step the date and brings up a box.
    date->setText("2023/02/30");

    BoxCloser box;
    // Armed first, as the key press below does not return until the box is closed.
    box.closeWith(Qt::Key_Return);
    QTest::keyClick(date, Qt::Key_Up);

    QCOMPARE(box.text, QStringLiteral("日付を確認してください"));
    QCOMPARE(box.title, programTitle());
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    // Ctrl+C copies the message alone, without the title or the button.
    QCOMPARE(box.copied, box.text);
    QCOMPARE(date->text(), QStringLiteral("2023/02/30"));
    // The box took the focus for a while, yet the field has to look entered again, with its colour
    // and its hint.
    QCOMPARE(controlColor(date), QColor(255, 255, 0));
    QCOMPARE(w.a0P->text(), QStringLiteral("↑↓で日付が変わります"));
}

// The program moves the focus while its boxes are up; the move arrives as
// the window becomes active again, and still leaves the old control and
// enters the new one.
void TestMainWindow::focusMovedUnderBoxesLeavesAndEnters()
{
    TestLedger ledger;
    Tdm dm;
    TmavoF w(dm);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    CashBookPage& p = *w.ts5;
    const QColor yellow(255, 255, 0);

    // The recalculation empties the date field; entered, it takes the date
    // of the grid's row again.
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The recalculation button comes just before the date field in the tab order.
    QCOMPARE(focused(), static_cast<QWidget*>(p.d01czgB));
    // Two boxes follow one another here, and each needs its own Enter.
    answerBoxes(2);
    QTest::keyClick(p.d01czgB, Qt::Key_Return);
    // The desktop activates the window again as the box closes; the headless
    // platform leaves that to the test.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(focused(), static_cast<QWidget*>(p.d12dtE));
    // The date is filled in only when the field is really entered, so this checks more than where
    // the focus is.
    QCOMPARE(p.d12dtE->text(), QStringLiteral("2022/10/07"));
    QCOMPARE(controlColor(p.d12dtE), yellow);
    QCOMPARE(w.a0P->text(), QStringLiteral("↑↓で日付が変わります"));

    // A row without amounts: the deposit field is left for the date field.
    QTest::keyClick(focused(), Qt::Key_Return);
    // Return goes from the date to d13sgE and then to d14ngE; both amounts stay empty.
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused(), static_cast<QWidget*>(p.d14ngE));
    answerBoxes(1);
    QTest::keyClick(focused(), Qt::Key_R, Qt::AltModifier);
    // Waits until the box is gone and the window is inactive, so that the call below is a true
    // activation and brings the delayed focus change with it.
    QTRY_VERIFY(!QApplication::activeModalWidget() && !w.isActiveWindow());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(focused(), static_cast<QWidget*>(p.d12dtE));
    // The field left behind has to lose its colour even though the focus moved while the window
    // was inactive.
    QVERIFY(controlColor(p.d14ngE) != yellow);
    QCOMPARE(controlColor(p.d12dtE), yellow);
    QCOMPARE(w.a0P->text(), QStringLiteral("↑↓で日付が変わります"));
}

// Keys, modifiers and answers are kept as int, so no meta-type has to be declared for them.
void TestMainWindow::questionAnswers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("answer");
    QTest::newRow("enter takes the default yes") << int(Qt::Key_Return) << 0 << int(Dialogs::Answer::Yes);
    QTest::newRow("alt+n") << int(Qt::Key_N) << int(Qt::AltModifier) << int(Dialogs::Answer::No);
    // Esc is reported as None, which lets a caller tell a dismissed question from a clear No.
    QTest::newRow("esc is neither") << int(Qt::Key_Escape) << 0 << int(Dialogs::Answer::None);
}

void TestMainWindow::questionAnswers()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    QWidget parent;
    parent.show();
    MessageBoxDialogs dialogs(&parent);
    BoxCloser box;
    // question() below blocks until this key closes the box, and the return value then shows how
    // the key was read.
    box.closeWith(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(dialogs.question("残しますか?")), answer);
    QCOMPARE(box.title, QStringLiteral("確認"));
    QCOMPARE(box.icon, QMessageBox::Question);
    // The & marks the letter that works with Alt, which is what the alt+n row relies on.
    QCOMPARE(box.buttons, (QStringList{"はい(&Y)", "いいえ(&N)"}));
}

// The number selects the call in the test's switch; 3 falls to its default branch.
void TestMainWindow::boxesReadLikeTheWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("information") << 0;
    QTest::newRow("question") << 1;
    QTest::newRow("confirmation") << 2;
    QTest::newRow("error") << 3;
}

// The real boxes are written in the window's font and stand in the middle of
// the window, wherever the window is.
void TestMainWindow::boxesReadLikeTheWindow()
{
    QFETCH(int, kind);
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    // Moved away from its first position, so that a box placed by the screen and not by the window
    // would be off centre.
    w.move(40, 30);
    QTest::qWait(50);
    MessageBoxDialogs dialogs(&w);
    // Filled by the timer while the box is up, since the box can no longer be asked once the call
    // below has returned.
    QFont font;
    QRect box;
    QTimer::singleShot(100, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown)
            return;
        font = shown->font();
        box = shown->frameGeometry();
        // Esc closes all four kinds, whatever buttons they have.
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    const QString text = QStringLiteral("台帳を確認してください");
    switch (kind) {
    case 0: dialogs.information(text); break;
    case 1: dialogs.question(text); break;
    case 2: dialogs.confirm(text); break;
    default: dialogs.error(text); break;
    }
    QCOMPARE(font.pixelSize(), w.font().pixelSize());
    QCOMPARE(font.family(), w.font().family());
    // Frames are compared, title bars included, as that is what is centred on the screen.
    const QPoint offset = box.center() - w.frameGeometry().center();
    // The horizontal and vertical distances are added up: 2 and 1 pixels off make 3 and pass, 3
    // and 2 make 5 and fail.
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("box %1,%2 %3x%4, window %5,%6 %7x%8")
                                                           .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                                           .arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
}

void TestMainWindow::activeTabCaptionIsRed()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QTabBar* tabs = f.window->pc->tabBar();
    // The current tab needs more than 20 red pixels, enough for a caption, while the others may
    // not have a single one.
    const auto check = [tabs] {
        const QImage image = tabs->grab().toImage();
        for (int i = 0; i < tabs->count(); ++i) {
            const int red = redPixels(image, tabs->tabRect(i));
            QVERIFY2(i == tabs->currentIndex() ? red > 20 : red == 0, qPrintable(tabs->tabText(i)));
        }
    };
    check();
    // Esc leaves the page's field for the tab bar, where the arrow keys switch pages.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(focused(), static_cast<QWidget*>(tabs));
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(f.window->pc->currentWidget(), static_cast<QWidget*>(f.window->ts1));
    // The second pass shows that the red moved with the page and did not stay on the first tab.
    check();
}

void TestMainWindow::wideningKeepsPanelsAndCloseButton()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    // Taken before the resize, because the grid is checked by how much it grows.
    const int gridHeight = w.ts5->dg4->height();
    w.resize(w.width() + 300, w.height() + 150);
    QTest::qWait(50);

    // right() is the last pixel inside the button, so adding 1 gives the edge that has to stay 12
    // pixels from the panel's end.
    QCOMPARE(w.BitBtn1->geometry().right() + 1, w.a0P->width() - 12);
    QCOMPARE(w.a0P->height(), 44);
    QCOMPARE(w.StatusBar1->height(), 19);
    QCOMPARE(w.ts5->findChild<QFrame*>("a52P")->height(), 120);
    // The panels keep their heights, so the whole 150 pixels go to the grid.
    QCOMPARE(w.ts5->dg4->height(), gridHeight + 150);
}

namespace {

// Where the hint panel's caption is drawn: the pixels that differ from the
// panel without it, the close button left out.
QRect captionDrawn(TmavoF& w, const QString& hint)
{
    // The button is hidden for both images, so that only the caption can make them differ.
    w.BitBtn1->hide();
    w.setHint(QString());
    const QImage empty = w.a0P->grab().toImage();
    w.setHint(hint);
    const QImage shown = w.a0P->grab().toImage();
    w.BitBtn1->show();
    QRect drawn;
    // Starts as a null rectangle; uniting it with the first differing pixel gives that pixel
    // alone. With no difference it stays null and its height is 0.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != empty.pixel(x, y))
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn;
}

}

// A hint wider than the panel's room runs onto a second line within the
// panel, none of it under the close button.
void TestMainWindow::longHintWrapsClearOfCloseButton()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    const QString hint = QStringLiteral("後続の 12 行の残高を更新しました。"
                                        "CNT 1234 の行は日付順から外れています(F6ｷｰで日付順に並べ替えます)");
    // Makes sure that the hint cannot fit on one line beside the button; otherwise the test would
    // prove nothing about wrapping.
    QVERIFY(w.a0P->fontMetrics().horizontalAdvance(hint) > w.BitBtn1->x());

    const QRect drawn = captionDrawn(w, hint);
    QVERIFY2(drawn.right() < w.BitBtn1->x(), qPrintable(QStringLiteral("drawn to x %1").arg(drawn.right())));
    // Taller than one line of the font, so the text was wrapped and not cut off at the right.
    QVERIFY2(drawn.height() > w.a0P->fontMetrics().height(),
             qPrintable(QStringLiteral("drawn %1 pixels high").arg(drawn.height())));
    // Free rows above and below show that neither line is clipped by the panel.
    QVERIFY(drawn.top() > 0 && drawn.bottom() < w.a0P->height() - 1);
}

void TestMainWindow::altCClosesOnEveryPage_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page < 5; ++page)
        QTest::newRow(qPrintable(QString::number(page))) << page;
}

void TestMainWindow::altCClosesOnEveryPage()
{
    QFETCH(int, page);
    MainWindowFixture f;
    QVERIFY(f.start());
    f.window->pc->setCurrentIndex(page);
    // The tab bar belongs to no page, so the key has to work for the window as a whole.
    f.window->pc->tabBar()->setFocus();
    QTest::keyClick(focused(), Qt::Key_C, Qt::AltModifier);
    // Gives the closing time to happen through the event loop before the window is looked at.
    QTest::qWait(200);
    QVERIFY(!f.window->isVisible());
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestMainWindow::focusMovesWrapAroundTheTabOrder()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    // The last control on the page, followed by the close button, the tab bar and then the page's
    // first control. Three steps forward and three back end where they began.
    w.ts5->dg4->setFocus();
    w.nextControl();
    QCOMPARE(focused(), static_cast<QWidget*>(w.BitBtn1));
    w.nextControl();
    QCOMPARE(focused(), static_cast<QWidget*>(w.pc->tabBar()));
    w.nextControl();
    QCOMPARE(focused(), static_cast<QWidget*>(w.ts5->d01czgB));
    w.previousControl();
    w.previousControl();
    w.previousControl();
    QCOMPARE(focused(), static_cast<QWidget*>(w.ts5->dg4));
}

// Columns: the page to start on, the object name of the focused control, the key, and the page
// expected afterwards. Going back from page 0 gives 7 and going on from 7 gives 0, so the
// switching wraps around.
void TestMainWindow::pageKeysWorkFromEveryControl_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    const int ctrl = Qt::ControlModifier;
    // Ctrl+Shift+Tab arrives in Qt as Key_Backtab with both modifiers.
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("cash book date, Ctrl+Tab") << 0 << "d12dtE" << int(Qt::Key_Tab) << ctrl << 1;
    QTest::newRow("cash book grid, Ctrl+Tab") << 0 << "dg4" << int(Qt::Key_Tab) << ctrl << 1;
    QTest::newRow("cash book grid, Ctrl+Shift+Tab") << 0 << "dg4" << int(Qt::Key_Backtab) << ctrlShift << 7;
    QTest::newRow("ledger grid, Ctrl+PgDown") << 1 << "dg1" << int(Qt::Key_PageDown) << ctrl << 2;
    QTest::newRow("ledger account id, Ctrl+PgUp") << 1 << "a01idE" << int(Qt::Key_PageUp) << ctrl << 0;
    QTest::newRow("summary grid, Ctrl+PgUp") << 2 << "dg2" << int(Qt::Key_PageUp) << ctrl << 1;
    QTest::newRow("account list grid, Ctrl+Tab") << 3 << "dg3" << int(Qt::Key_Tab) << ctrl << 4;
    QTest::newRow("account list grid, Ctrl+Shift+Tab") << 3 << "dg3" << int(Qt::Key_Backtab) << ctrlShift << 2;
    QTest::newRow("account list cell editor, Ctrl+PgDown") << 3 << "editor" << int(Qt::Key_PageDown) << ctrl << 4;
    QTest::newRow("csv button, Ctrl+Tab") << 4 << "c8rdB" << int(Qt::Key_Tab) << ctrl << 5;
    QTest::newRow("close button, Ctrl+PgDown") << 4 << "BitBtn1" << int(Qt::Key_PageDown) << ctrl << 5;
    QTest::newRow("charts, Ctrl+Tab") << 6 << "e02chG" << int(Qt::Key_Tab) << ctrl << 7;
    QTest::newRow("categories grid, Ctrl+Tab") << 7 << "dg8" << int(Qt::Key_Tab) << ctrl << 0;
    QTest::newRow("charts, Ctrl+PgUp") << 6 << "e02chG" << int(Qt::Key_PageUp) << ctrl << 5;
}

// Qt's tab-widget keys switch pages whichever control has the focus, grids
// included, and leave the focus on the page shown.
void TestMainWindow::pageKeysWorkFromEveryControl()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    w.pc->setCurrentIndex(page);
    // No object name but a marker: the cell editor does not exist until F2 opens it.
    if (control == u"editor") {
        w.ts3->dg3->setFocus();
        QTest::keyClick(w.ts3->dg3, Qt::Key_F2);
        QVERIFY(w.ts3->dg3->cellEditor());
        w.ts3->dg3->cellEditor()->setFocus();
    } else {
        w.findChild<QWidget*>(control)->setFocus();
    }
    QTest::keyClick(focused(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.pc->currentIndex(), expected);
    // The close button lies outside the pages, so with the focus there the new page need not
    // receive it.
    if (control != u"BitBtn1")
        QVERIFY(w.pc->currentWidget()->isAncestorOf(focused()));
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestMainWindow::focusedButtonIsPressedByKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("space") << int(Qt::Key_Space);
}

void TestMainWindow::focusedButtonIsPressedByKeys()
{
    QFETCH(int, key);
    MainWindowFixture f;
    QVERIFY(f.start());
    // Refusing keeps the recalculation from running, so the question is the only box to expect.
    f.dialogs.answers << Dialogs::Answer::No;
    f.window->ts5->d01czgB->setFocus();
    QTest::keyClick(focused(), Qt::Key(key));
    // Leaves time for a click that takes effect late, or for a second one, before the boxes are
    // compared with exactly one question.
    QTest::qWait(200);
    QCOMPARE(f.dialogs.texts(), QStringList{"現金残高を再計算しますか?"});
}

void TestMainWindow::gridHighlightFollowsTheCursor()
{
    MainWindowFixture f;
    f.exec(createCashBook);
    QVERIFY(f.start());
    DataGrid* grid = f.window->ts5->dg4;
    // Collects the rows that are blue in every column, so a row painted only in part does not
    // count.
    const auto blueRows = [grid] {
        const QImage image = grid->viewport()->grab().toImage();
        QList<int> rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            bool all = true;
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                all = all && isBlue(image, cellCorner(grid, row, column));
            if (all)
                rows << row;
        }
        return rows;
    };
    // The window opens on the last of the three rows, index 2.
    QCOMPARE(blueRows(), QList<int>{2});
    f.dm.qgg.first();
    // The cursor was moved while the focus stayed in the date field, so the highlight does not
    // depend on the grid having the focus.
    QCOMPARE(focused(), static_cast<QWidget*>(f.window->ts5->d12dtE));
    QCOMPARE(blueRows(), QList<int>{0});
    QCOMPARE(grid->currentIndex().row(), 0);

    grid->setFocus();
    // The other direction: a key in the grid moves the cursor, from record 0 to 1.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(f.dm.qgg.recNo(), 1);
    QCOMPARE(blueRows(), QList<int>{1});

    f.exec(QStringLiteral("delete from AKZGIO"));
    // Reads the table again, since the deletion went past the cursor.
    f.window->ts5->uq4(EntryOperation::Load);
    QCOMPARE(grid->model()->rowCount(), 0);
    const QImage empty = grid->viewport()->grab().toImage();
    // Every third pixel each way is enough to find a leftover row, which is far larger than that.
    for (int y = 0; y < empty.height(); y += 3) {
        for (int x = 0; x < empty.width(); x += 3)
            QVERIFY(!isBlue(empty, {x, y}));
    }
}

// numbers lists the columns that also have an upper limit; the others are only checked for being
// wide enough.
void TestMainWindow::columnsSizedForWhatTheyHold_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("summary") << 2 << "dg2" << QStringList{"SD", "KID", "ZG"};
    QTest::newRow("account list") << 3 << "dg3" << QStringList{"KID", "SD"};
}

// The grids whose pages set no widths give each column what its field holds:
// at the designed size every column is in view, no value is cut, and a number
// column is as wide as its widest value or its title.
void TestMainWindow::columnsSizedForWhatTheyHold()
{
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(QStringList, numbers);
    MainWindowFixture f;
    // Long half-width names, a seven-digit amount and a NULL give columns of very different needs.
    // The tables are made before start() so that they are read at start-up.
    f.exec("create table AKZLST (KID Integer, SD Integer, SYU nchar(10), KNAM nchar(40), TNO nchar(10),"
           " KZNO nchar(20), BKO nchar(60));"
           "insert into AKZLST values (1, 1, '普通', 'ﾐﾂﾋﾞｼUFJｷﾞﾝｺｳ ｼﾝｼﾞｭｸ', '058', '1234567', 'ｷｭｳﾖﾌﾘｺﾐ'),"
           " (12, 2, '定期', 'ゆうちょ(例)', '101', '7654321', NULL);"
           "create table AKZDTY (CNT Integer, KID Integer, DT nchar(10), KB Integer, HG Integer, UG Integer,"
           " ZG Integer, TYO nchar(60));"
           "insert into AKZDTY values (1, 1, '2023/01/01', 3, NULL, 1250000, 1250000, '給与振込'),"
           " (2, 12, '2023/01/02', 3, NULL, 5000, 5000, '繰越');");
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    // A date after both movements, so that the summary has rows when its button is clicked.
    w.ts2->b01dtE->setText(QStringLiteral("2023/12/31"));
    w.ts2->b02skB->click();
    w.pc->setCurrentIndex(page);
    QTest::qWait(20);
    auto* g = w.findChild<DataGrid*>(grid);
    const QAbstractItemModel* model = g->model();
    QVERIFY(model->rowCount() > 0);
    const QFontMetrics metrics = g->fontMetrics();
    int total = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int widest = 0;
        // Measures the text as displayed, in the grid's own font, to get the narrowest width that
        // cuts nothing.
        for (int row = 0; row < model->rowCount(); ++row)
            widest = qMax(widest, metrics.horizontalAdvance(model->index(row, c).data().toString()));
        QVERIFY2(g->columnWidth(c) >= widest + 4, qPrintable(name));
        // With a widest value of 50 pixels and a title of 20, the column may be 54 to 74 pixels
        // wide.
        if (numbers.contains(name))
            QVERIFY2(g->columnWidth(c) <= qMax(widest, metrics.horizontalAdvance(name)) + 24, qPrintable(name));
        total += g->columnWidth(c);
    }
    // Within the viewport's width no column has to be scrolled into view.
    QVERIFY2(total <= g->viewport()->width(), qPrintable(QString::number(total)));
}

void TestMainWindow::currentCellIsFramed_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("focus");
    // Each of the four grids is tried without and with the focus, as the frame has to be there in
    // both cases.
    for (const bool focus : {false, true}) {
        const char* suffix = focus ? ", focused" : "";
        QTest::addRow("cash book%s", suffix) << 0 << "dg4" << focus;
        QTest::addRow("ledger%s", suffix) << 1 << "dg1" << focus;
        QTest::addRow("summary%s", suffix) << 2 << "dg2" << focus;
        QTest::addRow("account list%s", suffix) << 3 << "dg3" << focus;
    }
}

// The current cell of the current row has a frame of its own, in every grid,
// and the frame follows the current column.
void TestMainWindow::currentCellIsFramed()
{
    QFETCH(int, page);
    QFETCH(QString, grid);
    QFETCH(bool, focus);
    MainWindowFixture f;
    QVERIFY(f.start());
    TmavoF& w = *f.window;
    // Late enough to take in the existing rows, so that the summary grid is not empty.
    w.ts2->b01dtE->setText(QStringLiteral("2099/12/31"));
    w.ts2->b02skB->click();
    w.pc->setCurrentIndex(page);
    auto* g = w.findChild<DataGrid*>(grid);
    QVERIFY(g->model()->rowCount() > 0);
    // Only the column is chosen here; the row stays the one the cursor is on.
    g->setCurrentIndex(g->model()->index(g->cursor().recNo(), 1));
    if (focus)
        g->setFocus();
    // Looks for yellow one pixel inside the cell's left edge at half height, where a frame shows
    // but the text hardly reaches.
    const auto framed = [g](int column) {
        const QImage image = g->viewport()->grab().toImage();
        const QRect cell = g->visualRect(g->model()->index(g->cursor().recNo(), column));
        const QColor c = image.pixelColor(cell.left() + 1, cell.center().y());
        return c.red() > 200 && c.green() > 200 && c.blue() < 80;
    };
    QVERIFY(framed(1));
    // Both neighbours are checked, because a frame around the whole row would pass the check
    // above.
    QVERIFY(!framed(0));
    QVERIFY(!framed(2));
    g->setCurrentIndex(g->model()->index(g->cursor().recNo(), 2));
    QVERIFY(framed(2));
    // The old cell has to be redrawn without its frame when the column changes.
    QVERIFY(!framed(1));
}

void TestMainWindow::gridModelStaysConsistent()
{
    MainWindowFixture f;
    f.exec(createCashBook);
    QVERIFY(f.start());
    // Listens to the model's signals for as long as it lives and reports any broken rule as a
    // failure of this test, so the steps below need few checks of their own.
    QAbstractItemModelTester tester(f.window->ts5->dg4->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.dm.qgg.first();
    f.dm.qgg.next();
    // A move, a reset and a close change the model in different ways, and each has to announce
    // itself properly.
    f.window->ts5->ud5(CashBookPage::View::Reset);
    f.dm.qgg.close();
    QCOMPARE(f.window->ts5->dg4->model()->rowCount(), 0);
    // Closing removes the rows but keeps the column titles. CNT is the first column of the table,
    // yet it stands at index 5 in the grid.
    QCOMPARE(f.window->ts5->dg4->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("CNT"));
}

// Supplies main() with a QApplication, which the widgets need. The include below brings in the moc
// output for the class declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

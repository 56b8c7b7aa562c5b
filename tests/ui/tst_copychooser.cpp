/*
 * Opens the modal list of copies through MessageBoxDialogs, presses keys in it and checks which
 * index comes back. As chooseCopy holds the test until the box closes, the keys are queued
 * beforehand with whenShown and run from the event loop while the box is up. The same callback
 * notes the rows, titles and font, which are compared once the answer is there.
 */
#include <QtTest>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTableWidget>
#include <QWidget>

#include "Dialogs.h"
#include "Style.h"

namespace {

const QList<QStringList> copies{
    {QStringLiteral("2024/01/05 10:16:02"), QStringLiteral("残高再計算"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("120 KB")},
    {QStringLiteral("2024/01/05 10:15:40"), QStringLiteral("CSV 読込"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("120 KB")},
    {QStringLiteral("2024/01/05 09:00:00"), QStringLiteral("起動"), QStringLiteral("読めません"), QStringLiteral("読めません"), QStringLiteral("1 KB")},
};

// Acts on the box once it has the keyboard.
void whenShown(const std::function<void(QWidget*)>& act)
{
    // Each try is a fresh zero timer, so the event loop can go on building the box between tries.
    // Keys sent before a widget inside the box has the focus would go elsewhere or nowhere.
    QTimer::singleShot(0, [act] {
        QWidget* box = QApplication::activeModalWidget();
        QWidget* focused = QApplication::focusWidget();
        if (box && focused && focused->window() == box)
            act(box);
        else
            whenShown(act);
    });
}

QList<QStringList> shownRows(const QTableWidget& table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < table.columnCount(); ++column)
            texts << table.item(row, column)->text();
        // Every cell must have an item, as item() gives null for a cell that was never set.
        rows << texts;
    }
    return rows;
}

}

// The real list of copies, driven by its keys.
class TestCopyChooser : public QObject {
    Q_OBJECT

private slots:
    void chosenByKeys_data();
    void chosenByKeys();
};

void TestCopyChooser::chosenByKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("chosen");
    QTest::newRow("Enter takes the newest") << QList<int>{Qt::Key_Return} << 0;
    QTest::newRow("↓↓ Enter") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 2;
    // The choice starts on row 0, so the keys go 1, 2, 1 and Enter takes 1.
    QTest::newRow("↓↓↑ keypad Enter") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Enter} << 1;
    // Four steps down from row 0 stop at 2, the last of the three rows, with no wrap to the top.
    QTest::newRow("↓ past the oldest") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 2;
    QTest::newRow("Esc chooses none") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << -1;
}

void TestCopyChooser::chosenByKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, chosen);
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MessageBoxDialogs dialogs(&window);

    QList<QStringList> rows;
    QStringList titles;
    QFont font;
    // Capturing by reference works because the callback runs while chooseCopy is still on the
    // stack. What the table shows is copied out here, so nothing below depends on the table
    // outliving the box.
    whenShown([&](QWidget* box) {
        const auto* table = box->findChild<QTableWidget*>();
        rows = shownRows(*table);
        for (int column = 0; column < table->columnCount(); ++column)
            titles << table->horizontalHeaderItem(column)->text();
        font = table->font();
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // A key that failed to close the box fails the test rather than
        // leaving it open for ever.
        QTimer::singleShot(0, box, [box] {
            // The box is the timer's context, so this is dropped if the box has already been
            // destroyed.
            if (box->isVisible())
                static_cast<QDialog*>(box)->done(QDialog::Rejected);
        });
    });
    const std::optional<int> answer = dialogs.chooseCopy(copies);

    // No choice comes back as an empty optional; -1 stands for it since no row has that index.
    QCOMPARE(answer.value_or(-1), chosen);
    QCOMPARE(rows, copies);
    QCOMPARE(titles, (QStringList{"日時", "操作", "現金出納の行", "口座明細の行", "大きさ"}));
    QCOMPARE(font, windowFont());
}

QTEST_MAIN(TestCopyChooser)
#include "tst_copychooser.moc"

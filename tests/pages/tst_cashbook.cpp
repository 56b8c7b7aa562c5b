#include <QtTest>

#include <QLabel>
#include <QLineEdit>

#include "CashBookPage.h"
#include "MainWindowFixture.h"

class TestCashBook : public QObject {
    Q_OBJECT

private slots:
    void startsInNewMode();
};

void TestCashBook::startsInNewMode()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    QCOMPARE(f.window->ts5->d10modL->text(), QStringLiteral("新規"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.window->ts5->d12dtE));
}

QTEST_MAIN(TestCashBook)
#include "tst_cashbook.moc"

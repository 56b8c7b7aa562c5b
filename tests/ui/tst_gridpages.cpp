#include <QtTest>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QScrollBar>

#include "Builder.h"
#include "DataModule.h"
#include "DataFixture.h"
#include "DataGrid.h"
#include "CountIndex.h"
#include "Schema.h"
#include "ScriptedDialogs.h"
#include "TestLedger.h"

namespace {

constexpr int rowCount = 1000;

// A grid over a cash book of a thousand rows, CNT 1 to 1000, its model
// checked all along.
struct Fixture {
    TestLedger ledger;
    Tdm dm;
    Builder b{dm.builderSources(), [](const QString&) {}};
    ScriptedDialogs dialogs;
    DataGrid* grid = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;

    Fixture()
    {
        dm.csq.open(ledger.databasePath());
        b.stdb = QStringLiteral("csq");
        b.stnm = QStringLiteral("AKZGIO");
        b.ucSql(SqlKind::CreateTable);
        b.uexSql();
        createCountIndex(dm.csq, QStringLiteral("AKZGIO"));
        dm.csq.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                   "insert into AKZGIO (CNT, TYO) select i, 'r' || i from n")
                        .arg(rowCount));
        b.swh = QStringLiteral(" order by CNT ");
        b.ucSql(SqlKind::Select);
        dm.qgg.setSql(b.sqw);
        dm.qgg.open();
        grid = new DataGrid(QStringLiteral("grid"), dialogs, dm.qgg,
                            {{QStringLiteral("CNT"), QString()}, {QStringLiteral("TYO"), QString()}}, nullptr);
        tester = std::make_unique<QAbstractItemModelTester>(grid->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid->resize(400, 300);
        grid->show();
        grid->activateWindow();
    }
    ~Fixture()
    {
        tester.reset();
        delete grid;
    }

    bool start() { return QTest::qWaitForWindowActive(grid) && (grid->setFocus(), grid->hasFocus()); }
    int current() const { return dm.qgg.field(QStringLiteral("CNT")).asInteger(); }
    // The CNT of the first row in sight.
    int top() const
    {
        return grid->model()->index(grid->rowAt(0), 0).data().toInt();
    }
    int stored() const
    {
        return fixture::literalRows(dm.csq.handle(), QStringLiteral("select count(*) from AKZGIO")).value(0).toInt();
    }
};

void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

}

// The grid over a cursor that reads on demand moves and shows exactly as it
// would over every row.
class TestGridPages : public QObject {
    Q_OBJECT

private slots:
    void upFromTheEndKeepsTheRowsInSight();
    void downAndPageDownReadOn();
    void scrollingReadsTheRows();
    void scrollingUpReadsTheRowsAbove();
    void rowReadBackReadsNothingElse();
};

// Rows read in above the first row in sight do not move what is shown: each
// Up above the top scrolls by one row, as over a grid holding every row.
void TestGridPages::upFromTheEndKeepsTheRowsInSight()
{
    Fixture f;
    QVERIFY(f.start());
    press(Qt::Key_End, 1, Qt::ControlModifier);
    QCOMPARE(f.current(), rowCount);
    QVERIFY(f.dm.qgg.recordCount() < rowCount);

    press(Qt::Key_Up, 300);
    QCOMPARE(f.current(), rowCount - 300);
    QCOMPARE(f.top(), rowCount - 300);
    press(Qt::Key_PageUp, 200);
    QCOMPARE(f.current(), 1);
    QCOMPARE(f.top(), 1);
}

// Down on the last row read goes on to the next row instead of adding one.
void TestGridPages::downAndPageDownReadOn()
{
    Fixture f;
    QVERIFY(f.start());
    press(Qt::Key_Down, 300);
    QCOMPARE(f.current(), 301);
    QCOMPARE(f.dm.qgg.state(), Cursor::State::Browse);
    press(Qt::Key_PageDown, 100);
    QCOMPARE(f.current(), rowCount);
    QCOMPARE(f.stored(), rowCount);
    press(Qt::Key_Down);
    QCOMPARE(f.dm.qgg.state(), Cursor::State::Insert);
}

void TestGridPages::scrollingReadsTheRows()
{
    Fixture f;
    QVERIFY(f.start());
    QScrollBar* bar = f.grid->verticalScrollBar();
    for (int tries = 0; tries < 20 && f.grid->model()->rowCount() < rowCount; ++tries) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    QCOMPARE(f.grid->model()->rowCount(), rowCount);
    QCOMPARE(f.grid->model()->index(rowCount - 1, 1).data().toString(), QStringLiteral("r1000"));
}

// The scroll bar taken to its top reads the rows above, and the rows in
// sight stay where they were.
void TestGridPages::scrollingUpReadsTheRowsAbove()
{
    Fixture f;
    QVERIFY(f.start());
    press(Qt::Key_End, 1, Qt::ControlModifier);
    const int held = f.grid->model()->rowCount();
    const int firstHeld = rowCount - held + 1;
    QScrollBar* bar = f.grid->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCoreApplication::processEvents();
    QVERIFY(f.grid->model()->rowCount() > held);
    QCOMPARE(f.top(), firstHeld);
}

// A stored row read back in its place, as after a registration, leaves the
// rows held as they were: the view passing over the first row while the
// cursor reloads reads no page above it.
void TestGridPages::rowReadBackReadsNothingElse()
{
    Fixture f;
    QVERIFY(f.start());
    press(Qt::Key_End, 1, Qt::ControlModifier);
    const int held = f.grid->model()->rowCount();
    for (int added = 1; added <= 3; ++added) {
        const int count = rowCount + added;
        f.dm.csq.exec(QStringLiteral("insert into AKZGIO (CNT, TYO) values (%1, 'r%1')").arg(count));
        f.dm.qgg.reopenLast(f.dm.qgg.sql(), QString::number(count));
        QCoreApplication::processEvents();
        QCOMPARE(f.current(), count);
        QCOMPARE(f.grid->model()->rowCount(), held + added);
    }
}

QTEST_MAIN(TestGridPages)
#include "tst_gridpages.moc"

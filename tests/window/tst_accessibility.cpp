/*
 * Reads the main window through Qt's accessibility interfaces, as a screen reader does, and
 * compares what it finds with the Japanese captions. QtTest calls init before each test function,
 * and again for each data row, so every case gets a newly started window, which cleanup destroys.
 * The tests find widgets by type or object name, then take their words through spoken or
 * childNames, or walk the interface itself for label relations and table cells.
 */
#include <QtTest>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "MainWindowFixture.h"

namespace {

// Qt makes the interface on the first query and keeps it in its own cache, so callers must not
// delete what they get here. An object that has no interface gives null.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString spoken(QObject* object, QAccessible::Text text = QAccessible::Name)
{
    QAccessibleInterface* iface = accessible(object);
    // The marker makes a failed comparison show that the interface is absent, which an empty
    // string would not tell from an empty name.
    return iface ? iface->text(text) : QStringLiteral("<not accessible>");
}

// The names a screen reader reads for the children of an item view or tab
// strip that have the given role, in order.
QStringList childNames(QWidget* widget, QAccessible::Role role)
{
    QStringList names;
    QAccessibleInterface* iface = accessible(widget);
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        // The role picks out the wanted children: a table also has its cells among them, and a tab
        // strip its two scroll buttons.
        if (child && child->role() == role)
            names << child->text(QAccessible::Name);
    }
    return names;
}

}

// A screen reader can name every control of the window, and the grids
// announce their column titles.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyControlHasAName();
    void namesFromCaptions_data();
    void namesFromCaptions();
    void fieldsAreLabelledByTheirCaptions();
    void gridsAnnounceColumnTitles_data();
    void gridsAnnounceColumnTitles();
    void pageTabsAreNamed();

private:
    std::unique_ptr<MainWindowFixture> f;
};

void TestAccessibility::init()
{
    f = std::make_unique<MainWindowFixture>();
    // If the window does not start, QtTest leaves out the test function, so the tests can use f
    // without checking it.
    QVERIFY(f->start());
}

void TestAccessibility::cleanup()
{
    f.reset();
}

void TestAccessibility::everyControlHasAName()
{
    // Collects the failures instead of stopping at the first, so that one run names every control
    // concerned, as object name and class, for example d12dtE(QLineEdit).
    QStringList unnamed;
    for (QWidget* w : f->window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)
                             || qobject_cast<QLabel*>(w) || qobject_cast<QAbstractItemView*>(w)
                             || qobject_cast<QTabBar*>(w);
        // A grid's inner parts (its cell editor, its headers) belong to the
        // grid, which names them.
        const bool insideGrid = qobject_cast<QAbstractItemView*>(w->parentWidget())
                                || qobject_cast<QAbstractItemView*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                                      : nullptr);
        // A label without text shows nothing and has nothing to say: the
        // count labels in new mode.
        const auto* label = qobject_cast<QLabel*>(w);
        // For a widget that is no label the pointer is null and this is false, so a button or
        // field without text must still have a name.
        const bool empty = label && label->text().isEmpty();
        // The name is trimmed because one made only of spaces would leave a screen reader with
        // nothing to say.
        if (control && !insideGrid && !empty && spoken(w).trimmed().isEmpty())
            unnamed << w->objectName() + u'(' + QString::fromLatin1(w->metaObject()->className()) + u')';
    }
    QCOMPARE(unnamed.join(u","), QString());
}

void TestAccessibility::namesFromCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // An empty text here is checked too: the control must then have no description.
    QTest::addColumn<QString>("description");

    QTest::newRow("cash book date") << "d12dtE" << "日付" << "";
    QTest::newRow("cash book withdrawal") << "d13sgE" << "出金額" << "";
    QTest::newRow("cash book deposit") << "d14ngE" << "入金額" << "";
    QTest::newRow("cash book balance") << "d15zgE" << "残高" << "";
    QTest::newRow("cash book description") << "d16tyE" << "摘要" << "";
    QTest::newRow("account id") << "a01idE" << "口座ID" << "";
    QTest::newRow("ledger date") << "a13dtE" << "日付" << "";
    QTest::newRow("ledger category") << "a14kbE" << "区分" << "";
    QTest::newRow("ledger payment") << "a15hgE" << "払額" << "";
    QTest::newRow("ledger receipt") << "a16ugE" << "受額" << "";
    QTest::newRow("ledger balance") << "a17zgE" << "残高" << "";
    QTest::newRow("ledger description") << "a18tyoE" << "摘要" << "";
    QTest::newRow("summary date") << "b01dtE" << "残高集計日" << "";
    // The Alt letter belongs to the keyboard, not to the name: a caption such as 登録(&R) must be
    // read without the brackets and the letter.
    QTest::newRow("register, without its Alt letter") << "d17rgB" << "登録" << "";
    QTest::newRow("summary build") << "b02skB" << "集計" << "";
    QTest::newRow("recalculation") << "a04rcB" << "残高再計算" << "";
    QTest::newRow("close") << "BitBtn1" << "閉じる" << "";
    // 書出 alone does not say what is exported, so the description adds the texts of the button's
    // row, joined by spaces.
    QTest::newRow("first export, by its table row")
        << "c1mwtB" << "書出" << "口座明細 明細.CSV AKZDTY";
    QTest::newRow("last import, by its table row")
        << "c8rdB" << "読込" << "現金出納表 現金.CSV AKZGIO";
    QTest::newRow("cash book grid") << "dg4" << "現金出納" << "";
    QTest::newRow("account list grid") << "dg3" << "口座編集" << "";
    QTest::newRow("categories grid") << "dg8" << "費目" << "";
    QTest::newRow("mode label, by its text") << "d10modL" << "新規" << "";
}

void TestAccessibility::namesFromCaptions()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    auto* widget = f->window->findChild<QWidget*>(control);
    // A control name that matches nothing ends the row here, before spoken is asked about a null
    // widget.
    QVERIFY(widget);
    QCOMPARE(spoken(widget), name);
    QCOMPARE(spoken(widget, QAccessible::Description), description);
}

// The relation lets a screen reader say which caption a field belongs to.
void TestAccessibility::fieldsAreLabelledByTheirCaptions()
{
    for (QLineEdit* field : f->window->findChildren<QLineEdit*>()) {
        // A grid's cell editor is a child of the grid's viewport, so the grid is its grandparent.
        // Such editors have no caption of their own and are passed over. The grandparent may be
        // null, which the cast passes on as null.
        if (qobject_cast<QAbstractItemView*>(field->parentWidget()->parentWidget()))
            continue;
        const auto labels = accessible(field)->relations(QAccessible::Label);
        // Exactly one caption is required: with none, first() below would have nothing to return,
        // and with two the field's caption would be ambiguous.
        QVERIFY2(labels.size() == 1, qPrintable(field->objectName()));
        // The relation and the name must agree, so that a field is not announced by one caption
        // and linked to another.
        QCOMPARE(labels.first().first->text(QAccessible::Name), spoken(field));
    }
}

void TestAccessibility::gridsAnnounceColumnTitles_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("cash book") << "dg4" << QStringList{"日付", "出金額", "入金額", "残高", "摘要", "CNT"};
    QTest::newRow("ledger") << "dg1" << QStringList{"日付", "区分", "払額", "受額", "残高", "摘要", "CNT", "KID"};
    QTest::newRow("summary") << "dg2" << QStringList{"SD", "KID", "口座名", "日付", "残高", "摘要", "SDT"};
    QTest::newRow("account list")
        << "dg3" << QStringList{"KID", "SD", "種別", "口座名", "支店番号", "口座番号", "備考"};
    QTest::newRow("categories") << "dg8" << QStringList{"区分", "費目", "大費目", "振替", "読み"};
}

void TestAccessibility::gridsAnnounceColumnTitles()
{
    QFETCH(QString, grid);
    QFETCH(QStringList, titles);
    auto* view = f->window->findChild<QAbstractItemView*>(grid);
    QVERIFY(view);
    // The titles are checked by three routes that a screen reader may take: the header children
    // here, then the column descriptions, then the headers named by a cell. The lists are compared
    // in order, so a moved column fails as well.
    QCOMPARE(childNames(view, QAccessible::ColumnHeader), titles);

    QAccessibleTableInterface* table = accessible(view)->tableInterface();
    QVERIFY(table);
    QStringList described;
    for (int column = 0; column < table->columnCount(); ++column)
        described << table->columnDescription(column);
    QCOMPARE(described, titles);
    // A cell names the title of its column as its header.
    if (table->rowCount() > 0) {
        // An empty grid has no cell to ask. The comparison above has shown that there are as many
        // columns as titles, so the last index exists: 5 for the six titles of dg4.
        QAccessibleInterface* cell = table->cellAt(0, titles.size() - 1);
        QVERIFY(cell && cell->tableCellInterface());
        QStringList headers;
        for (QAccessibleInterface* header : cell->tableCellInterface()->columnHeaderCells()) {
            // The name is read before the header cell is deleted. Registering the cell yields the
            // id that deletion asks for.
            headers << header->text(QAccessible::Name);
            // Qt hands out new header cells here that nobody else keeps.
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
        }
        // One entry is expected, so a cell that named further headers would fail too.
        QCOMPARE(headers, QStringList{titles.last()});
    }
}

void TestAccessibility::pageTabsAreNamed()
{
    // The tabs come in the order of the strip, so this also fixes the order of the eight pages.
    QCOMPARE(childNames(f->window->findChild<QTabBar*>(), QAccessible::PageTab),
             (QStringList{"現金出納", "口座明細", "残高集計", "口座編集", "CSV", "明細取込", "推移", "費目"}));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

#include <utility>

#include <QtTest>

#include <QLabel>
#include <QLineEdit>

#include "CashBookPage.h"
#include "Keyboard.h"
#include "LedgerPage.h"
#include "MainWindowFixture.h"
#include "PageControl.h"
#include "Numbers.h"
#include "SqlText.h"
#include "TypedAmount.h"
#include "TypedDate.h"

using namespace Keyboard;

namespace {

// One entry field, what the registration needs in it to go through, the
// column and class that stores it, and for an amount whether it is paid
// out (-1) or received (1).
struct EntryField {
    QString name;
    QString valid;
    QString column;
    bool character;
    int length;
    int direction = 0;
};

const QList<EntryField> cashFields{{"d12dtE", "2024/01/02", "DT", true, 10},
                              {"d13sgE", "100", "SG", false, 0, -1},
                              {"d14ngE", "", "NG", false, 0, 1},
                              {"d15zgE", "-90", "ZG", false, 0},
                              {"d16tyE", "ﾒﾓ", "TYO", true, 60}};
const QList<EntryField> ledgerFields{{"a13dtE", "2024/01/02", "DT", true, 10},
                                {"a14kbE", "12", "KB", false, 0},
                                {"a15hgE", "100", "HG", false, 0, -1},
                                {"a16ugE", "", "UG", false, 0, 1},
                                {"a17zgE", "-90", "ZG", false, 0},
                                {"a18tyoE", "ﾒﾓ", "TYO", true, 60}};

// The whole text arrives at once, as an input method commits it. The keys go
// to the field even where a date field left with no date kept the focus.
void enter(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
}

bool isDate(const EntryField& field)
{
    return field.column == u"DT";
}

// The registration works the balance out whatever was typed over it.
bool isBalance(const EntryField& field)
{
    return field.column == u"ZG";
}

// What a column holds for the typed text once stored: a date completed, an
// amount as the plain number it was typed as.
QString stored(const EntryField& field, const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("NULL");
    if (isDate(field))
        return TypedDate::read(text, QDate::currentDate()).value();
    return field.character ? leftCharacters(text, field.length) : TypedAmount::read(text).value();
}

bool storable(const EntryField& field, const QString& text)
{
    if (isBalance(field))
        return true;
    if (text.contains(QChar(0)))
        return false;
    if (isDate(field))
        return TypedDate::read(text.left(10), QDate::currentDate()).has_value();
    if (field.character)
        return true;
    const std::optional<QString> amount = TypedAmount::read(text);
    return amount && Numbers::isInt(*amount);
}

// The balance the registration works out for these texts: the last stored
// row's less what is paid out plus what is received.
qint64 balanceOf(MainWindowFixture& f, const QString& table, const QList<EntryField>& fields,
                 const EntryField& hostile, const QString& text)
{
    qint64 balance =
        f.column(QStringLiteral("select ifnull(ZG, 0) from %1 order by CNT desc limit 1").arg(table)).value(0).toLongLong();
    for (const EntryField& field : fields) {
        const QString typed = &field == &hostile ? text : field.valid;
        if (field.direction != 0 && !typed.isEmpty() && storable(field, typed))
            balance += field.direction * TypedAmount::read(typed)->toLongLong();
    }
    return balance;
}

}

// Whatever is typed into an entry field either is stored as typed (cut to
// its column's length) or is refused with a message naming the field; no
// text ever changes what a statement does, and nothing stored is lost.
class TestHostileTyping : public QObject {
    Q_OBJECT

private slots:
    void entryFields_data();
    void entryFields();
};

void TestHostileTyping::entryFields_data()
{
    QTest::addColumn<bool>("ledger");
    QTest::addColumn<QString>("text");

    const QList<std::pair<const char*, QString>> texts{
        {"quotes", QStringLiteral("'\"''")},
        {"statement", QStringLiteral("'); drop table AKZGIO; --")},
        {"wildcards", QStringLiteral("%_%")},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"outside the BMP", QStringLiteral("😀𠮷😀𠮷😀𠮷😀𠮷😀𠮷😀𠮷")},
        {"10,000 characters", QString(10000, u'亜')},
        {"full-width digits", QStringLiteral("１２３")},
        {"past 32 bits", QStringLiteral("4294967296")},
        {"smallest integer", QStringLiteral("-2147483648")}};
    for (bool ledger : {false, true}) {
        for (const auto& [name, text] : texts)
            QTest::addRow("%s, %s", ledger ? "ledger" : "cash book", name) << ledger << text;
    }
}

void TestHostileTyping::entryFields()
{
    QFETCH(bool, ledger);
    QFETCH(QString, text);
    const QList<EntryField>& fields = ledger ? ledgerFields : cashFields;
    const QString table = ledger ? QStringLiteral("AKZDTY") : QStringLiteral("AKZGIO");
    MainWindowFixture f;
    QVERIFY(f.start());
    QWidget* page = ledger ? static_cast<QWidget*>(f.window->ts1) : static_cast<QWidget*>(f.window->ts5);
    f.window->pc->setCurrentWidget(page);

    for (const EntryField& field : fields) {
        const QStringList before = f.column(QStringLiteral("select quote(CNT)||quote(%1) from %2 order by rowid")
                                                .arg(field.column, table));
        const qint64 balance = balanceOf(f, table, fields, field, text);
        for (const EntryField& other : fields)
            enter(page->findChild<QLineEdit*>(other.name), &other == &field ? text : other.valid);
        f.dialogs.shown.clear();

        press(Qt::Key_R, Qt::AltModifier);
        QTest::qWait(200);

        const QStringList after = f.column(QStringLiteral("select quote(CNT)||quote(%1) from %2 order by rowid")
                                               .arg(field.column, table));
        QCOMPARE(after.mid(0, before.size()), before);
        QCOMPARE(f.column(QStringLiteral("select count(*) from sqlite_master where name = 'AKZGIO'")),
                 QStringList{"1"});
        if (storable(field, text) && std::in_range<int>(balance)) {
            QCOMPARE(f.dialogs.texts(), QStringList());
            QCOMPARE(after.size(), before.size() + 1);
            QCOMPARE(f.column(QStringLiteral("select %1 from %2 where rowid = (select max(rowid) from %2)")
                                  .arg(field.column, table)),
                     QStringList{isBalance(field) ? QString::number(balance) : stored(field, text)});
        } else {
            QCOMPARE(f.dialogs.shown.size(), 1);
            QCOMPARE(f.dialogs.shown.first().kind, ScriptedDialogs::Kind::Information);
            QCOMPARE(after, before);
        }
    }
}

QTEST_MAIN(TestHostileTyping)
#include "tst_hostile_typing.moc"

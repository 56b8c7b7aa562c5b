/*
 * Makes the example ledger in three steps: an empty ledger is created, the generator fills it, and
 * the program's own window builds the balance summary. Each step reports failure as a message and
 * success as an empty string, so the first message ends the work and reaches the caller.
 */
#include "ExampleLedger.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "DataModule.h"
#include "Dialogs.h"
#include "Errors.h"
#include "MainWindow.h"
#include "NewLedger.h"
#include "SummaryPage.h"

namespace {

// Yes to every question; any other box means the build went wrong, and its
// text is kept for the caller.
class QuietDialogs : public Dialogs {
public:
    void information(const QString& text) override { keep(text); }
    Answer question(const QString&) override { return Answer::Yes; }
    bool confirm(const QString&) override { return false; }
    void error(const QString& text) override { keep(text); }
    std::unique_ptr<Progress> progress(const QString&) override { return std::make_unique<SilentProgress>(); }
    std::optional<int> chooseCopy(const QList<QStringList>&) override { return std::nullopt; }
    std::optional<QString> chooseFileToRead(const QString&) override { return std::nullopt; }

    // Empty as long as no information or error box has appeared, which buildSummary passes on as
    // success.
    QString firstText;

private:
    void keep(const QString& text)
    {
        // The first message is kept, since later ones may only follow from it.
        if (firstText.isEmpty())
            firstText = text;
    }
};

// The window works in the current directory, as it does when started.
QString buildSummary(const QString& folder, const QString& asOf)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    // Declared outside the block so that its text can still be read after the window and the data
    // module are destroyed; both are gone before the directory is switched back.
    QuietDialogs dialogs;
    {
        Tdm dm;
        TmavoF window(dm, &dialogs);
        guarded(dialogs, [&] {
            // The window is never shown, so its activation is called by hand before the date is
            // entered.
            window.FormActivate();
            window.ts2->b01dtE->setText(asOf);
            window.ts2->uq2(SummaryPage::Operation::Build);
        });
    }
    QDir::setCurrent(previous);
    return dialogs.firstText;
}

}

LedgerShape exampleShape()
{
    LedgerShape shape;
    shape.accounts = 6;
    shape.groups = 3;
    shape.ledgerRows = 480;
    shape.cashRows = 320;
    shape.first = QDate(2024, 1, 1);
    shape.days = 366;
    shape.seed = 2024;
    return shape;
}

QString exampleSummaryDate()
{
    const LedgerShape shape = exampleShape();
    // The first day counts as one of the days: 2024/01/01 plus 365 gives 2024/12/31.
    return shape.first.addDays(shape.days - 1).toString(QStringLiteral("yyyy/MM/dd"));
}

QString makeExampleLedger(const QString& folder)
{
    // Returning here keeps the removal below away from a file this call did not create.
    const QString created = createLedger(folder);
    if (!created.isEmpty())
        return created;
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("SQDB.DB"));
    QString failure = fillLedger(path, exampleShape());
    if (failure.isEmpty())
        failure = buildSummary(folder, exampleSummaryDate());
    // The file is this run's own: a half-made example would only mislead.
    if (!failure.isEmpty())
        QFile::remove(path);
    return failure;
}

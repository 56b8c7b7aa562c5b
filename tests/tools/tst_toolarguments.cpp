/*
 * Starts each ledger tool as a process of its own in a fresh temporary folder, then checks its
 * exit code, its output and that the folder is still empty. Qt Test runs the data method first and
 * then the test once for each row it added. Either tool gets the same four rows: a help request
 * must end with 0, an unknown option with 2.
 */
#include <QtTest>

// The ledger tools take a folder, and options only as options: asking for
// help or giving an option they do not know makes nothing.
class TestToolArguments : public QObject {
    Q_OBJECT

private slots:
    void optionsMakeNothing_data();
    void optionsMakeNothing();
};

void TestToolArguments::optionsMakeNothing_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");

    for (const QString tool : {QStringLiteral(MAVO_NEWDB), QStringLiteral(MAVO_EXAMPLE)}) {
        const QString name = QFileInfo(tool).fileName();
        QTest::addRow("%s --help", qPrintable(name)) << tool << QStringList{"--help"} << 0 << "使い方";
        QTest::addRow("%s -h", qPrintable(name)) << tool << QStringList{"-h"} << 0 << "使い方";
        QTest::addRow("%s unknown option", qPrintable(name))
            << tool << QStringList{"--hepl"} << 2 << "--hepl";
        QTest::addRow("%s unknown option before a folder", qPrintable(name))
            << tool << QStringList{"-x", "folder"} << 2 << "-x";
    }
}

void TestToolArguments::optionsMakeNothing()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);

    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(tool, arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    // Help is looked for on standard output and a refusal on standard error, so a text sent to the
    // wrong stream fails the row.
    const QString printed =
        QString::fromUtf8(exitCode == 0 ? process.readAllStandardOutput() : process.readAllStandardError());
    QVERIFY2(printed.contains(output), qPrintable(printed));
    // Hidden is listed too, so even a dot file left behind counts.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestToolArguments)
#include "tst_toolarguments.moc"

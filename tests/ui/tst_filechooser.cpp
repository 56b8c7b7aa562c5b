/*
 * Opens the file dialog through MessageBoxDialogs and checks that it starts in the folder passed
 * in and shows Japanese texts. The dialog is modal, so chooseFileToRead does not return until it
 * closes; a zero timer set beforehand fires inside the dialog's event loop, copies out the folder
 * and the words, and rejects it. The checks then work on those copies.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeView>

#include "Dialogs.h"

namespace {

// What the open dialog shows in words: its labels, its buttons with their
// tips, and the titles of its file list.
QStringList wordsOf(const QFileDialog& dialog)
{
    QStringList words;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        words << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        words << button->text() << button->toolTip();
    const QAbstractItemModel* files = dialog.findChild<QTreeView*>()->model();
    for (int column = 0; column < files->columnCount(); ++column)
        words << files->headerData(column, Qt::Horizontal).toString();
    // QString() equals any empty string, so labels without text and buttons without a tip drop out
    // here.
    words.removeAll(QString());
    return words;
}

}

// The dialog F4 opens to choose a statement file.
class TestFileChooser : public QObject {
    Q_OBJECT

private slots:
    void speaksJapaneseInTheFolderGiven();
};

void TestFileChooser::speaksJapaneseInTheFolderGiven()
{
    QTemporaryDir folder;
    QWidget window;
    window.show();
    MessageBoxDialogs dialogs(&window);
    QString opened;
    QStringList words;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Without a file dialog the copies stay empty, and the folder comparison below fails.
        if (!dialog)
            return;
        opened = dialog->directory().absolutePath();
        words = wordsOf(*dialog);
        dialog->reject();
    });
    QCOMPARE(dialogs.chooseFileToRead(folder.path()), std::nullopt);
    QCOMPARE(opened, folder.path());
    for (const char* word : {"場所:", "ファイル名(&N):", "種類:", "開く(&O)", "キャンセル", "戻る", "上のフォルダ",
                                "名前", "大きさ", "更新日時"})
        QVERIFY2(words.contains(QString::fromUtf8(word)), word);
    // Two Latin letters in a row count as English; the single access letter in 開く(&O) does not.
    const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
    for (const QString& word : words)
        QVERIFY2(!english.match(word).hasMatch(), qPrintable(word));
}

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"

#pragma once

#include <optional>

#include <QFileDialog>
#include <QTranslator>

// The words Qt's file dialog and its file list show, in Japanese, for as long
// as it lives. No translation of Qt is installed with the program.
class FileDialogWords : public QTranslator {
public:
    FileDialogWords();
    ~FileDialogWords() override;
    FileDialogWords(const FileDialogWords&) = delete;
    FileDialogWords& operator=(const FileDialogWords&) = delete;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
};

// The dialog that chooses a file to read, in Japanese and in the window's
// font whatever the desktop's language: Qt's own dialog rather than the
// platform's, with its words given while it is open.
class FileChooser {
public:
    FileChooser(const QString& folder, QWidget* parent);

    // Shows the dialog until a file is chosen or the dialog is closed.
    std::optional<QString> choose();

private:
    FileDialogWords words_;  // first: the dialog reads its words as it is built
    QFileDialog dialog_;
};

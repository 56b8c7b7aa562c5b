/*
 * Runs Qt's own file dialog with Japanese texts. Building a FileChooser installs its translator in
 * the application, then creates the dialog, whose texts are looked up in a fixed table; choose
 * runs it and hands back the selected path. Destruction goes the other way round, so the dialog is
 * gone before its translator is removed.
 */
#include "FileChooser.h"

#include <map>
#include <string_view>

#include <QCoreApplication>

#include "Style.h"

namespace {

// Matched by the English text alone: the words are installed only while the
// dialog is open, and nothing else shown then asks for these texts.
const std::map<std::string_view, const char16_t*> words{
    {"Look in:", u"場所:"},
    {"Back", u"戻る"},
    {"Go back", u"前のフォルダに戻ります"},
    {"Forward", u"進む"},
    {"Go forward", u"次のフォルダに進みます"},
    {"Parent Directory", u"上のフォルダ"},
    {"Go to the parent directory", u"上のフォルダに移ります"},
    {"Create New Folder", u"新しいフォルダ"},
    {"Create a New Folder", u"新しいフォルダを作ります"},
    {"List View", u"一覧"},
    {"Change to list view mode", u"名前だけを並べます"},
    {"Detail View", u"詳細"},
    {"Change to detail view mode", u"大きさと日時も並べます"},
    {"Sidebar", u"よく使う場所"},
    {"List of places and bookmarks", u"よく使う場所"},
    {"Files", u"ファイル"},
    {"Files of type:", u"種類:"},
    {"File &name:", u"ファイル名(&N):"},
    {"&Open", u"開く(&O)"},
    {"Open", u"開く"},
    {"Cancel", u"キャンセル"},
    {"&Rename", u"名前を変える(&R)"},
    {"&Delete", u"削除(&D)"},
    {"Show &hidden files", u"隠しファイルを表示(&H)"},
    {"&New Folder", u"新しいフォルダ(&N)"},
    {"New Folder", u"新しいフォルダ"},
    {"Recent Places", u"最近の場所"},
    {"Computer", u"コンピュータ"},
    {"Name", u"名前"},
    {"Size", u"大きさ"},
    {"Type", u"種類"},
    {"Kind", u"種類"},
    {"Date Modified", u"更新日時"},
    {"Folder", u"フォルダ"},
    {"File", u"ファイル"},
    {"%1 File", u"%1 ファイル"},
    {"Drive", u"ドライブ"},
    {"Unknown", u"不明"},
    {"%1\nFile not found.\nPlease verify the correct file name was given.",
     u"%1\nファイルが見つかりません。\nファイル名を確かめてください。"},
    {"%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     u"%1\nフォルダが見つかりません。\nフォルダ名を確かめてください。"},
    {"Are you sure you want to delete '%1'?", u"'%1' を削除しますか?"},
    {"'%1' is write protected.\nDo you want to delete it anyway?", u"'%1' は書き込みが禁止されています。\nそれでも削除しますか?"},
    {"Could not delete directory.", u"フォルダを削除できませんでした。"},
};

}

FileDialogWords::FileDialogWords()
{
    // The application does not own the translator; the destructor has to take it out again before
    // the object disappears.
    QCoreApplication::installTranslator(this);
}

FileDialogWords::~FileDialogWords()
{
    QCoreApplication::removeTranslator(this);
}

QString FileDialogWords::translate(const char*, const char* sourceText, const char*, int) const
{
    // A null text is caught here because the table's string_view key cannot be built from a null
    // pointer.
    const auto word = sourceText ? words.find(sourceText) : words.end();
    // A null string tells Qt that this translator has no entry, and it goes on to other
    // translators or the source text. "Files" gives "ファイル"; a text not in the table stays English.
    return word == words.end() ? QString() : QString::fromUtf16(word->second);
}

FileChooser::FileChooser(const QString& folder, QWidget* parent)
    : dialog_(parent, QStringLiteral("読み込むファイル"), folder,
              QStringLiteral("CSV ファイル (*.csv *.CSV);;すべてのファイル (*)"))
{
    // The platform's dialog would speak the desktop's language.
    dialog_.setOption(QFileDialog::DontUseNativeDialog);
    // Limits the selection to one file that exists, which is why choose needs only the first
    // entry.
    dialog_.setFileMode(QFileDialog::ExistingFile);
    dialog_.setFont(windowFont());
}

std::optional<QString> FileChooser::choose()
{
    // exec blocks until the dialog closes. An accepted dialog with an empty selection counts as
    // closed without a choice, so constFirst is never called on an empty list.
    if (dialog_.exec() != QDialog::Accepted || dialog_.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog_.selectedFiles().constFirst();
}

#pragma once

#include <optional>

#include <QString>

class QCoreApplication;

// The command line of a tool that takes one folder: either the folder, or the
// exit status once the usage or a refusal has been printed. An option is
// never taken for a folder name; "--" lets a folder start with "-".
struct FolderArgument {
    QString folder;
    std::optional<int> exitStatus;
};

// usage is the tool's one-line usage; without a folder given, the current
// directory is taken when optional is true.
FolderArgument folderArgument(const QCoreApplication& app, const QString& usage, bool optional);

#pragma once

#include <QString>

// A file renamed into a folder survives a power cut only once the folder is
// synced too. Nothing is reported: the file is in its place either way, and
// a folder that cannot be opened holds no rename to keep.
void syncFolder(const QString& folder);

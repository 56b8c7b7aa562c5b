/*
 * Builds one icon from the files in the embedded resource folder :/icons.
 */
#include "ProgramIcon.h"

#include <QDir>

QIcon programIcon()
{
    Q_INIT_RESOURCE(icon);
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& name : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}

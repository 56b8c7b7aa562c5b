/*
 * Flushes a directory to disk through a short-lived descriptor.
 */
#include "SyncFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>

void syncFolder(const QString& folder)
{
    // O_DIRECTORY makes opening anything but a folder fail.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

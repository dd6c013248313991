/*
 * Opens files only when the open descriptor proves them regular. The open is made non-blocking and
 * without truncation, checked with fstat, then made blocking and truncated if asked. The QFile
 * overload maps Qt open modes to these flags and hands the descriptor over.
 */
#include "engine/regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString reasonOf(int errorNumber)
{
    return qt_error_string(errorNumber);
}

void setError(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

int openFlagsOf(QIODevice::OpenMode mode)
{
    int flags = 0;
    // ReadWrite is tested as a whole first because its bits include WriteOnly's.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags = O_RDWR | O_CREAT;
    else if (mode & QIODevice::WriteOnly)
        flags = O_WRONLY | O_CREAT;
    else
        flags = O_RDONLY;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    if (mode & QIODevice::Truncate)
        flags |= O_TRUNC;
    return flags;
}

} // namespace

int openRegularFile(const QString &path, int flags, QString *error, unsigned mode)
{
    // O_TRUNC waits until the file is known to be regular: truncating a device is not harmless.
    const bool truncate = flags & O_TRUNC;
    const int fd = ::open(QFile::encodeName(path).constData(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC,
                          mode_t(mode));
    if (fd < 0) {
        setError(error, reasonOf(errno));
        return -1;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        setError(error, QStringLiteral("not a regular file"));
        return -1;
    }
    // Clearing O_NONBLOCK and truncating happen only after the regular-file check has passed.
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags < 0 || ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0
        || (truncate && ::ftruncate(fd, 0) != 0)) {
        // errno is read before close, which could overwrite it.
        setError(error, reasonOf(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool openRegularFile(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    const int fd = openRegularFile(file.fileName(), openFlagsOf(mode), error);
    if (fd < 0)
        return false;
    // With AutoCloseHandle the QFile closes fd from now on; if the open fails, fd is still ours
    // and is closed here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        setError(error, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

bool isSpecialFile(const QString &path)
{
    struct stat status = {};
    // stat follows links; a missing path, where stat fails, counts as not special.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

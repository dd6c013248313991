#include "platform/filelock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without O_NONBLOCK, opening a FIFO would wait for a writer. Only a regular
// file or a folder is ever locked; anything else counts as missing.
int openForLock(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))) {
        ::close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

} // namespace

bool isFileLocked(const QString &path)
{
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also drops the lock if we took it
    return locked;
}

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::lock(const QString &path, int timeoutMs)
{
    unlock();
    m_fd = openForLock(path);
    if (m_fd < 0)
        return errno == ENOENT;
    QElapsedTimer waited;
    waited.start();
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || waited.elapsed() >= timeoutMs) {
            unlock();
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void FileLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

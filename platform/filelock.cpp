#include "platform/filelock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int openForLock(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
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

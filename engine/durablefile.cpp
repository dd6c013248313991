#include "engine/durablefile.h"

#include "engine/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool endsInLineBreak(int fd, off_t size)
{
    char last = 0;
    return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

} // namespace

bool syncFolder(const QString &folder)
{
    const FileDescriptor fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

bool makeFolderDurably(const QString &folder)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (info.isDir())
        return true;
    const QString path = info.absoluteFilePath();
    const QString parent = info.absolutePath();
    if (parent == path || !makeFolderDurably(parent))
        return false;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST)
        return false;
    syncFolder(parent);
    return QFileInfo(path).isDir();
}

bool appendLineDurably(const QString &path, const QByteArray &firstLine, const QByteArray &line)
{
    const FileDescriptor fd(openRegularFile(path, O_RDWR | O_APPEND | O_CREAT));
    if (fd.get() < 0)
        return false;
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0)
        return false;
    QByteArray bytes;
    if (status.st_size == 0)
        bytes = firstLine;
    else if (!endsInLineBreak(fd.get(), status.st_size))
        bytes = "\n";
    bytes += line;
    // One write: O_APPEND then keeps another process's line whole beside ours.
    if (!writeAll(fd.get(), bytes) || ::fdatasync(fd.get()) != 0)
        return false;
    return status.st_size != 0 || syncFolder(QFileInfo(path).absolutePath());
}

bool cutTornLastLine(const QString &path)
{
    const FileDescriptor fd(openRegularFile(path, O_RDWR));
    if (fd.get() < 0)
        return !QFileInfo::exists(path);
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0)
        return false;
    off_t end = status.st_size;
    if (end == 0 || endsInLineBreak(fd.get(), end))
        return true;
    // Back to the last line end, a block at a time.
    char block[4096];
    while (end > 0) {
        const off_t start = end > off_t(sizeof block) ? end - off_t(sizeof block) : 0;
        const ssize_t read = ::pread(fd.get(), block, size_t(end - start), start);
        if (read != ssize_t(end - start))
            return false;
        const void *found = ::memrchr(block, '\n', size_t(read));
        if (found) {
            end = start + off_t(static_cast<const char *>(found) - block) + 1;
            break;
        }
        end = start;
    }
    return ::ftruncate(fd.get(), end) == 0 && ::fdatasync(fd.get()) == 0;
}

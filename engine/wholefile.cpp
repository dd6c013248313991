#include "engine/wholefile.h"

#include "engine/durablefile.h"
#include "engine/regularfile.h"
#include "engine/splitmix64.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Where the bytes must end up: the file a link names, as a save of a linked
// settings file has always written through the link.
QString targetOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

QString randomLetters(SplitMix64 &random)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString letters;
    for (int i = 0; i < 6; ++i)
        letters += QLatin1Char(Letters[random.next() % 52]);
    return letters;
}

// A temporary is in use while its writer holds its lock; a killed writer's
// lock went with it.
bool isAbandoned(const QString &temporary)
{
    const int fd = ::open(encoded(temporary).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    const bool abandoned = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(encoded(temporary).constData()) == 0;
    ::close(fd);
    return abandoned;
}

} // namespace

WholeFileWriter::WholeFileWriter(const QString &path, Mode mode)
    : m_path(mode == Mode::Replace ? targetOf(path) : QFileInfo(path).absoluteFilePath())
    , m_mode(mode)
{
}

WholeFileWriter::~WholeFileWriter()
{
    cancel();
}

bool WholeFileWriter::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    cancel();
    return false;
}

bool WholeFileWriter::open()
{
    if (m_mode == Mode::Replace && isSpecialFile(m_path))
        return fail(QStringLiteral("not a regular file"));
    struct stat old = {};
    const bool replaces = m_mode == Mode::Replace && ::stat(encoded(m_path).constData(), &old) == 0;
    SplitMix64 random(freshSeed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = m_path + QLatin1Char('.') + randomLetters(random) + QLatin1String(TemporaryFileSuffix);
        m_fd = ::open(encoded(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      replaces ? (old.st_mode & 07777) : 0666);
        if (m_fd < 0 && errno == EEXIST)
            continue;
        if (m_fd < 0)
            return fail(qt_error_string(errno));
        // Until the lock is held, a cleaner may have taken the file for a
        // killed writer's and removed it: then another name.
        struct stat made = {};
        if (::flock(m_fd, LOCK_EX) == 0 && ::fstat(m_fd, &made) == 0 && made.st_nlink > 0) {
            if (replaces)
                ::fchmod(m_fd, old.st_mode & 07777); // the umask narrowed it
            return true;
        }
        ::close(m_fd);
        m_fd = -1;
    }
    return fail(QStringLiteral("no free name for a temporary file"));
}

bool WholeFileWriter::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return fail(m_error.isEmpty() ? QStringLiteral("not open") : m_error);
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(qt_error_string(errno));
        if (written == 0)
            return fail(qt_error_string(ENOSPC));
        data += written;
        left -= written;
    }
    return true;
}

bool WholeFileWriter::flushToDisk()
{
    if (m_fd < 0)
        return fail(m_error.isEmpty() ? QStringLiteral("not open") : m_error);
    if (!m_flushed && ::fdatasync(m_fd) != 0)
        return fail(qt_error_string(errno));
    m_flushed = true;
    return true;
}

// The data is on disk; syncing the folder makes the new name survive a power
// cut too. The file is in place either way, so a failure there is not one of
// the write.
void WholeFileWriter::closeCommitted()
{
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
    syncFolder(QFileInfo(m_path).absolutePath());
}

bool WholeFileWriter::commit()
{
    if (m_mode == Mode::NewFile)
        return commitAsNew(m_path);
    if (!flushToDisk())
        return false;
    if (::rename(encoded(m_temporary).constData(), encoded(m_path).constData()) != 0)
        return fail(qt_error_string(errno));
    closeCommitted();
    return true;
}

bool WholeFileWriter::commitAsNew(const QString &path)
{
    m_nameTaken = false;
    if (!flushToDisk())
        return false;
    const bool renamed = renameWithoutReplacing(m_temporary, path);
    if (!renamed && errno == EEXIST) {
        m_nameTaken = true;
        return false;
    }
    if (!renamed)
        return fail(qt_error_string(errno));
    closeCommitted();
    return true;
}

void WholeFileWriter::cancel()
{
    if (m_fd < 0)
        return;
    ::unlink(encoded(m_temporary).constData());
    ::close(m_fd);
    m_fd = -1;
    m_temporary.clear();
}

bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error)
{
    WholeFileWriter writer(path);
    if (writer.open() && writer.write(bytes) && writer.commit())
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

bool canWriteWholeFile(const QString &path, QString *error)
{
    WholeFileWriter writer(path);
    if (writer.open())
        return true; // the destructor removes the empty temporary
    if (error)
        *error = writer.errorString();
    return false;
}

void removeLeftTemporaries(const QString &path)
{
    const QFileInfo target(targetOf(path));
    const QStringList names = target.dir().entryList(
        {target.fileName() + QStringLiteral(".??????") + QLatin1String(TemporaryFileSuffix)},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        isAbandoned(target.dir().filePath(name));
}

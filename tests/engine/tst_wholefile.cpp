/*
 * Checks the writer that replaces a file's bytes whole, with the checks that surround it.
 * writeWholeFile and WholeFileWriter must keep the old mode, write through a symlink to its
 * target, and on any failure leave the old bytes with nothing beside them. Anything but a regular
 * file is refused before writing. Failures are forced with RLIMIT_FSIZE or a small tmpfs, and
 * special files are made with mkfifo, mknod and a bound socket.
 */
#include "engine/regularfile.h"
#include "engine/wholefile.h"
#include "testfiles.h"

#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// After each failure the file must still hold exactly these bytes.
const QByteArray OldBytes = "the older file, which must stay byte for byte\n";

// Every name in the folder but the file itself: temporaries left behind.
QStringList othersIn(const QTemporaryDir &dir, const QString &keep)
{
    // Hidden and System are included so dot-files, FIFOs and sockets count as leftovers; with an
    // empty keep nothing is removed from the list.
    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot);
    names.removeAll(keep);
    return names;
}

// A UNIX socket bound at path; it stays as a file once its descriptor goes.
bool bindSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // sun_path must also hold a terminating NUL, which the zeroed address supplies, so a path of
    // its size or longer is refused.
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Writes are cut short past this many bytes of any file, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // The current limit and SIGXFSZ handler are saved for the destructor; ignoring SIGXFSZ
        // makes a write past the limit fail with EFBIG instead of killing the process.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved = {};
    void (*m_signal)(int) = nullptr;
};

// A tmpfs of the given size mounted on folder while it lives, where the
// user may mount one (root); isMounted() says whether it was.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, int bytes) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        // Mounting needs privilege; on failure m_mounted stays false and the test using it skips.
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        // The old file is far larger than the new bytes, so leftover old bytes after "new\n" would
        // show a partial overwrite.
        writeBytes(path, OldBytes + QByteArray(100000, 'x'));
        QString error;
        QVERIFY2(writeWholeFile(path, "new\n", &error), qPrintable(error));
        QCOMPARE(readBytes(path), QByteArray("new\n"));
        QCOMPARE(othersIn(dir, QStringLiteral("out.csv")), QStringList());
    }

    void keepsTheFilesPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("private.ini"));
        writeBytes(path, OldBytes);
        // The mode is narrowed first, so the replacement must carry 0600 over.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        QVERIFY(writeWholeFile(path, "new\n"));
        struct stat status = {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0600));
    }

    void writesThroughALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("real.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        writeBytes(target, OldBytes);
        QVERIFY(QFile::link(target, link));
        QVERIFY(writeWholeFile(link, "new\n"));
        // The link must stay a link while its target gets the bytes, so the write followed the
        // link instead of putting a regular file in its place.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(target), QByteArray("new\n"));
    }

    // Whatever cuts a write short, the older file stays as it was, nothing is
    // left beside it, and the reason is told.
    void failuresLeaveTheOldFile_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("limit"); // bytes: a file-size limit, or the size of a small disk
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // A 1-byte limit cuts the first write, and 4096 cuts partway through 100000 bytes; the
        // small disks fail with ENOSPC, whose message holds "space".
        QTest::newRow("file-size limit, cut short at once") << "limit" << 1 << QByteArray(5000, 'a') << "large";
        QTest::newRow("file-size limit, cut short in the middle")
            << "limit" << 4096 << QByteArray(100000, 'b') << "large";
        QTest::newRow("a full disk, at once") << "disk" << 8192 << QByteArray(100000, 'c') << "space";
        QTest::newRow("a full disk, in the middle") << "disk" << 65536 << QByteArray(200000, 'd') << "space";
    }

    void failuresLeaveTheOldFile()
    {
        QFETCH(QString, cause);
        QFETCH(int, limit);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        std::optional<SmallDisk> disk;
        if (cause == u"disk") {
            disk.emplace(dir.path(), limit);
            if (!disk->isMounted())
                QSKIP("only root may mount the small disk this case needs");
        }
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        writeBytes(path, OldBytes);
        if (disk)
            writeBytes(dir.filePath(QStringLiteral("filler")), QByteArray(limit / 2, 'f'));
        QString error;
        bool written;
        {
            std::optional<FileSizeLimit> cut;
            if (cause == u"limit")
                cut.emplace(rlim_t(limit));
            written = writeWholeFile(path, bytes, &error);
        }
        QVERIFY(!written);
        QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(readBytes(path), OldBytes);
        QStringList left = othersIn(dir, QStringLiteral("out.csv"));
        left.removeAll(QStringLiteral("filler"));
        QCOMPARE(left, QStringList());
    }

    // What is not a regular file is never replaced, and refused before anything is written.
    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a FIFO") << "link to fifo";
        QTest::newRow("a device") << "device";
        QTest::newRow("a link to a folder") << "link to folder";
        QTest::newRow("a socket") << "socket";
    }

    void specialFilesAreRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("special"));
        const QByteArray name = QFile::encodeName(path);
        if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"fifo") {
            QVERIFY(::mkfifo(name.constData(), 0644) == 0);
        } else if (kind == u"link to fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0644) == 0);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo")), path));
        } else if (kind == u"link to folder") {
            QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("folder"))));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder")), path));
        } else if (kind == u"socket") {
            QVERIFY(bindSocket(name));
        } else if (::mknod(name.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
            QSKIP("this user may not make a device node");
        }
        // The earlier state is kept to show that a folder is still a folder afterwards.
        const QFileInfo before(path);

        QString error;
        // Both the check and the write must refuse; afterwards the path is still not a regular
        // file, and only a link's own target is left in the folder.
        QVERIFY(!canWriteWholeFile(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!writeWholeFile(path, "never\n", &error));
        QVERIFY(!QFileInfo(path).isFile());
        QCOMPARE(QFileInfo(path).isDir(), before.isDir());
        QStringList expected;
        if (kind == u"link to fifo")
            expected << QStringLiteral("fifo");
        if (kind == u"link to folder")
            expected << QStringLiteral("folder");
        QCOMPARE(othersIn(dir, QStringLiteral("special")), expected);
    }

    // A copy that must never replace another: a taken name, whatever holds
    // it, is told and kept, and the same bytes then go under a free name.
    void newFileNeverReplacesAnything_data()
    {
        QTest::addColumn<QString>("taken");
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a file") << "link";
        QTest::newRow("a dangling link") << "dangling";
        QTest::newRow("a FIFO") << "fifo";
    }

    void newFileNeverReplacesAnything()
    {
        QFETCH(QString, taken);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("copy.bak"));
        const QString second = dir.filePath(QStringLiteral("copy (2).bak"));
        if (taken == u"fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(first).constData(), 0644) == 0);
        } else if (taken == u"file") {
            writeBytes(first, OldBytes);
        } else {
            writeBytes(dir.filePath(QStringLiteral("target")), OldBytes);
            QVERIFY(QFile::link(dir.filePath(taken == u"link" ? QStringLiteral("target") : QStringLiteral("missing")), first));
        }
        const QFileInfo before(first);

        // In NewFile mode commit must never replace what holds the name, even a dangling link or a
        // FIFO. It fails, nameTaken tells why, and commitAsNew places the same written bytes under
        // a second name.
        WholeFileWriter copy(first, WholeFileWriter::Mode::NewFile);
        QVERIFY(copy.open());
        QVERIFY(copy.write("new\n"));
        QVERIFY(!copy.commit());
        QVERIFY(copy.nameTaken());
        QVERIFY(copy.commitAsNew(second));

        QCOMPARE(readBytes(second), QByteArray("new\n"));
        QCOMPARE(QFileInfo(first).isSymLink(), before.isSymLink());
        QCOMPARE(QFileInfo(first).isFile(), before.isFile());
        if (taken == u"file" || taken == u"link")
            QCOMPARE(readBytes(first), OldBytes);
        // The dangling link points at "missing", and that name still not existing shows commit did
        // not create the link's target.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing")))); // no link followed
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden), QStringList());
    }

    void aMissingFolderIsAnError()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!writeWholeFile(dir.filePath(QStringLiteral("missing/out.csv")), "x", &error));
        QVERIFY(!error.isEmpty());
    }

    void askingLeavesNothing()
    {
        QTemporaryDir dir;
        // Asking about a path that does not exist yet must succeed and leave no probe file, since
        // an empty keep lists every entry.
        QVERIFY(canWriteWholeFile(dir.filePath(QStringLiteral("out.csv"))));
        QCOMPARE(othersIn(dir, QString()), QStringList());
    }

    // A killed writer's temporary goes; one whose writer still runs, and the
    // player's own files, stay.
    void leftTemporariesAreRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Virolo v2.ini"));
        writeBytes(path, OldBytes);
        // Beside the file lie a six-character-suffix temporary, a .backup and a two-character
        // ".ab.partial". Only the first may go, so the three left are those two and the running
        // writer's temporary, which must still commit afterwards.
        writeBytes(path + QStringLiteral(".aBcDeF.partial"), "killed before its rename");
        writeBytes(path + QStringLiteral(".backup"), "the player's own copy");
        writeBytes(path + QStringLiteral(".ab.partial"), "not a name the writers give");

        WholeFileWriter running(path);
        QVERIFY(running.open());
        QVERIFY(running.write("half"));
        removeLeftTemporaries(path);

        QStringList left = othersIn(dir, QStringLiteral("Virolo v2.ini"));
        QCOMPARE(left.size(), 3);
        QVERIFY(!left.contains(QStringLiteral("Virolo v2.ini.aBcDeF.partial")));
        QVERIFY(left.contains(QStringLiteral("Virolo v2.ini.backup")));
        QVERIFY(left.contains(QStringLiteral("Virolo v2.ini.ab.partial")));
        QVERIFY(running.commit());
        QCOMPARE(readBytes(path), QByteArray("half"));
    }

    // A FIFO where a file is read gives an error at once, not an open that waits for a writer.
    void openingAFifoDoesNotWait()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        QFile file(path);
        QString error;
        // Opening a FIFO for reading normally waits for a writer, so openRegularFile must fail at
        // once with a reason and leave the file closed.
        QVERIFY(!openRegularFile(file, QIODevice::ReadOnly, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!file.isOpen());
    }

    void truncatesOnlyARegularFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        writeBytes(path, OldBytes);
        QFile file(path);
        // For a regular file the Truncate flag is honoured, and the old bytes are gone after
        // close.
        QVERIFY(openRegularFile(file, QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        QCOMPARE(readBytes(path), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"

#include "core/failure.h"
#include "core/toss.h"
#include "failurerecorder.h"
#include "platform/filelock.h"
#include "settings/settingsfile.h"
#include "settingsfixture.h"
#include "testfiles.h"


#include <csignal>
#include <sys/resource.h>
#include <thread>

Q_DECLARE_METATYPE(GameConfig)

namespace {

// Makes writes past a few bytes fail, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old;
};

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

    SettingsHome home;
    QString path() const { return settingsFilePath(); }
    QString backupPath() const { return path() + QStringLiteral(".bak"); }

private slots:
    void init() { home.clear(); }

    void firstRun()
    {
        QVERIFY(!QFileInfo::exists(home.folder()));
        LoadSettings();
        QCOMPARE(gameConfig, GameConfig::defaults());
        QCOMPARE(gameConfig.Langue, QStringLiteral("Francais"));

        SaveSettings();
        const QList<QByteArray> lines = readBytes(path()).split('\n');
        QCOMPARE(lines.size(), 17); // sixteen lines, each ending in CR LF
        QCOMPARE(lines.last(), QByteArray());
        const QByteArray expected[] = {
            "# Virolo v2. Configuration & Stat File\r", "", "# http://www.example.org/\r", "#\r",
            "# please do not edit.\r", "\r", "[Kasto - Virolo v2.0 - Config]\r", "\r",
            "Langue=Francais\r", "StatsAtStart=False\r", "UpdateAtStart=False\r", "\r",
            "[Kasto - Virolo v2.0 - Stats]\r", "TirageTotal=0\r", "TirageDeBon=0\r", "TirageDeFace=0\r",
        };
        for (int i = 0; i < 16; ++i) {
            if (i == 1)
                QVERIFY(lines[1].startsWith("# ") && lines[1].endsWith('\r'));
            else
                QCOMPARE(lines[i], expected[i]);
        }
        QVERIFY(!QFileInfo::exists(backupPath()));
    }

    void roundTrip_data()
    {
        QTest::addColumn<GameConfig>("config");
        QTest::newRow("defaults") << GameConfig::defaults();
        QTest::newRow("flags on, counts") << GameConfig{QStringLiteral("English"), FlagTrue, FlagTrue, 1234, 600, 617};
        QTest::newRow("extremes") << GameConfig{QStringLiteral("Français"), FlagFalse, FlagTrue, 32767, -32768, -1};
        QTest::newRow("line break in the language") << GameConfig{QStringLiteral("a\r\nb"), FlagTrue, FlagFalse, 1, 1, 1};
    }

    void roundTrip()
    {
        QFETCH(GameConfig, config);
        gameConfig = config;
        SaveSettings();
        gameConfig = GameConfig();
        LoadSettings();
        QCOMPARE(gameConfig, config);
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<GameConfig>("loaded");
        QTest::addColumn<int>("failure");

        QTest::newRow("words in any case")
            << settingsText({"English", "tRUE", "FALSE", "10", "4", "6"})
            << GameConfig{"English", FlagTrue, FlagFalse, 10, 4, 6} << 0;
        QTest::newRow("numbers as flags")
            << settingsText({"English", "1", "0", "0", "0", "0"})
            << GameConfig{"English", FlagTrue, FlagFalse, 0, 0, 0} << 0;
        QTest::newRow("negative and decimal numbers as flags")
            << settingsText({"English", "-1", "0.5", "0", "0", "0"})
            << GameConfig{"English", FlagTrue, FlagTrue, 0, 0, 0} << 0;
        QTest::newRow("signed counts") << settingsText({"x", "False", "False", "+5", "-3", "-32768"})
                                       << GameConfig{"x", FlagFalse, FlagFalse, 5, -3, -32768} << 0;
        QTest::newRow("marker in the language name")
            << settingsText({"Fr%CRLF%ancais", "False", "False", "0", "0", "0"})
            << GameConfig{"Fr\r\nancais", FlagFalse, FlagFalse, 0, 0, 0} << 0;
        QTest::newRow("flag that is no boolean")
            << settingsText({"English", "yes", "True", "10", "4", "6"})
            << GameConfig{"English", FlagFalse, FlagFalse, 0, 0, 0} << int(FailureNumber::TypeMismatch);
        QTest::newRow("marker in a flag")
            << settingsText({"English", "True%CRLF%", "True", "10", "4", "6"})
            << GameConfig{"English", FlagFalse, FlagFalse, 0, 0, 0} << int(FailureNumber::TypeMismatch);
        QTest::newRow("count beyond 32767")
            << settingsText({"English", "True", "True", "40000", "4", "6"})
            << GameConfig{"English", FlagTrue, FlagTrue, 0, 0, 0} << int(FailureNumber::Overflow);
        QTest::newRow("count that is no number")
            << settingsText({"English", "True", "False", "12", "4.5", "6"})
            << GameConfig{"English", FlagTrue, FlagFalse, 12, 0, 0} << int(FailureNumber::TypeMismatch);
        QTest::newRow("missing StatsAtStart line")
            << QByteArray("[Kasto - Virolo v2.0 - Config]\r\nLangue=English\r\nUpdateAtStart=True\r\n"
                          "[Kasto - Virolo v2.0 - Stats]\r\nTirageTotal=5\r\nTirageDeBon=1\r\nTirageDeFace=1\r\n")
            << GameConfig{"English", FlagFalse, FlagFalse, 0, 0, 0} << int(FailureNumber::TypeMismatch);
        QTest::newRow("empty file") << QByteArray()
                                    << GameConfig{"", FlagFalse, FlagFalse, 0, 0, 0} << int(FailureNumber::TypeMismatch);
    }

    void load()
    {
        QFETCH(QByteArray, content);
        QFETCH(GameConfig, loaded);
        QFETCH(int, failure);

        writeBytes(path(), content);
        int raised = 0;
        try {
            LoadSettings();
        } catch (const Failure &f) {
            raised = f.info().number;
        }
        QCOMPARE(raised, failure);
        QCOMPARE(gameConfig, loaded);
    }

    void failedLoadKeepsTheOldFileBesideTheNewOne()
    {
        const QByteArray old = settingsText({"English", "True", "True", "99999", "4", "6"});
        writeBytes(path(), old);
        QVERIFY_THROWS_EXCEPTION(Failure, LoadSettings());
        // Kept at once, so that start-up can name it to the player.
        QCOMPARE(readBytes(backupPath()), old);
        QCOMPARE(settingsBackupKeptAtLoad(), backupPath());
        gameConfig.TirageTotal = 1;
        SaveSettings();
        QCOMPARE(readBytes(backupPath()), old);
        gameConfig = GameConfig();
        LoadSettings();
        QCOMPARE(gameConfig.TirageTotal, 1);

        // The file now holds the record: the next save keeps the backup as it is.
        SaveSettings();
        QCOMPARE(readBytes(backupPath()), old);
        QCOMPARE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files),
                 (QStringList{"Virolo v2.ini", "Virolo v2.ini.bak"}));
    }

    void fileLockedThroughStartUpGivesDefaultsAndIsKept()
    {
        const QByteArray old = settingsText({"English", "True", "True", "500", "250", "260"});
        writeBytes(path(), old);
        {
            FileLock otherCopy;
            QVERIFY(otherCopy.lock(path(), 0));
            LoadSettings();
            QCOMPARE(gameConfig, GameConfig::defaults());
        }
        QCOMPARE(readBytes(backupPath()), old);
        QCOMPARE(settingsBackupKeptAtLoad(), backupPath());

        // The lock has gone by the first save, which adds this copy's toss to the file's counts.
        toss(true, true);
        SaveSettings();
        const GameConfig merged{QStringLiteral("English"), FlagTrue, FlagTrue, 501, 251, 261};
        QCOMPARE(gameConfig, merged);
        QCOMPARE(readBytes(path()), settingsFileText(merged));
    }

    void lockHeldForAMomentAtStartUpIsWaitedFor_data()
    {
        QTest::addColumn<bool>("lockFolder");
        QTest::newRow("a save in progress (the writers' folder lock)") << true;
        QTest::newRow("the file's own lock") << false;
    }

    void lockHeldForAMomentAtStartUpIsWaitedFor()
    {
        QFETCH(bool, lockFolder);
        const QByteArray old = settingsText({"English", "True", "False", "12", "6", "5"});
        writeBytes(path(), old);
        FileLock otherCopy;
        QVERIFY(otherCopy.lock(lockFolder ? QFileInfo(path()).absolutePath() : path(), 0));
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            otherCopy.unlock();
        });
        LoadSettings();
        release.join();
        QCOMPARE(gameConfig, (GameConfig{QStringLiteral("English"), FlagTrue, FlagFalse, 12, 6, 5}));
        QVERIFY(!QFileInfo::exists(backupPath()));
        QCOMPARE(settingsBackupKeptAtLoad(), QString());
    }

    void fileOverOneMiBIsNotRead_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("exactly 1 MiB") << 1024 * 1024 << true;
        QTest::newRow("one byte more") << 1024 * 1024 + 1 << false;
    }

    void fileOverOneMiBIsNotRead()
    {
        QFETCH(int, size);
        QFETCH(bool, read);
        QByteArray content = settingsText({"English", "True", "True", "40", "20", "21"});
        content.append(size - content.size(), ';');
        writeBytes(path(), content);
        FailureRecorder failures;
        guard(FailureId::StartUp, [] { LoadSettings(); });
        if (read) {
            QCOMPARE(gameConfig.TirageTotal, 40);
            QVERIFY(failures.reports.isEmpty());
            QVERIFY(!QFileInfo::exists(backupPath()));
            return;
        }
        QCOMPARE(gameConfig, GameConfig::defaults());
        QCOMPARE(failures.ids(), QList<qint16>{FailureId::StartUp});
        QCOMPARE(failures.reports[0].info.number, int(FailureNumber::OutOfMemory));
        QCOMPARE(readBytes(backupPath()), content);
        QCOMPARE(settingsBackupKeptAtLoad(), backupPath());

        // Still unreadable at the first save, which replaces it with the
        // record: the copy already kept is the copy of it.
        SaveSettings();
        QCOMPARE(readBytes(path()), settingsFileText(GameConfig::defaults()));
        QCOMPARE(readBytes(backupPath()), content);
        QCOMPARE(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files),
                 (QStringList{"Virolo v2.ini", "Virolo v2.ini.bak"}));
    }

    void saveWaitsForAnotherWriter()
    {
        gameConfig = GameConfig::defaults();
        SaveSettings();
        const QByteArray before = readBytes(path());
        FileLock otherCopy;
        QVERIFY(otherCopy.lock(path(), 0));
        gameConfig.TirageTotal = 7;
        QVERIFY_THROWS_EXCEPTION(Failure, SaveSettings());
        QCOMPARE(readBytes(path()), before);
    }

    void failedWriteLeavesThePreviousFileWhole()
    {
        gameConfig = GameConfig{QStringLiteral("English"), FlagTrue, FlagTrue, 300, 150, 140};
        SaveSettings();
        const QByteArray before = readBytes(path());

        gameConfig.TirageTotal = 301;
        {
            FileSizeLimit limit(100); // the file is longer than that: the write stops part-way
            QVERIFY_THROWS_EXCEPTION(Failure, SaveSettings());
        }
        QCOMPARE(readBytes(path()), before);
        QCOMPARE(QDir(home.folder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("Virolo v2.ini")});
    }

    void readableFileKeepsNoBackup()
    {
        writeBytes(path(), settingsText({"English", "True", "True", "4", "2", "2"}));
        LoadSettings();
        toss(false, false);
        SaveSettings();
        QCOMPARE(settingsBackupKeptAtLoad(), QString());
        QVERIFY(!QFileInfo::exists(backupPath()));
    }

    // A save clears what killed writers left under names of their own, and
    // nothing that another program or the player may have named.
    void filesLeftBySavesAreRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("settings temporary") << "Virolo v2.ini.efNHNk.partial" << true;
        QTest::newRow("backup temporary") << "Virolo v2.ini.bak.QwErTy.partial" << true;
        QTest::newRow("reset marker temporary") << "Virolo v2 reset.ini.backup.partial" << true;
        QTest::newRow("the backup") << "Virolo v2.ini.bak" << false;
        QTest::newRow("an earlier build's name: letters") << "Virolo v2.ini.efNHNk" << false;
        QTest::newRow("an earlier build's name: a word") << "Virolo v2.ini.backup" << false;
        QTest::newRow("the player's copy") << "Virolo v2.ini.MyCopy" << false;
        QTest::newRow("five letters") << "Virolo v2.ini.AbCdE.partial" << false;
        QTest::newRow("another file's temporary") << "Virolo v1.ini.efNHNk.partial" << false;
        QTest::newRow("the history's name") << "Virolo v2 tosses.csv" << false;
    }

    void filesLeftBySavesAreRemoved()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        const QString folder = QFileInfo(path()).absolutePath();
        writeBytes(folder + u'/' + name, "left over");
        gameConfig = GameConfig::defaults();
        SaveSettings();
        QCOMPARE(!QFileInfo::exists(folder + u'/' + name), removed);
    }

    void aFolderNamedLikeALeftoverStays()
    {
        const QString folder = QFileInfo(path()).absolutePath() + QStringLiteral("/Virolo v2.ini.efNHNk.partial");
        QVERIFY(QDir().mkpath(folder));
        gameConfig = GameConfig::defaults();
        SaveSettings();
        QVERIFY(QFileInfo(folder).isDir());
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("failure");
        QTest::newRow("zero") << "0" << 0 << 0;
        QTest::newRow("lowest") << "-32768" << -32768 << 0;
        QTest::newRow("below lowest") << "-32769" << 0 << 6;
        QTest::newRow("huge") << "123456789012345678901234567890" << 0 << 6;
        QTest::newRow("empty") << "" << 0 << 13;
        QTest::newRow("sign only") << "-" << 0 << 13;
        QTest::newRow("inner blank") << "1 2" << 0 << 13;
        QTest::newRow("hex") << "0x10" << 0 << 13;
    }

    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(int, failure);
        try {
            QTEST(int(textToInt16(text)), "value");
            QCOMPARE(failure, 0);
        } catch (const Failure &f) {
            QCOMPARE(f.info().number, failure);
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"

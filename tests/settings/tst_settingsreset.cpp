#include "core/failure.h"
#include "settings/settingsbackup.h"
#include "settings/settingsfile.h"
#include "settings/settingsreset.h"
#include "settingsfixture.h"
#include "testfiles.h"


#include <sys/stat.h>

namespace {

const QByteArray HistoryHeader = "time,guess,side,right\n";
const QByteArray ThreeTosses = HistoryHeader
    + "2026-12-13T02:30:05Z,Pile,Face,0\n2026-12-13T02:30:07Z,Face,Face,1\n2026-12-13T02:30:09Z,Face,Pile,0\n";
const QDateTime When(QDate(2026, 12, 13), QTime(9, 5, 7));

void loadAsStartUpDoes()
{
    gameConfig = GameConfig();
    try {
        LoadSettings();
    } catch (const Failure &) {
    }
}

} // namespace

// The copies of the settings file that the game keeps, and the reset that
// keeps one: no copy is ever replaced, and a reset stopped at any of its file
// steps is found whole, before or after, by the next start.
class TestSettingsReset : public QObject
{
    Q_OBJECT

    SettingsHome home;
    QString folder() const { return home.folder(); }
    QString inFolder(const QString &name) const { return folder() + u'/' + name; }
    QString path() const { return settingsFilePath(); }
    QString backup(int attempt = 1) const { return settingsBackupName(path(), attempt); }
    QString aside(int attempt = 1) const { return inFolder(historyAsideName(When, attempt)); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::System, QDir::Name); }

private slots:
    void init()
    {
        home.clear();
        setResetStepHook({});
    }

    void backupNames()
    {
        QCOMPARE(QFileInfo(settingsBackupName(path(), 1)).fileName(), QStringLiteral("Virolo v2.ini.bak"));
        QCOMPARE(QFileInfo(settingsBackupName(path(), 2)).fileName(), QStringLiteral("Virolo v2.ini (2).bak"));
        QCOMPARE(QFileInfo(settingsBackupName(path(), 12)).fileName(), QStringLiteral("Virolo v2.ini (12).bak"));
    }

    // The counts that start-up kept and named are the only copy of the true
    // ones: a toss and a reset afterwards keep their own copy beside it.
    void namedBackupOutlivesAReset()
    {
        const QByteArray damaged = settingsText({"English", "True", "False", "500", "260", "12x"});
        writeBytes(path(), damaged);
        loadAsStartUpDoes();
        QCOMPARE(settingsBackupKeptAtLoad(), backup());
        toss(true, true);
        SaveSettings();
        const QByteArray beforeReset = readBytes(path());

        resetStatistics(When);

        QCOMPARE(readBytes(backup()), damaged);
        QCOMPARE(readBytes(backup(2)), beforeReset);
        QVERIFY(readBytes(path()).contains("TirageTotal=0\r\n"));
    }

    void secondBadStart_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<int>("named");
        QTest::newRow("another unreadable file: a new copy")
            << settingsText({"English", "True", "False", "40000", "1", "1"}) << 2;
        QTest::newRow("the same file again: the copy already kept")
            << settingsText({"English", "True", "False", "500", "260", "12x"}) << 1;
    }

    void secondBadStart()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, named);
        const QByteArray first = settingsText({"English", "True", "False", "500", "260", "12x"});
        writeBytes(path(), first);
        loadAsStartUpDoes();
        // The first save meets the same unreadable file: it makes no second copy of it.
        SaveSettings();
        QCOMPARE(files(), (QStringList{"Virolo v2.ini", "Virolo v2.ini.bak"}));

        writeBytes(path(), second);
        loadAsStartUpDoes();
        QCOMPARE(settingsBackupKeptAtLoad(), backup(named));
        QCOMPARE(readBytes(backup()), first);
        QCOMPARE(readBytes(backup(named)), second);
        QCOMPARE(QFileInfo::exists(backup(3)), false);
    }

    // A name that something else holds, a folder or a link, is passed over.
    void backupPassesOverTakenNames()
    {
        writeBytes(path(), settingsText({"English", "True", "False", "x", "1", "1"}));
        QVERIFY(QDir().mkpath(backup(1)));
        QVERIFY(QFile::link(inFolder(QStringLiteral("nowhere")), backup(2)));
        QCOMPARE(keepSettingsBackup(path()), backup(3));
        QVERIFY(QFileInfo(backup(1)).isDir());
        QVERIFY(QFileInfo(backup(2)).isSymLink());
    }

    void resetStartsTheCountsOver()
    {
        const QByteArray old = settingsText({"English", "True", "False", "300", "140", "150"});
        writeBytes(path(), old);
        writeBytes(tossHistoryPath(), ThreeTosses);
        Copy a, b;
        a.run([] { LoadSettings(); });
        b.run([] { LoadSettings(); });

        a.run([&] { resetStatistics(When); });
        QCOMPARE(a.record, (GameConfig{"English", FlagTrue, FlagFalse, 0, 0, 0}));
        QCOMPARE(readBytes(path()), settingsFileText(a.record));
        QCOMPARE(readBytes(backup()), old);
        QCOMPARE(readBytes(aside()), ThreeTosses);
        QCOMPARE(files(), (QStringList{historyAsideName(When), "Virolo v2.ini", "Virolo v2.ini.bak"}));

        // The other copy adds only what it tosses after the reset.
        b.run([] {
            toss(true, true);
            SaveSettings();
        });
        QCOMPARE(b.record, (GameConfig{"English", FlagTrue, FlagFalse, 1, 1, 1}));

        // A second reset within the same second keeps the first set-aside history.
        writeBytes(tossHistoryPath(), HistoryHeader);
        a.run([&] { resetStatistics(When); });
        QCOMPARE(readBytes(aside()), ThreeTosses);
        QCOMPARE(readBytes(aside(2)), HistoryHeader);
        QCOMPARE(a.record.TirageTotal, 0);
        QCOMPARE(readBytes(backup()), old);
        QVERIFY(readBytes(backup(2)).contains("TirageTotal=1\r\n"));
    }

    void resetWithoutAnyFile()
    {
        gameConfig = GameConfig::defaults();
        gameConfig.TirageTotal = 3;
        resetStatistics();
        QCOMPARE(readBytes(path()), settingsFileText(GameConfig::defaults()));
        QCOMPARE(files(), QStringList{"Virolo v2.ini"});
    }

    // The reset of a real copy of the game, ended as a kill would end it
    // right after each of its file steps; then a start as the game's own.
    void resetKilledAtEachStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("finished"); // the start finds the reset done, else not begun
        QTest::newRow("1: the copy kept") << 1 << false;
        QTest::newRow("2: the marker written") << 2 << true;
        QTest::newRow("3: the history set aside") << 3 << true;
        QTest::newRow("4: zero counts saved") << 4 << true;
        QTest::newRow("5: the marker removed") << 5 << true;
    }

    void resetKilledAtEachStep()
    {
        QFETCH(int, step);
        QFETCH(bool, finished);
        const QByteArray old = settingsText({"English", "True", "False", "300", "140", "150"});
        writeBytes(path(), old);
        writeBytes(tossHistoryPath(), ThreeTosses);

        QProcess driver;
        home.start(driver, QStringLiteral(VIROLO_TOSSDRIVER), {"--reset-stop-at", QString::number(step)});
        QVERIFY(driver.waitForFinished(60000));
        QCOMPARE(driver.exitCode(), 9);
        QCOMPARE(driver.readAllStandardError(), QByteArray());
        QCOMPARE(QFileInfo::exists(inFolder(QLatin1String(ResetMarkerFileName))), step >= 2 && step <= 4);

        loadAsStartUpDoes();

        QCOMPARE(settingsResetFinishedAtLoad(), step >= 2 && step <= 4);
        QCOMPARE(readBytes(backup()), old);
        const QStringList asides = QDir(folder()).entryList({QStringLiteral("Virolo v2 tosses 2*.csv")});
        if (finished) {
            QCOMPARE(gameConfig, (GameConfig{"English", FlagTrue, FlagFalse, 0, 0, 0}));
            QCOMPARE(asides.size(), 1);
            QCOMPARE(readBytes(inFolder(asides.first())), ThreeTosses);
            QVERIFY(!QFileInfo::exists(tossHistoryPath()));
        } else {
            QCOMPARE(gameConfig, (GameConfig{"English", FlagTrue, FlagFalse, 300, 140, 150}));
            QCOMPARE(asides, QStringList());
            QCOMPARE(readBytes(tossHistoryPath()), ThreeTosses);
        }
        QCOMPARE(files().size(), 3);

        // Nothing is left to do at the start after.
        const QByteArray settled = readBytes(path());
        loadAsStartUpDoes();
        QVERIFY(!settingsResetFinishedAtLoad());
        QCOMPARE(readBytes(path()), settled);
    }

    // A copy that was running beside the one killed finishes the reset at its
    // next save, and adds only the toss it made meanwhile, whose line is in
    // the new history.
    void copyRunningBesideFinishesACutShortReset()
    {
        writeBytes(path(), settingsText({"English", "True", "False", "300", "140", "150"}));
        writeBytes(tossHistoryPath(), ThreeTosses);
        Copy beside;
        beside.run([] { LoadSettings(); });
        setResetStepHook([](int step) {
            if (step == 3)
                throw std::runtime_error("killed");
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, resetStatistics(When));
        setResetStepHook({});
        writeBytes(tossHistoryPath(), HistoryHeader + "2026-12-13T09:05:08Z,Face,Face,1\n");

        beside.run([] {
            toss(true, true);
            SaveSettings();
        });

        QCOMPARE(beside.record, (GameConfig{"English", FlagTrue, FlagFalse, 1, 1, 1}));
        QCOMPARE(readBytes(aside()), ThreeTosses);
        QVERIFY(!QFileInfo::exists(inFolder(QLatin1String(ResetMarkerFileName))));
    }

    // A marker that a reset did not write whole, or that was edited, still
    // finishes the reset, under a name of the set-aside form in the folder.
    void unreadableMarkerStillFinishesTheReset_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no name") << QByteArray("[Virolo v2 - Reset]\n");
        QTest::newRow("a name outside the folder") << QByteArray("Aside=../../elsewhere.csv\n");
        QTest::newRow("a name of another form") << QByteArray("Aside=Virolo v2.ini\n");
        QTest::newRow("binary") << QByteArray("\0\xff\xfe=\n\n", 6);
    }

    void unreadableMarkerStillFinishesTheReset()
    {
        QFETCH(QByteArray, marker);
        writeBytes(path(), settingsText({"English", "True", "False", "300", "140", "150"}));
        writeBytes(tossHistoryPath(), ThreeTosses);
        writeBytes(inFolder(QLatin1String(ResetMarkerFileName)), marker);
        loadAsStartUpDoes();
        QVERIFY(settingsResetFinishedAtLoad());
        QCOMPARE(gameConfig.TirageTotal, 0);
        const QStringList asides = QDir(folder()).entryList({QStringLiteral("Virolo v2 tosses 2*.csv")});
        QCOMPARE(asides.size(), 1);
        QCOMPARE(readBytes(inFolder(asides.first())), ThreeTosses);
        QCOMPARE(files().size(), 2);
    }

    // Only a regular file is a marker: anything else under its name is left
    // alone, and the counts with it.
    void markerThatIsNoFileIsLeftAlone()
    {
        const QByteArray settings = settingsText({"English", "True", "False", "300", "140", "150"});
        writeBytes(path(), settings);
        const QString marker = inFolder(QLatin1String(ResetMarkerFileName));
        QVERIFY(::mkfifo(QFile::encodeName(marker).constData(), 0600) == 0);
        loadAsStartUpDoes();
        SaveSettings();
        QVERIFY(!settingsResetFinishedAtLoad());
        QCOMPARE(gameConfig.TirageTotal, 300);
        QCOMPARE(readBytes(path()), settingsFileText(gameConfig));
        QVERIFY(QFileInfo(marker).exists() && !QFileInfo(marker).isFile());
    }
};

QTEST_GUILESS_MAIN(TestSettingsReset)
#include "tst_settingsreset.moc"

/*
 * Tests the path that keeps each toss: the outcome is counted, appended as a line to the toss
 * history file, and the counts are saved to the settings file. Some tests call RecordToss and
 * keepToss in process. Others start the toss driver as separate processes, so that two running
 * copies, system-call order and a file-size limit can be checked. A failure of either write is
 * reported once, for as long as it keeps failing, while the other write still happens. Each test
 * starts from a cleared home folder.
 */
#include "core/failure.h"
#include "core/toss.h"
#include "failurerecorder.h"
#include "settings/settingsfile.h"
#include "engine/tosshistory.h"
#include "settings/tosskeeping.h"
#include "settingsfixture.h"
#include "testfiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// A fixed UTC instant, so the history line's time can be compared byte for byte.
const QDateTime When(QDate(2026, 12, 13), QTime(2, 30, 5), Qt::UTC);

// Counts the entries readTossHistory returns; the header is not one of them, since three kept
// tosses give 3.
qint64 historyLines(const QString &path)
{
    return readTossHistory(path).size();
}

} // namespace

class TestTossKeeping : public QObject
{
    Q_OBJECT

    SettingsHome home;
    QString folder() const { return home.folder(); }

    // The driver plays through the game's own toss, count and keep path.
    QProcess *startDriver(const QStringList &arguments)
    {
        // Parented to the test object, so the process object is freed with it.
        auto *driver = new QProcess(this);
        home.start(*driver, QStringLiteral(VIROLO_TOSSDRIVER), arguments);
        return driver;
    }

    // Requires a normal exit with code 0 and nothing on standard error. A failure report the
    // driver prints there therefore fails the test.
    void finish(QProcess *driver)
    {
        QVERIFY(driver->waitForFinished(60000));
        QCOMPARE(driver->exitStatus(), QProcess::NormalExit);
        QCOMPARE(driver->exitCode(), 0);
        QCOMPARE(driver->readAllStandardError(), QByteArray());
    }

private slots:
    void init() { home.clear(); }

    void keptTossIsInTheHistoryAndTheFile()
    {
        // With no file, this loads Francais with both flags off, which is why those appear in the
        // expected file.
        LoadSettings();
        const TossOutcome outcome{CoinSide::Face, false};
        RecordToss(outcome);
        // Guess Pile, side Face, not right: the history line reads Pile,Face,0 and the counts
        // become total 1, right 0, Face 1.
        keepToss(CoinSide::Pile, outcome, When);
        QCOMPARE(readBytes(tossHistoryPath()), QByteArray("time,guess,side,right\n2026-12-13T02:30:05Z,Pile,Face,0\n"));
        QCOMPARE(readBytes(settingsFilePath()), settingsFileText({"Francais", FlagFalse, FlagFalse, 1, 0, 1}));
    }

    void historyFailureIsReportedOnceAndTheCountsAreStillSaved()
    {
        LoadSettings();
        // Every history write now fails, while the settings file stays writable.
        QVERIFY(QDir().mkpath(tossHistoryPath())); // a folder where the file should be
        FailureRecorder failures;
        for (int i = 0; i < 3; ++i) {
            const TossOutcome outcome{CoinSide::Pile, true};
            RecordToss(outcome);
            keepToss(CoinSide::Pile, outcome, When);
        }
        // Three failed history writes give a single report.
        QCOMPARE(failures.ids(), QList<qint16>{FailureId::TossHistory});
        gameConfig = GameConfig();
        LoadSettings();
        QCOMPARE(gameConfig.TirageTotal, 3);
    }

    // Reported once while the saves keep failing, and again once one has worked.
    void saveFailureIsReportedAndTheHistoryStillWritten()
    {
        LoadSettings();
        // Every save now fails, while the history file stays writable.
        QVERIFY(QDir().mkpath(settingsFilePath())); // a folder where the file should be
        FailureRecorder failures;
        const TossOutcome outcome{CoinSide::Pile, true};
        auto toss = [&] {
            RecordToss(outcome);
            keepToss(CoinSide::Pile, outcome, When);
        };
        for (int i = 0; i < 3; ++i)
            toss();
        QCOMPARE(failures.ids(), QList<qint16>{FailureId::Shutdown});
        QCOMPARE(historyLines(tossHistoryPath()), 3);

        // The counts kept in memory through the failed saves reach the file at the next save as 4,
        // with no new report.
        QVERIFY(QDir(settingsFilePath()).removeRecursively());
        toss();
        QCOMPARE(failures.reports.size(), 1);
        QVERIFY(readBytes(settingsFilePath()).contains("TirageTotal=4\r\n"));

        // A fresh failure after a working save is reported again, giving a second Shutdown report.
        QVERIFY(QFile::remove(settingsFilePath()));
        QVERIFY(QDir().mkpath(settingsFilePath()));
        toss();
        QCOMPARE(failures.ids(), (QList<qint16>{FailureId::Shutdown, FailureId::Shutdown}));
    }

    void twoRunningCopiesLoseNoToss_data()
    {
        QTest::addColumn<int>("tossesA");
        QTest::addColumn<int>("pauseA");
        QTest::addColumn<int>("tossesB");
        QTest::addColumn<int>("pauseB");
        QTest::newRow("side by side") << 40 << 0 << 40 << 0;
        QTest::newRow("A quits first") << 20 << 0 << 20 << 15;
        QTest::newRow("B quits first") << 20 << 15 << 20 << 0;
    }

    void twoRunningCopiesLoseNoToss()
    {
        QFETCH(int, tossesA);
        QFETCH(int, pauseA);
        QFETCH(int, tossesB);
        QFETCH(int, pauseB);
        // Both drivers merge into this file, so every count must end at its start value plus that
        // driver's tosses.
        writeBytes(settingsFilePath(), settingsFileText({"English", FlagTrue, FlagFalse, 100, 50, 50}));
        QProcess *a = startDriver({"--tosses", QString::number(tossesA), "--pause-ms", QString::number(pauseA), "--guess", "face"});
        QProcess *b = startDriver({"--tosses", QString::number(tossesB), "--pause-ms", QString::number(pauseB), "--guess", "face"});
        finish(a);
        finish(b);

        gameConfig = GameConfig();
        LoadSettings();
        const int tosses = tossesA + tossesB;
        QCOMPARE(gameConfig.TirageTotal, 100 + tosses);
        // Guessing Face, a right guess is a Face: both counts rise together.
        QCOMPARE(gameConfig.TirageDeBon - 50, gameConfig.TirageDeFace - 50);
        QCOMPARE(gameConfig.Langue, QStringLiteral("English"));
        QCOMPARE(historyLines(tossHistoryPath()), tosses);
        // No save met an unreadable file, so no backup was made.
        QVERIFY(!QFileInfo::exists(settingsFilePath() + QStringLiteral(".bak")));
        // Only the settings and history files remain; no temporary .partial file from a save is
        // left behind.
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 2);
    }

    // The order on disk of one toss of the game's own toss path, on a first
    // run, as the system calls show it: the folder made and made durable in
    // its parent, the history line flushed and its new name made durable,
    // and only then the save's rename.
    void firstTossReachesTheDiskInOrder()
    {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        QVERIFY2(!strace.isEmpty(), "strace is needed (scripts/test.sh installs it)");
        const QString log = home.filePath(QStringLiteral("calls.log"));
        QProcess traced;
        // -f follows child processes, -y prints the path behind each descriptor, and -e keeps only
        // the directory, sync and rename calls checked below.
        home.start(traced, strace,
                   {"-f", "-qq", "-y", "-o", log, "-e", "trace=mkdir,mkdirat,fsync,fdatasync,rename,renameat,renameat2",
                    QStringLiteral(VIROLO_TOSSDRIVER), "--tosses", "1"});
        QVERIFY(traced.waitForFinished(60000));
        QCOMPARE(traced.exitCode(), 0);
        const QString calls = QString::fromUtf8(readBytes(log));
        QFile::remove(log);

        // Where each step first appears in the trace; -1 when it never does.
        auto callOn = [](const char *call, const QString &path) {
            // Matches a call on a descriptor shown with its path, for example fsync(5</the/path>).
            return QRegularExpression(QStringLiteral("%1\\(\\d+<%2>\\)")
                                          .arg(QLatin1String(call), QRegularExpression::escape(path)));
        };
        // A save writes a temporary name of six letters plus .partial and renames it over the
        // settings file.
        const QRegularExpression save(QStringLiteral("rename\\(\"%1\\.[A-Za-z]{6}\\.partial\", \"%1\"\\)")
                                          .arg(QRegularExpression::escape(settingsFilePath())));
        const qsizetype folderMade = calls.indexOf(QStringLiteral("mkdir(\"%1\"").arg(folder()));
        // Searched from the mkdir onward, so that only a sync made after the folder exists counts.
        const qsizetype parent = calls.indexOf(callOn("fsync", home.path()), folderMade);
        const qsizetype lineFlushed = calls.indexOf(callOn("fdatasync", tossHistoryPath()));
        // The folder's sync must come after the history data is flushed to make the new name
        // durable.
        const qsizetype nameFlushed = calls.indexOf(callOn("fsync", folder()), lineFlushed);
        const qsizetype saved = calls.indexOf(save);
        // Each check prints the whole trace on failure, to show the real order.
        QVERIFY2(folderMade >= 0 && parent > folderMade, qPrintable(calls));
        QVERIFY2(lineFlushed > parent, qPrintable(calls));
        QVERIFY2(nameFlushed > lineFlushed, qPrintable(calls));
        QVERIFY2(saved > nameFlushed, qPrintable(calls));
    }

    // A file-size limit (ulimit -f) used to kill the game with SIGXFSZ at its save.
    void fileSizeLimitMakesTheSaveFailNotTheGame()
    {
        const QByteArray before = settingsFileText({"English", FlagTrue, FlagFalse, 100, 50, 50});
        writeBytes(settingsFilePath(), before);
        // Run with a 100-byte file-size limit.
        QProcess *driver = startDriver({"--tosses", "2", "--file-size-limit", "100"});
        QVERIFY(driver->waitForFinished(60000));
        QCOMPARE(driver->exitStatus(), QProcess::NormalExit);
        QCOMPARE(driver->exitCode(), 0);
        // Both tosses are still reported as kept, and the process ends normally.
        QCOMPARE(driver->readAllStandardOutput(), QByteArray("kept 1\nkept 2\n"));
        const QByteArray errors = driver->readAllStandardError();
        // The failed save is reported on standard error, while the settings file keeps its old
        // bytes.
        QVERIFY2(errors.contains("ID 3\n"), errors.constData());
        QCOMPARE(readBytes(settingsFilePath()), before);
        // The history file was written, and no temporary file from the failed save remains.
        QCOMPARE(QDir(folder()).entryList(QDir::Files), (QStringList{"Virolo v2 tosses.csv", "Virolo v2.ini"}));
    }
};

// Runs the test with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestTossKeeping)
#include "tst_tosskeeping.moc"

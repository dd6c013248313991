/*
 * Tests the command-line front end in two ways: in process and as the real built program.
 * In-process tests call runCommandLine with temporary stdio files in place of stdout and stderr,
 * then rewind and read both back into a Run, while commandModeOf and classroomLaunchOf are checked
 * directly against data rows. Process tests start the executable found through VIROLO_APP_DIR,
 * sometimes wrapped in bash with a file-size limit or in script for a terminal, and check the exit
 * code (0, 1, 2 or 130), the text on each stream and the CSV left on disk. alwaysFaceHistory
 * builds a fixed history file for the --history path.
 */
#include "core/commandline.h"
#include "engine/tosshistory.h"
#include "testfiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

// What one in-process run produced: the status runCommandLine returned and everything written to
// each of its two streams, decoded as text.
struct Run
{
    int status;
    QString out;
    QString err;
};

// Reads back everything written to a stream from its start, in 4096-byte blocks until fread
// returns 0, then closes it, so a stream passed here cannot be used again afterwards.
QString readBack(std::FILE *stream)
{
    // After runCommandLine has written, the position is at the end, so without the rewind fread
    // would return 0 at once and the text would come back empty.
    std::rewind(stream);
    QByteArray bytes;
    char block[4096];
    while (const size_t count = std::fread(block, 1, sizeof block, stream))
        bytes.append(block, qsizetype(count));
    std::fclose(stream);
    return QString::fromLocal8Bit(bytes);
}

// The default argument is evaluated on each call, so every run gets a fresh temporary file for
// stdout unless a caller passes its own, as outputOnAFullDisk does with /dev/full; readBack closes
// both streams.
Run runIn(const QStringList &arguments, std::FILE *out = std::tmpfile())
{
    std::FILE *err = std::tmpfile();
    // The program name is put first because runCommandLine takes a full argument list whose first
    // entry is the program, as in argv.
    const int status = runCommandLine(QStringList{QStringLiteral("virolo")} + arguments, out, err);
    return {status, readBack(out), readBack(err)};
}

QString program()
{
    // VIROLO_APP_DIR must name the folder that holds the built program for every test that starts
    // it as a child process.
    return qEnvironmentVariable("VIROLO_APP_DIR") + QStringLiteral("/virolo");
}

// A history of a player who guesses Face whatever happens.
QByteArray alwaysFaceHistory(int tosses)
{
    // Starting with TossHistoryHeader makes the text a history file the --history command accepts;
    // each toss then adds one line.
    QByteArray text = TossHistoryHeader;
    // A fixed starting state makes the sequence of sides, and so the whole file, the same on every
    // run.
    quint64 state = 12345;
    for (int i = 0; i < tosses; ++i) {
        // Unsigned 64-bit arithmetic wraps modulo 2^64, so this linear congruential step never
        // overflows; bit 40 of the new state then picks the real side, which varies while the
        // guess is always Face.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const CoinSide side = (state >> 40) & 1 ? CoinSide::Face : CoinSide::Pile;
        // The first field rises by one per line, the guess is always Face, and the last field
        // marks the guess right exactly when the real side came up Face.
        text += tossHistoryLine({1797129005 + i, CoinSide::Face, side, side == CoinSide::Face});
    }
    return text;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // The game column says whether commandModeOf must pick the game. Qt's own options and the
    // classroom options keep the game, while help, version, a simulation, an unknown option, a
    // stray argument, a port without --classroom or a port out of range must lead to another mode.
    void mode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("game");
        QTest::newRow("none") << QStringList{} << true;
        QTest::newRow("Qt's platform option") << QStringList{"-platform", "offscreen"} << true;
        QTest::newRow("Qt's options, both dash forms") << QStringList{"--style", "Fusion", "-reverse"} << true;
        QTest::newRow("help") << QStringList{"--help"} << false;
        QTest::newRow("short help") << QStringList{"-h"} << false;
        // Here xcb is taken as the value of -platform rather than as a stray argument, and
        // --version still wins over the game.
        QTest::newRow("version after a Qt option") << QStringList{"-platform", "xcb", "--version"} << false;
        QTest::newRow("simulation") << QStringList{"--simulate", "10"} << false;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << false;
        QTest::newRow("an argument") << QStringList{"file.txt"} << false;
        QTest::newRow("the classroom") << QStringList{"--classroom"} << true;
        QTest::newRow("the classroom, its port and size")
            << QStringList{"-platform", "xcb", "--classroom", "--port", "0", "--max-pupils=500"} << true;
        QTest::newRow("a port without the classroom") << QStringList{"--port", "8765"} << false;
        // 65536 is one past the largest value a 16-bit port can hold, so the row is refused rather
        // than launched.
        QTest::newRow("a bad port") << QStringList{"--classroom", "--port", "65536"} << false;
    }

    void mode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, game);
        const CommandMode mode = commandModeOf(QStringList{QStringLiteral("virolo")} + arguments);
        // Only the split between the game and every other mode is checked, not which other mode
        // was chosen.
        QCOMPARE(mode == CommandMode::Game, game);
    }

    // Help goes to stdout with status 0 and nothing on stderr, and must mention --version; the
    // version text must match exactly, trailing newline included.
    void helpAndVersion()
    {
        const Run help = runIn({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains(QStringLiteral("--version")));
        QVERIFY(help.err.isEmpty());

        const Run version = runIn({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringLiteral("Virolo 2.0.2\n"));
    }

    void classroomLaunch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The defaults, when only --classroom is given, are port 8765 and 60 pupils. Port 0 is
        // accepted as a value, values may follow an equals sign, option order does not matter and
        // a single dash works too.
        QTest::addColumn<int>("port"); // -1: no classroom
        QTest::addColumn<int>("maxPupils");
        QTest::newRow("none") << QStringList{} << -1 << 0;
        QTest::newRow("the defaults") << QStringList{"--classroom"} << 8765 << 60;
        QTest::newRow("a free port") << QStringList{"--classroom", "--port", "0"} << 0 << 60;
        QTest::newRow("values after =") << QStringList{"--max-pupils=500", "--classroom", "--port=80"} << 80 << 500;
        QTest::newRow("one pupil") << QStringList{"-classroom", "-max-pupils", "1"} << 8765 << 1;
    }

    void classroomLaunch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, port);
        QFETCH(int, maxPupils);
        const auto launch = classroomLaunchOf(QStringList{QStringLiteral("virolo")} + arguments);
        // A launch must exist exactly for the rows whose port is 0 or more; port is never negative
        // when a launch exists, so the quint16 cast below cannot wrap.
        QCOMPARE(launch.has_value(), port >= 0);
        if (launch)
            QCOMPARE(*launch, (ClassroomLaunch{quint16(port), maxPupils}));
    }

    // Every row must be refused. The rows cover the port range (up to 65535, not negative, digits
    // only), the pupil range (1 and 500 pass elsewhere, 0 and 501 fail), simulation options used
    // without --simulate, an option given twice, --seed mixed with --history, and history paths
    // that are missing, a folder or empty.
    void badInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{"--bogus"};
        QTest::newRow("an argument") << QStringList{"file.txt"};
        QTest::newRow("a port over 65535") << QStringList{"--classroom", "--port", "65536"};
        QTest::newRow("a port in words") << QStringList{"--classroom", "--port", "eighty"};
        QTest::newRow("a negative port") << QStringList{"--classroom", "--port", "-1"};
        QTest::newRow("no pupil") << QStringList{"--classroom", "--max-pupils", "0"};
        QTest::newRow("too many pupils") << QStringList{"--classroom", "--max-pupils", "501"};
        QTest::newRow("a port without the classroom") << QStringList{"--port", "8765"};
        QTest::newRow("a port without its value") << QStringList{"--classroom", "--port"};
        QTest::newRow("a seed without --simulate") << QStringList{"--seed", "4"};
        QTest::newRow("p without --simulate") << QStringList{"--p", "0.3"};
        QTest::newRow("a CSV without --simulate") << QStringList{"--csv", "run.csv"};
        QTest::newRow("samples without --simulate") << QStringList{"--samples", "3"};
        QTest::newRow("a seed with --history") << QStringList{"--history", "tosses.csv", "--seed", "4"};
        QTest::newRow("--simulate given twice") << QStringList{"--simulate", "5", "--simulate", "6"};
        QTest::newRow("--seed given twice") << QStringList{"--simulate", "5", "--seed", "1", "--seed", "1"};
        QTest::newRow("a stray argument after --simulate") << QStringList{"--simulate", "5", "extra"};
        QTest::newRow("--simulate with --history") << QStringList{"--simulate", "5", "--history", "tosses.csv"};
        QTest::newRow("a history that does not exist") << QStringList{"--history", "/nonexistent/tosses.csv"};
        QTest::newRow("a history that is a folder") << QStringList{"--history", "/"};
        QTest::newRow("a history without a name") << QStringList{"--history", ""};
    }

    // Bad input means status 2, nothing on stdout and exactly one newline on stderr, that is, one
    // error line.
    void badInput()
    {
        QFETCH(QStringList, arguments);
        const Run run = runIn(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count(u'\n'), 1);
    }

    // The real program, with no display at all.
    void needsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("version") << QStringList{"--version"} << 0;
        QTest::newRow("simulation") << QStringList{"--simulate", "1000", "--seed", "1"} << 0;
        QTest::newRow("bad option") << QStringList{"--bogus"} << 2;
        QTest::newRow("a bad classroom size") << QStringList{"--classroom", "--max-pupils", "1000"} << 2;
        QTest::newRow("history") << QStringList{"--history", "/nonexistent/tosses.csv"} << 2;
    }

    // DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed so that no display or platform is
    // available. NormalExit rules out a crash, and the exit code must match the row's status
    // column; the run has 10 seconds to finish.
    void needsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        program.setProcessEnvironment(environment);
        program.start(::program(), arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "status");
    }

    // A summary that cannot be written is a failure, told on stderr.
    void outputOnAFullDisk()
    {
        // On Linux /dev/full opens normally but every write to it fails with ENOSPC, so the
        // summary cannot reach stdout.
        std::FILE *full = std::fopen("/dev/full", "w");
        QVERIFY(full);
        const Run run = runIn({QStringLiteral("--simulate"), QStringLiteral("1000"), QStringLiteral("--seed"),
                               QStringLiteral("1")},
                              full);
        // Status 1 tells a failed write apart from status 2 for bad input; stderr carries one line
        // holding the system's error text.
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY2(run.err.contains(QStringLiteral("No space left")), qPrintable(run.err));
    }

    void historyInWords()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tosses.csv"));
        // After 400 valid toss lines come two lines that are not tosses, the last one without a
        // newline, so the summary must count exactly 2 skipped lines.
        writeBytes(path, alwaysFaceHistory(400) + "not a toss\n2026-12-13T02:30:05Z,Pi");
        const Run run = runIn({QStringLiteral("--history"), path});
        // Skipped lines are reported in the summary rather than treated as errors, so the status
        // stays 0 and stderr stays empty.
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.constFirst().startsWith(QStringLiteral("Right guesses: ")), qPrintable(run.out));
        QVERIFY(lines.contains(QStringLiteral("2 lines of the history could not be read and were skipped.")));
        // Betting Face after a run of Faces is with the run, after one of
        // Piles against it: about half and half.
        QCOMPARE(lines.constLast(), QStringLiteral("verdict: none"));
    }

    // A file-size limit cuts the CSV's write short: the program says why and
    // fails, the older file stays as it was, and nothing is left beside it.
    void fileSizeLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.csv"));
        writeBytes(path, "the older file\n");
        QProcess shell;
        // ulimit -f 16 caps the size of any file the shell and its children write, at 16 blocks.
        // exec replaces bash with the program, passed as $0 with the rest as $@, so the exit code
        // seen here is the program's own; 100000 tosses at seed 1 write a CSV larger than the cap.
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 16; exec \"$0\" \"$@\""),
                                             program(), QStringLiteral("--simulate"), QStringLiteral("100000"),
                                             QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--csv"),
                                             path});
        QVERIFY(shell.waitForFinished(30000));
        // The test requires that going past the size limit still ends in a normal exit with status
        // 1 and the system's File too large text, not death by a signal.
        QCOMPARE(shell.exitStatus(), QProcess::NormalExit);
        QCOMPARE(shell.exitCode(), 1);
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("File too large")), qPrintable(err));
        QCOMPARE(readBytes(path), QByteArray("the older file\n"));
        // The listing includes hidden files, so a leftover dot-named temporary file next to the
        // CSV would also fail the check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("run.csv")});
    }

    // SIGINT or SIGTERM stops a long run at its next chunk: the summary and
    // the CSV of the tosses made, a note of where it stopped, status 130.
    void interrupted_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("note");
        // 10^18 tosses is the largest count the simulation accepts, far too many to finish before
        // the signal arrives; the samples row stops at a sample boundary, so its note reads
        // differently.
        const QStringList run = {"--simulate", "1000000000000000000", "--seed", "1"};
        QTest::newRow("SIGINT") << SIGINT << run << "# stopped by SIGINT at n = ";
        QTest::newRow("SIGTERM") << SIGTERM << run << "# stopped by SIGTERM at n = ";
        QTest::newRow("samples, SIGTERM") << SIGTERM
                                          << QStringList{"--simulate", "1000000000000", "--samples", "1000000"}
                                          << "# stopped by SIGTERM after ";
    }

    void interrupted()
    {
        QFETCH(int, signal);
        QFETCH(QStringList, arguments);
        QFETCH(QString, note);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.csv"));
        QProcess program;
        // Making stderr the read channel makes waitForReadyRead wait for stderr, where the
        // estimate line appears.
        program.setReadChannel(QProcess::StandardError);
        program.start(::program(), arguments + QStringList{QStringLiteral("--csv"), path});
        QVERIFY(program.waitForStarted(10000));
        // The estimate comes once the handlers are in place and the run is on.
        QByteArray err;
        // The loop ends once the estimate has been seen, once the program has stopped, or after 30
        // seconds with no new output, whichever comes first; the check below then tells these
        // cases apart.
        while (!err.contains("take about") && program.state() == QProcess::Running && program.waitForReadyRead(30000))
            err += program.readAllStandardError();
        QVERIFY2(err.contains("take about"), err.constData());
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // 130 is the expected status for both SIGINT and SIGTERM, and NormalExit shows the program
        // caught the signal rather than being killed by it.
        QCOMPARE(program.exitCode(), 130);
        const QByteArray out = program.readAllStandardOutput();
        // The summary is either the single-run form starting with n = or the samples form.
        QVERIFY2(out.startsWith("n = ") || out.contains(" samples of n = "), out.constData());
        const QByteArray csv = readBytes(path);
        // Only the first 2000 bytes of the CSV are printed when the check fails, since the file
        // can be very large.
        QVERIFY2(csv.contains(note.toUtf8()), csv.left(2000).constData());
    }

    // On a terminal a line says how far the run is; elsewhere nothing does.
    void progressOnATerminal()
    {
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        // script runs a command under a pseudo-terminal and copies what it shows to its own
        // stdout; without it the test is skipped rather than failed.
        if (script.isEmpty())
            QSKIP("util-linux's script, which gives a program a terminal, is not installed");
        QProcess terminal;
        // -q silences script's own messages, -e passes on the child's exit status and -c gives the
        // command; /dev/null as the log file keeps nothing. The path is single-quoted for the
        // shell, and 10^9 tosses take long enough for progress lines to appear.
        terminal.start(script, {QStringLiteral("-qec"), QStringLiteral("'%1' --simulate 1000000000 --seed 1").arg(program()),
                                QStringLiteral("/dev/null")});
        QVERIFY(terminal.waitForFinished(60000));
        const QByteArray seen = terminal.readAllStandardOutput();
        QVERIFY2(seen.contains("% done, about ") && seen.contains(" left"), seen.constData());
        // The final summary must follow the progress lines in the same terminal output.
        QVERIFY(seen.contains("n = 1000000000 · heads "));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

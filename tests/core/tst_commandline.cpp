#include "core/commandline.h"

#include <QProcess>
#include <QTest>

#include <cstdio>

namespace {

struct Run
{
    int status;
    QString out;
    QString err;
};

QString readBack(std::FILE *stream)
{
    std::rewind(stream);
    QByteArray bytes;
    char block[4096];
    while (const size_t count = std::fread(block, 1, sizeof block, stream))
        bytes.append(block, qsizetype(count));
    std::fclose(stream);
    return QString::fromLocal8Bit(bytes);
}

Run runIn(const QStringList &arguments)
{
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    const int status = runCommandLine(QStringList{QStringLiteral("virolo")} + arguments, out, err);
    return {status, readBack(out), readBack(err)};
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void mode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("game");
        QTest::newRow("none") << QStringList{} << true;
        QTest::newRow("Qt's platform option") << QStringList{"-platform", "offscreen"} << true;
        QTest::newRow("Qt's options, both dash forms") << QStringList{"--style", "Fusion", "-reverse"} << true;
        QTest::newRow("help") << QStringList{"--help"} << false;
        QTest::newRow("short help") << QStringList{"-h"} << false;
        QTest::newRow("version after a Qt option") << QStringList{"-platform", "xcb", "--version"} << false;
        QTest::newRow("simulation") << QStringList{"--simulate", "10"} << false;
        QTest::newRow("unknown option") << QStringList{"--bogus"} << false;
        QTest::newRow("an argument") << QStringList{"file.txt"} << false;
        QTest::newRow("the classroom") << QStringList{"--classroom"} << true;
        QTest::newRow("the classroom, its port and size")
            << QStringList{"-platform", "xcb", "--classroom", "--port", "0", "--max-pupils=500"} << true;
        QTest::newRow("a port without the classroom") << QStringList{"--port", "8765"} << false;
        QTest::newRow("a bad port") << QStringList{"--classroom", "--port", "65536"} << false;
    }

    void mode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, game);
        const CommandMode mode = commandModeOf(QStringList{QStringLiteral("virolo")} + arguments);
        QCOMPARE(mode == CommandMode::Game, game);
    }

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
        QCOMPARE(launch.has_value(), port >= 0);
        if (launch)
            QCOMPARE(*launch, (ClassroomLaunch{quint16(port), maxPupils}));
    }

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
    }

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
    }

    void needsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("VIROLO_APP_DIR") + QStringLiteral("/virolo"), arguments);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "status");
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"

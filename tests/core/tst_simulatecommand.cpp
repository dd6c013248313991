/*
 * Tests the --simulate command in process. simulate() registers the options with
 * addSimulateOptions, parses with the program name first, and runs runSimulateCommand on
 * QTextStreams that write into QStrings, so output can be compared exactly. Results are checked
 * against LabRun and LabSamples driven directly with the same seed, whose CSV text from labCsvText
 * and samplesCsvText must match the file byte for byte. Bad input must give status 2, one error
 * line and no file left behind.
 */
#include "core/simulatecommand.h"

#include "engine/labcsv.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <optional>

namespace {

struct Outcome
{
    // -1 marks a parse failure that stopped before runSimulateCommand ran. Since badInput requires
    // status 2, each of its rows must get past QCommandLineParser and be refused by
    // runSimulateCommand itself.
    int status = -1;
    QString out;
    QString err;
};

Outcome simulate(const QStringList &arguments)
{
    QCommandLineParser parser;
    addSimulateOptions(parser);
    Outcome outcome;
    if (!parser.parse(QStringList{QStringLiteral("virolo")} + arguments)) {
        outcome.err = parser.errorText();
        return outcome;
    }
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.status = runSimulateCommand(parser, out, err);
    return outcome;
}

} // namespace

class TestSimulateCommand : public QObject
{
    Q_OBJECT

private slots:
    void onlyWhenAsked()
    {
        QCommandLineParser parser;
        addSimulateOptions(parser);
        QVERIFY(parser.parse({QStringLiteral("virolo"), QStringLiteral("--seed"), QStringLiteral("4")}));
        // Passing --seed alone parses without error but does not ask for a simulation; only
        // --simulate does.
        QVERIFY(!simulateRequested(parser));
        QVERIFY(parser.parse({QStringLiteral("virolo"), QStringLiteral("--simulate"), QStringLiteral("4")}));
        QVERIFY(simulateRequested(parser));
    }

    // Every row also asks for a CSV in a writable place: none may appear.
    void badInput_data()
    {
        // An @ stands for the test's temporary folder and is replaced in badInput. Counts must be
        // plain digits from 1 to 10^18, where -5 is read as an option name. p must lie strictly
        // between 0 and 1, in hundredths, with a point; a seed must fit in 64 unsigned bits;
        // samples run from 1 to 10^6.
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("zero tosses") << QStringList{"--simulate", "0"};
        QTest::newRow("negative, read as an option name") << QStringList{"--simulate", "-5"};
        QTest::newRow("negative after =") << QStringList{"--simulate=-5"};
        QTest::newRow("not a number") << QStringList{"--simulate", "abc"};
        QTest::newRow("empty") << QStringList{"--simulate", ""};
        QTest::newRow("a plus sign") << QStringList{"--simulate", "+5"};
        QTest::newRow("a decimal") << QStringList{"--simulate", "1.5"};
        QTest::newRow("more than 10^18") << QStringList{"--simulate", "1000000000000000001"};
        QTest::newRow("more than 64 bits") << QStringList{"--simulate", "99999999999999999999"};
        QTest::newRow("the next option as the count") << QStringList{"--simulate", "--seed", "3"};
        QTest::newRow("p above one") << QStringList{"--simulate", "10", "--p", "1.5"};
        QTest::newRow("p of one") << QStringList{"--simulate", "10", "--p", "1"};
        QTest::newRow("p of zero") << QStringList{"--simulate", "10", "--p", "0"};
        QTest::newRow("p between hundredths") << QStringList{"--simulate", "10", "--p", "0.505"};
        QTest::newRow("p negative") << QStringList{"--simulate", "10", "--p", "-0.5"};
        QTest::newRow("p with a comma") << QStringList{"--simulate", "10", "--p", "0,5"};
        QTest::newRow("p as a percentage") << QStringList{"--simulate", "10", "--p", "50"};
        QTest::newRow("seed x") << QStringList{"--simulate", "10", "--seed", "x"};
        QTest::newRow("seed negative") << QStringList{"--simulate", "10", "--seed", "-1"};
        QTest::newRow("seed beyond 64 bits") << QStringList{"--simulate", "10", "--seed", "18446744073709551616"};
        QTest::newRow("csv in a missing folder") << QStringList{"--simulate", "10", "--csv", "@/missing/run.csv"};
        QTest::newRow("csv is a folder") << QStringList{"--simulate", "10", "--csv", "@"};
        QTest::newRow("csv without a name") << QStringList{"--simulate", "10", "--csv", ""};
        QTest::newRow("csv is a FIFO") << QStringList{"--simulate", "10", "--csv", "@/fifo"};
        QTest::newRow("no samples") << QStringList{"--simulate", "10", "--samples", "0"};
        QTest::newRow("more than 10^6 samples") << QStringList{"--simulate", "10", "--samples", "1000001"};
        QTest::newRow("samples not a number") << QStringList{"--simulate", "10", "--samples", "many"};
        // 10^15 tosses times 1001 samples is 1.001×10^18 tosses in all, just over the 10^18 limit,
        // although each value alone is accepted.
        QTest::newRow("samples of more than 10^18 tosses in all")
            << QStringList{"--simulate", "1000000000000000", "--samples", "1001"};
    }

    void badInput()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        if (arguments.contains(QStringLiteral("@/fifo")))
            QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        arguments.replaceInStrings(QStringLiteral("@"), dir.path());
        // Rows that name no CSV still get one in a writable place, so every row also proves that
        // refusing the input writes no file.
        if (!arguments.contains(QStringLiteral("--csv")))
            arguments << QStringLiteral("--csv") << dir.filePath(QStringLiteral("run.csv"));

        const Outcome outcome = simulate(arguments);
        QCOMPARE(outcome.status, 2);
        QVERIFY(outcome.out.isEmpty());
        QVERIFY2(outcome.err.startsWith(QStringLiteral("virolo: ")), qPrintable(outcome.err));
        QCOMPARE(outcome.err.count(QLatin1Char('\n')), 1);
        QVERIFY(outcome.err.endsWith(QLatin1Char('\n')));
        // The listing counts hidden, system and folder entries too, so any leftover file,
        // temporary or not, shows up.
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::System
                                                      | QDir::NoDotAndDotDot);
        // The FIFO made by the test is allowed to remain, but only if it was not replaced by a
        // regular file.
        if (QFileInfo::exists(fifo)) {
            QVERIFY(QFileInfo(fifo).isFile() == false);
            left.removeAll(QStringLiteral("fifo"));
        }
        QCOMPARE(left, QStringList());
    }

    void largestCountIsAccepted()
    {
        QCommandLineParser parser;
        addSimulateOptions(parser);
        // Both values sit at the top of their range: 10^18 tosses and a seed of 2^64−1.
        QVERIFY(parser.parse({QStringLiteral("virolo"), QStringLiteral("--simulate"),
                              QStringLiteral("1000000000000000000"), QStringLiteral("--seed"),
                              QStringLiteral("18446744073709551615")}));
        QString error;
        const std::optional<SimulateRequest> request = readSimulateRequest(parser, &error);
        QVERIFY2(request.has_value(), qPrintable(error));
        QCOMPARE(request->tosses, MaxSimulatedTosses);
        // The seed comes back present and equal to all 64 bits set.
        QCOMPARE(request->seed, std::optional<quint64>(~quint64(0)));
    }

    void runWithCsv()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("run.csv"));
        const Outcome outcome =
            simulate({QStringLiteral("--simulate"), QStringLiteral("16"), QStringLiteral("--seed"), QStringLiteral("1"),
                      QStringLiteral("--csv"), path});

        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QString());
        // With 4 heads in 16 tosses: 4/16 = 25.00%, heads − n/2 = 4 − 8 = -4, and 1 of 16
        // checkpoints is 6.25%, shown with one decimal as 6.3%.
        QCOMPARE(outcome.out,
                 QStringLiteral("n = 16 · heads 4 (25.00%) · 95% funnel at each n: 25.50%–74.50% · "
                                "outside it at 1 of 16 checkpoints (6.3%) · heads − n/2 = -4 · "
                                "current run 8 · longest 8 (expected ≈ 4.3)\n"
                                "seed = 1 · p = 0.5\n"));
        // A LabRun built with the same seed and tossed 16 times must produce exactly the bytes the
        // command wrote.
        LabRun run(1, 50);
        run.toss(16);
        QCOMPARE(readBytes(path), labCsvText(run));
    }

    // K samples of N: one line, and the CSV of the samples, which are the
    // run with that seed cut into pieces.
    void samplesWithCsv()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("samples.csv"));
        const Outcome outcome = simulate({QStringLiteral("--simulate"), QStringLiteral("1000"), QStringLiteral("--samples"),
                                          QStringLiteral("1000"), QStringLiteral("--seed"), QStringLiteral("1"),
                                          QStringLiteral("--csv"), path});
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QString());
        LabSamples samples(1, 50, 1000);
        samples.draw(1000);
        // 946 of the 1000 samples fall inside the interval, which is 94.6%; LabSamples drawn
        // directly with the same seed must agree on that count and on the CSV.
        QCOMPARE(outcome.out, QStringLiteral("1000 samples of n = 1000 · inside the 95% interval 46.90%–53.10%: "
                                             "946 (94.6%) · seed = 1 · p = 0.5\n"));
        QCOMPARE(samples.inside(), quint64(946));
        QCOMPARE(readBytes(path), samplesCsvText(samples));
    }

    void aFreshSeedIsPrintedAndRepeatsTheRun()
    {
        const Outcome first = simulate({QStringLiteral("--simulate"), QStringLiteral("5000"), QStringLiteral("--p"),
                                        QStringLiteral("0.73")});
        QCOMPARE(first.status, 0);
        // The output ends with a newline, so splitting gives the summary line, the seed line and
        // an empty last item.
        const QStringList lines = first.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("seed = ")) && lines.at(1).endsWith(QStringLiteral(" · p = 0.73")),
                 qPrintable(lines.at(1)));
        // Fields split on spaces as seed, =, then the value, so field 2 is the printed seed.
        const QString seed = lines.at(1).section(QLatin1Char(' '), 2, 2);

        const Outcome again = simulate({QStringLiteral("--simulate"), QStringLiteral("5000"), QStringLiteral("--p"),
                                        QStringLiteral("0.73"), QStringLiteral("--seed"), seed});
        // Rerunning with the printed seed must reproduce the whole output, seed line included.
        QCOMPARE(again.out, first.out);
    }
};

QTEST_GUILESS_MAIN(TestSimulateCommand)
#include "tst_simulatecommand.moc"

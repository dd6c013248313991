#include "core/simulatecommand.h"

#include "core/interruption.h"
#include "core/runreport.h"
#include "engine/labcsv.h"
#include "engine/labfigures.h"
#include "engine/labrun.h"
#include "engine/labsamples.h"
#include "engine/labwords.h"
#include "engine/numbertext.h"
#include "engine/wholefile.h"

#include <chrono>
#include <csignal>

namespace {

const QString SimulateOption = QStringLiteral("simulate");
const QString SamplesOption = QStringLiteral("samples");
const QString SeedOption = QStringLiteral("seed");
const QString ProbabilityOption = QStringLiteral("p");
const QString CsvOption = QStringLiteral("csv");

// Work between two looks at the clock: the progress line and the estimate.
constexpr std::chrono::milliseconds Slice{100};

QString probabilityText(int percentFace)
{
    return QString::number(faceProbability(percentFace), 'f', QLocale::FloatingPointShortest);
}

// The CSV after the run, with a note of where a stop left it.
int writeCsv(const QString &path, const QByteArray &text, QTextStream &err)
{
    QString error;
    if (writeWholeFile(path, text, &error))
        return 0;
    err << "virolo: could not write \"" << path << "\": " << error << Qt::endl;
    return 1;
}

int runTosses(const SimulateRequest &request, quint64 seed, QTextStream &out, QTextStream &err, bool onTerminal)
{
    const InterruptRequests interrupt;
    LabRun run(seed, request.percentFace);
    RunReport report(err, request.tosses, onTerminal);
    while (run.n() < request.tosses && !interrupt.raised()) {
        run.toss(request.tosses - run.n(), {interrupt.flag(), std::chrono::steady_clock::now() + Slice});
        report.update(run.n());
    }
    report.end();

    out << labSummary(run, plainEnglishLabWording()) << '\n'
        << "seed = " << QString::number(seed) << " · p = " << probabilityText(run.percentFace()) << '\n';
    QStringList notes;
    if (run.n() < request.tosses) {
        notes << QStringLiteral("stopped by %1 at n = %2 of %3")
                     .arg(interrupt.signalName())
                     .arg(run.n())
                     .arg(request.tosses);
        err << "virolo: " << notes.constFirst() << Qt::endl;
    }
    const int written = request.csvPath.isEmpty() ? 0 : writeCsv(request.csvPath, labCsvText(run, {}, notes), err);
    return written != 0 ? written : notes.isEmpty() ? 0 : InterruptedStatus;
}

int runSamples(const SimulateRequest &request, quint64 seed, QTextStream &out, QTextStream &err, bool onTerminal)
{
    const InterruptRequests interrupt;
    LabSamples samples(seed, request.percentFace, request.tosses);
    const quint64 wanted = *request.samples;
    RunReport report(err, wanted * request.tosses, onTerminal);
    while (samples.count() < wanted && !interrupt.raised()) {
        samples.draw(wanted - samples.count(), {interrupt.flag(), std::chrono::steady_clock::now() + Slice});
        report.update(samples.tossesDrawn());
    }
    report.end();

    out << samplesSummary(samples, plainEnglishLabWording()) << " · seed = " << QString::number(seed)
        << " · p = " << probabilityText(samples.percentFace()) << '\n';
    QStringList notes;
    if (samples.count() < wanted) {
        notes << QStringLiteral("stopped by %1 after %2 of %3 samples")
                     .arg(interrupt.signalName())
                     .arg(samples.count())
                     .arg(wanted);
        err << "virolo: " << notes.constFirst() << Qt::endl;
    }
    const int written =
        request.csvPath.isEmpty() ? 0 : writeCsv(request.csvPath, samplesCsvText(samples, {}, notes), err);
    return written != 0 ? written : notes.isEmpty() ? 0 : InterruptedStatus;
}

} // namespace

void addSimulateOptions(QCommandLineParser &parser)
{
    parser.addOption({SimulateOption, QStringLiteral("Tosses N coins without a window, prints the summary and ends."),
                      QStringLiteral("N")});
    parser.addOption({SamplesOption,
                      QStringLiteral("With --simulate: K samples of N tosses each, and how many fall inside the "
                                     "95% interval."),
                      QStringLiteral("K")});
    parser.addOption({SeedOption, QStringLiteral("With --simulate: the seed that repeats a run (default: a fresh one)."),
                      QStringLiteral("S")});
    parser.addOption({ProbabilityOption,
                      QStringLiteral("With --simulate: the probability of Face, 0.01 to 0.99 (default: 0.5)."),
                      QStringLiteral("P")});
    parser.addOption({CsvOption,
                      QStringLiteral("With --simulate: writes the run's checkpoints, or the samples, to FILE as CSV."),
                      QStringLiteral("FILE")});
}

bool simulateRequested(const QCommandLineParser &parser)
{
    return parser.isSet(SimulateOption);
}

QStringList simulateOnlyOptions()
{
    return {SamplesOption, SeedOption, ProbabilityOption, CsvOption};
}

std::optional<SimulateRequest> readSimulateRequest(const QCommandLineParser &parser, QString *error)
{
    const auto fail = [error](const QString &reason) {
        *error = reason;
        return std::nullopt;
    };

    SimulateRequest request;
    const QString tosses = parser.value(SimulateOption);
    const std::optional<quint64> count = wholeNumberFromText(tosses);
    if (!count || *count < 1 || *count > MaxSimulatedTosses)
        return fail(QStringLiteral("--simulate wants a number of tosses from 1 to 10^18, not \"%1\"").arg(tosses));
    request.tosses = *count;

    if (parser.isSet(SamplesOption)) {
        const QString samples = parser.value(SamplesOption);
        request.samples = wholeNumberFromText(samples);
        if (!request.samples || *request.samples < 1 || *request.samples > MaxSamples)
            return fail(QStringLiteral("--samples wants a number of samples from 1 to 10^6, not \"%1\"").arg(samples));
        if (request.tosses > MaxSimulatedTosses / *request.samples)
            return fail(QStringLiteral("--samples %1 of %2 tosses each make more than 10^18 tosses")
                            .arg(*request.samples)
                            .arg(request.tosses));
    }

    if (parser.isSet(SeedOption)) {
        const QString seed = parser.value(SeedOption);
        request.seed = wholeNumberFromText(seed);
        if (!request.seed)
            return fail(QStringLiteral("--seed wants a whole number from 0 to 18446744073709551615, not \"%1\"")
                            .arg(seed));
    }

    if (parser.isSet(ProbabilityOption)) {
        const QString p = parser.value(ProbabilityOption);
        const std::optional<int> percent = percentFromText(p);
        if (!percent)
            return fail(QStringLiteral("--p wants a probability from 0.01 to 0.99 in steps of 0.01, not \"%1\"")
                            .arg(p));
        request.percentFace = *percent;
    }

    if (parser.isSet(CsvOption)) {
        request.csvPath = parser.value(CsvOption);
        if (request.csvPath.isEmpty())
            return fail(QStringLiteral("--csv wants the name of the file to write"));
        // Asked before the run, so that a long run never ends in a file it
        // cannot write: a FIFO, a device or a folder is refused here.
        QString reason;
        if (!canWriteWholeFile(request.csvPath, &reason))
            return fail(QStringLiteral("--csv: cannot write \"%1\": %2").arg(request.csvPath, reason));
    }
    return request;
}

int runSimulateCommand(const QCommandLineParser &parser, QTextStream &out, QTextStream &err, bool onTerminal)
{
    QString error;
    const std::optional<SimulateRequest> request = readSimulateRequest(parser, &error);
    if (!request) {
        err << "virolo: " << error << Qt::endl;
        return 2;
    }
    // A file-size limit (ulimit -f) makes the CSV's write fail, which is
    // told, rather than end the program.
    std::signal(SIGXFSZ, SIG_IGN);

    const quint64 seed = request->seed ? *request->seed : freshSeed();
    return request->samples ? runSamples(*request, seed, out, err, onTerminal)
                            : runTosses(*request, seed, out, err, onTerminal);
}

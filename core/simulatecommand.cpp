#include "core/simulatecommand.h"

#include "engine/labcsv.h"
#include "engine/labfigures.h"
#include "engine/labrun.h"
#include "engine/labwords.h"
#include "engine/numbertext.h"
#include "engine/wholefile.h"

namespace {

const QString SimulateOption = QStringLiteral("simulate");
const QString SeedOption = QStringLiteral("seed");
const QString ProbabilityOption = QStringLiteral("p");
const QString CsvOption = QStringLiteral("csv");

} // namespace

void addSimulateOptions(QCommandLineParser &parser)
{
    parser.addOption({SimulateOption, QStringLiteral("Tosses N coins without a window, prints the summary and ends."),
                      QStringLiteral("N")});
    parser.addOption({SeedOption, QStringLiteral("With --simulate: the seed that repeats a run (default: a fresh one)."),
                      QStringLiteral("S")});
    parser.addOption({ProbabilityOption,
                      QStringLiteral("With --simulate: the probability of Face, 0.01 to 0.99 (default: 0.5)."),
                      QStringLiteral("P")});
    parser.addOption({CsvOption, QStringLiteral("With --simulate: writes the run's checkpoints to FILE as CSV."),
                      QStringLiteral("FILE")});
}

bool simulateRequested(const QCommandLineParser &parser)
{
    return parser.isSet(SimulateOption);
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
        QString reason;
        if (!canWriteWholeFile(request.csvPath, &reason))
            return fail(QStringLiteral("--csv: cannot write \"%1\": %2").arg(request.csvPath, reason));
    }
    return request;
}

int runSimulateCommand(const QCommandLineParser &parser, QTextStream &out, QTextStream &err)
{
    QString error;
    const std::optional<SimulateRequest> request = readSimulateRequest(parser, &error);
    if (!request) {
        err << "virolo: " << error << Qt::endl;
        return 2;
    }

    const quint64 seed = request->seed ? *request->seed : freshSeed();
    LabRun run(seed, request->percentFace);
    run.toss(request->tosses);

    out << labSummary(run.now(), run.percentFace(), plainEnglishLabWording()) << '\n'
        << "seed = " << QString::number(seed) << " · p = "
        << QString::number(faceProbability(run.percentFace()), 'f', QLocale::FloatingPointShortest) << Qt::endl;

    if (!request->csvPath.isEmpty() && !writeLabCsv(request->csvPath, run, &error)) {
        err << "virolo: could not write \"" << request->csvPath << "\": " << error << Qt::endl;
        return 1;
    }
    return 0;
}

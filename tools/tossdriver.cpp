// Plays tosses without a window through the game's own toss (playToss, as the
// toss button does), for tests and for the kill -9 loop (scripts/killloop.sh):
//   virolo_tossdriver [--tosses N] [--guess pile|face|alternate] [--pause-ms M]
//                     [--file-size-limit BYTES] [--reset-every K]
//                     [--reset-step-pause-ms M] [--reset-stop-at STEP]
//                     [--load-only]
// Loads the settings as start-up does, prints "kept N" once each toss is kept,
// and saves at the end as shutdown does (without --tosses it plays until
// killed). The outcome message is closed at once. The settings folder follows
// XDG_CONFIG_HOME. Failures go to stderr.
// --reset-every K resets the statistics after every K tosses and prints
// "reset" once each is done (scripts/resetkillloop.sh), and with
// --reset-step-pause-ms pauses after each file step of a reset, as a slow
// disk would, so that random kills land inside resets; --reset-stop-at STEP
// resets at once and ends the process with status 9, as a kill would, right
// after that file step of the reset (settings/settingsreset.h); --load-only
// loads, as start-up does, prints "total N" and ends.
#include "core/failure.h"
#include "platform/termination.h"
#include "services/dialogs.h"
#include "services/tossplay.h"
#include "settings/settingsfile.h"
#include "settings/settingsreset.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

CoinSide guessFor(const QString &mode, qint64 toss)
{
    if (mode == QLatin1String("face"))
        return CoinSide::Face;
    if (mode == QLatin1String("alternate"))
        return toss % 2 ? CoinSide::Face : CoinSide::Pile;
    return CoinSide::Pile;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({
        {QStringLiteral("tosses"), QStringLiteral("Tosses to play; 0 plays until killed."), QStringLiteral("N"), QStringLiteral("0")},
        {QStringLiteral("guess"), QStringLiteral("pile, face or alternate."), QStringLiteral("side"), QStringLiteral("alternate")},
        {QStringLiteral("pause-ms"), QStringLiteral("Pause after each toss."), QStringLiteral("M"), QStringLiteral("0")},
        {QStringLiteral("file-size-limit"), QStringLiteral("RLIMIT_FSIZE for the whole run."), QStringLiteral("BYTES")},
        {QStringLiteral("reset-every"), QStringLiteral("Reset after every K tosses."), QStringLiteral("K"), QStringLiteral("0")},
        {QStringLiteral("reset-step-pause-ms"), QStringLiteral("Pause after each step of a reset."), QStringLiteral("M"), QStringLiteral("0")},
        {QStringLiteral("reset-stop-at"), QStringLiteral("Reset, and end right after this step."), QStringLiteral("STEP")},
        {QStringLiteral("load-only"), QStringLiteral("Load, print the total, end.")},
    });
    parser.process(app);
    const qint64 tosses = parser.value(QStringLiteral("tosses")).toLongLong();
    const QString guessMode = parser.value(QStringLiteral("guess"));
    const int pauseMs = parser.value(QStringLiteral("pause-ms")).toInt();
    const qint64 resetEvery = parser.value(QStringLiteral("reset-every")).toLongLong();

    ignoreFileSizeSignal();
    if (parser.isSet(QStringLiteral("file-size-limit"))) {
        rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = parser.value(QStringLiteral("file-size-limit")).toULongLong();
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    Dialogs::setBackend(std::make_unique<Dialogs::ClosedAtOnce>());
    guard(FailureId::StartUp, [] { LoadSettings(); });
    if (parser.isSet(QStringLiteral("load-only"))) {
        std::printf("total %d\n", int(gameConfig.TirageTotal));
        return 0;
    }
    if (parser.isSet(QStringLiteral("reset-stop-at"))) {
        const int stopAt = parser.value(QStringLiteral("reset-stop-at")).toInt();
        setResetStepHook([stopAt](int step) {
            if (step == stopAt)
                ::_exit(9);
        });
        guard(FailureId::ResetCommand, [] { resetStatistics(); });
        return 0;
    }
    if (const int stepPauseMs = parser.value(QStringLiteral("reset-step-pause-ms")).toInt(); stepPauseMs > 0)
        setResetStepHook([stepPauseMs](int) { QThread::msleep(stepPauseMs); });
    for (qint64 toss = 1; tosses == 0 || toss <= tosses; ++toss) {
        if (!playToss(guessFor(guessMode, toss)))
            break;
        std::printf("kept %lld\n", static_cast<long long>(toss));
        std::fflush(stdout);
        if (resetEvery > 0 && toss % resetEvery == 0 && guard(FailureId::ResetCommand, [] { resetStatistics(); })) {
            std::printf("reset\n");
            std::fflush(stdout);
        }
        if (pauseMs > 0)
            QThread::msleep(pauseMs);
    }
    guard(FailureId::Shutdown, [] { SaveSettings(); });
    return 0;
}

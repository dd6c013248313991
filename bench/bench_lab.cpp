// Prints how fast the lab's engine tosses: raw generator outputs against
// counted tosses in the same run, a billion tosses without a window, and the
// cost of one chart refresh.
#include "engine/labfigures.h"
#include "engine/labgenerator.h"
#include "engine/labrun.h"
#include "residentmemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Tosses (or outputs) per second of one round.
template <typename Op>
double rateOf(quint64 count, Op op)
{
    QElapsedTimer timer;
    timer.start();
    op(count);
    return count / (timer.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr quint64 count = 300000000;

    // Where results go, so that the timed loops are not optimised away.
    volatile quint64 sink = 0;
    const auto rawLoop = [&](quint64 outputs) {
        Xoshiro256StarStar generator = Xoshiro256StarStar::fromSeed(42);
        quint64 mixed = 0;
        for (quint64 i = 0; i < outputs; ++i)
            mixed ^= generator.next();
        sink = sink ^ mixed;
    };
    const auto engineLoop = [&](quint64 tosses) {
        LabRun run(42, FairPercentFace);
        run.toss(tosses);
        sink = sink ^ run.faces();
    };
    // The two in turn, the best of each: both meet the same load on the machine.
    double raw = 0;
    double engine = 0;
    for (int round = 0; round < 5; ++round) {
        raw = std::max(raw, rateOf(count, rawLoop));
        engine = std::max(engine, rateOf(count, engineLoop));
    }
    std::printf("lab generator: %.0f million raw xoshiro256** outputs per second\n", raw / 1e6);
    std::printf("lab engine: %.0f million tosses per second on one core with runs and checkpoints, "
                "%.2f of the raw loop's rate (target: at least 0.9)\n",
                engine / 1e6, engine / raw);

    const long kibBefore = residentKiB();
    QElapsedTimer timer;
    timer.start();
    LabRun run(42, FairPercentFace);
    run.toss(1000000000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("lab engine: 10^9 tosses in %.2f s without a window (target: about 5 s), "
                "%lld checkpoints, resident memory +%ld KiB\n",
                seconds, qlonglong(run.checkpoints().size()), residentKiB() - kibBefore);

    constexpr int refreshes = 100;
    timer.restart();
    qsizetype points = 0;
    for (int i = 0; i < refreshes; ++i)
        points += labChartPoints(run.checkpoints(), run.percentFace()).share.size();
    std::printf("lab charts: %.2f ms to build the point lists at n = 10^9, %lld points a series "
                "(target: well under 50 ms)\n",
                timer.nsecsElapsed() / 1e6 / refreshes, qlonglong(points / refreshes));

    return 0;
}

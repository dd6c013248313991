// Prints how fast the lab's engine tosses: raw generator outputs against
// counted tosses in the same run, a billion tosses without a window, the
// cost of one chart refresh and of many samples, and how far the expected
// longest run strays from its exact value.
#include "engine/labfigures.h"
#include "engine/labgenerator.h"
#include "engine/labrun.h"
#include "engine/labsamples.h"
#include "engine/labwords.h"
#include "engine/longestrun.h"
#include "residentmemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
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

// The largest gap between expectedLongestRun and the exact recurrence, over
// every p the lab offers and every n up to five times where the exact
// computation ends (the approximation's error shrinks like 1/n beyond).
void printLongestRunError(RunsOf runs)
{
    QElapsedTimer timer;
    timer.start();
    double worst = 0;
    int worstPercent = 0;
    quint64 worstN = 0;
    for (int percent = MinPercentFace; percent <= MaxPercentFace; ++percent) {
        if (runs == RunsOf::EitherSide && percent > FairPercentFace)
            continue; // the same as 100 − percent
        const double p = faceProbability(percent);
        QList<quint64> ns;
        for (quint64 n = 1; n <= 5 * exactLongestRunLimit(p); ++n)
            ns.append(n);
        const QList<double> exact = exactExpectedLongestRuns(p, ns, runs);
        const QList<double> used = expectedLongestRuns(p, ns, runs);
        for (qsizetype i = 0; i < ns.size(); ++i) {
            if (std::abs(used[i] - exact[i]) > worst) {
                worst = std::abs(used[i] - exact[i]);
                worstPercent = percent;
                worstN = ns[i];
            }
        }
    }
    std::printf("expected longest run of %s: worst error %.4f (at p = 0.%02d, n = %llu) over p = 0.01 to 0.99 "
                "and n up to 5 times the exact range (target: under 0.1), measured in %.1f s\n",
                runs == RunsOf::EitherSide ? "either side" : "one side", worst, worstPercent,
                static_cast<unsigned long long>(worstN), timer.nsecsElapsed() / 1e9);
}

void printSamples()
{
    double best = 1e9;
    quint64 inside = 0;
    qsizetype bins = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        LabSamples samples(42 + round, FairPercentFace, 1000);
        samples.draw(1000);
        const SampleHistogram histogram = sampleHistogram(samples);
        best = std::min(best, timer.nsecsElapsed() / 1e6);
        inside = samples.inside();
        bins = histogram.bins.size();
    }
    std::printf("lab samples: 1000 samples of 1000 tosses and their histogram of %lld bins in %.2f ms "
                "(target: under 50 ms), %llu inside the 95%% interval\n",
                qlonglong(bins), best, static_cast<unsigned long long>(inside));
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

    timer.restart();
    qsizetype length = 0;
    for (int i = 0; i < refreshes; ++i)
        length += labSummary(run, plainEnglishLabWording()).size();
    std::printf("lab summary: %.2f ms to write it at n = 10^9, with its %lld checkpoints counted against the "
                "funnel (%lld characters)\n",
                timer.nsecsElapsed() / 1e6 / refreshes, qlonglong(run.checkpoints().size()),
                qlonglong(length / refreshes));

    printSamples();
    printLongestRunError(RunsOf::EitherSide);
    printLongestRunError(RunsOf::OneSide);
    return 0;
}

#include "engine/labhistory.h"

#include <algorithm>

namespace {

void count(HitCount &hits, bool right)
{
    ++hits.guesses;
    if (right)
        ++hits.right;
}

} // namespace

HistoryAnalysis analyseHistory(const QList<PlayedToss> &tosses)
{
    HistoryAnalysis analysis;
    quint64 sameSideRun = 0; // of the sides drawn before the current toss
    CoinSide runSide = CoinSide::Pile;
    quint64 rightStreak = 0;

    for (const PlayedToss &toss : tosses) {
        count(analysis.all, toss.right);
        if (sameSideRun >= RunBeforeGuess)
            count(toss.guess == runSide ? analysis.withRun : analysis.againstRun, toss.right);

        rightStreak = toss.right ? rightStreak + 1 : 0;
        analysis.longestRightStreak = std::max(analysis.longestRightStreak, rightStreak);

        sameSideRun = sameSideRun > 0 && toss.side == runSide ? sameSideRun + 1 : 1;
        runSide = toss.side;
    }
    analysis.funnel = shareFunnel(0.5, analysis.all.guesses);
    return analysis;
}

QList<CoinSide> sidesOf(const QList<PlayedToss> &tosses)
{
    QList<CoinSide> sides;
    sides.reserve(tosses.size());
    for (const PlayedToss &toss : tosses)
        sides.append(toss.side);
    return sides;
}

LabRun rightGuessRun(const QList<PlayedToss> &tosses)
{
    LabRun run = LabRun::ofGivenSides();
    for (const PlayedToss &toss : tosses)
        run.addSide(toss.right ? CoinSide::Face : CoinSide::Pile);
    return run;
}

/*
 * Folds the player's tosses one at a time into a running tally: right guesses overall, and
 * separately for guesses made after a run of one side, the longest streak of right guesses, the
 * skipped lines, and two LabRuns fed with the sides drawn and with right or wrong guesses.
 * analyseHistory drives a fresh tally over a whole list.
 */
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

void TossTally::restart()
{
    *this = TossTally();
}

void TossTally::toss(const PlayedToss &toss)
{
    count(m_analysis.all, toss.right);
    // m_sameSideRun and m_runSide still describe the tosses before this one, so the guess is
    // judged against the run the player saw; they are updated only below.
    if (m_sameSideRun >= RunBeforeGuess)
        count(toss.guess == m_runSide ? m_analysis.withRun : m_analysis.againstRun, toss.right);

    m_rightStreak = toss.right ? m_rightStreak + 1 : 0;
    m_analysis.longestRightStreak = std::max(m_analysis.longestRightStreak, m_rightStreak);

    // A run restarts at 1 on the first toss (run 0) or on a change of side: Face, Face, Pile gives
    // 1, 2, 1.
    m_sameSideRun = m_sameSideRun > 0 && toss.side == m_runSide ? m_sameSideRun + 1 : 1;
    m_runSide = toss.side;

    m_sides.addSide(toss.side);
    m_rightGuesses.addSide(toss.right ? CoinSide::Face : CoinSide::Pile);
}

void TossTally::badLine()
{
    ++m_analysis.skippedLines;
}

HistoryAnalysis TossTally::analysis() const
{
    HistoryAnalysis analysis = m_analysis;
    // The funnel depends only on the number of guesses, so it is made when asked instead of per
    // toss.
    analysis.funnel = shareFunnel(0.5, analysis.all.guesses);
    return analysis;
}

HistoryAnalysis analyseHistory(const QList<PlayedToss> &tosses)
{
    TossTally tally;
    for (const PlayedToss &toss : tosses)
        tally.toss(toss);
    return tally.analysis();
}

#pragma once

#include "engine/labhistory.h"
#include "engine/wording.h"

#include <QString>
#include <QStringList>

// The player's guesses judged honestly. What shows the gambler's fallacy is
// the player's behaviour, not the outcome: among the guesses made just after
// a run of RunBeforeGuess or more of the same side, the share that bet
// against the run. A player without the fallacy does so about half the time;
// the share is tested against one half, two-sided, with the exact binomial
// test at 5 %.
enum class GuessVerdict {
    TooFew,  // fewer than GuessesToJudge such guesses
    None,    // chance alone explains the share
    Fallacy, // significantly more against the run: the other side seems "due"
    HotHand, // significantly fewer: the run seems to go on
};

inline constexpr quint64 GuessesToJudge = 20;

struct GuessJudgement
{
    GuessVerdict verdict = GuessVerdict::TooFew;
    quint64 guesses = 0;       // just after a run
    quint64 againstRun = 0;    // of those, against it
    double pValue = 1;         // 1 when too few
    quint64 moreNeeded = 0;    // before a verdict can be given
};

GuessJudgement judgeGuesses(const HistoryAnalysis &analysis);

// "fallacy", "hot-hand", "none" or "too-few": the command line's words.
QString verdictName(GuessVerdict verdict);

// The exact two-sided p-value of k successes in n trials of probability one
// half: the chance of a count at least as far from n/2.
double twoSidedBinomialHalf(quint64 k, quint64 n);

// What "My tosses" says in words, one sentence a line: how often the player
// was right, how often the player bet against a run and what that shows, how
// often those guesses were right with the range chance gives, the longest run
// of right guesses against its expected value, and the lines skipped. The
// same sentences serve the window, the command line and the classroom.
QStringList historyReport(const HistoryAnalysis &analysis, const Wording &words);

#pragma once

#include "engine/labfigures.h"
#include "engine/labrun.h"
#include "engine/playedtoss.h"

#include <QList>

struct HitCount
{
    quint64 right = 0;
    quint64 guesses = 0;

    // 0 when there was no guess.
    double rate() const { return guesses == 0 ? 0 : double(right) / double(guesses); }
    bool operator==(const HitCount &) const = default;
};

// What the player's own tosses say about the player. An empty history gives
// zero counts everywhere.
struct HistoryAnalysis
{
    HitCount all;
    ShareFunnel funnel; // 95 % around one half, for all.guesses guesses

    // Guesses made after a run of RunBeforeGuess or more of the same side, just
    // before them: against that side (the gambler's fallacy) and with it.
    HitCount againstRun;
    HitCount withRun;

    quint64 longestRightStreak = 0;
};

inline constexpr quint64 RunBeforeGuess = 3;

HistoryAnalysis analyseHistory(const QList<PlayedToss> &tosses);

// The sides drawn, in the order played, for LabRun::addSides.
QList<CoinSide> sidesOf(const QList<PlayedToss> &tosses);

// A run in which each right guess counts as Face and each wrong one as Pile,
// against the fair coin: its share chart is the rate of right guesses with its
// funnel around one half.
LabRun rightGuessRun(const QList<PlayedToss> &tosses);

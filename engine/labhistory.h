#pragma once

#include "engine/labfigures.h"
#include "engine/labrun.h"
#include "engine/playedtoss.h"
#include "engine/tosshistory.h"

#include <QList>

#include <atomic>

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

    // Lines of the file that were not tosses, and were skipped.
    quint64 skippedLines = 0;
};

inline constexpr quint64 RunBeforeGuess = 3;

// The player's tosses analysed one at a time, in constant memory: the counts,
// and the checkpoints of two runs against the fair coin, of the sides drawn
// and of the guesses (a right guess counts as Face, a wrong one as Pile, so
// that the share chart of that run is the rate of right guesses).
class TossTally : public TossSink
{
public:
    void restart() override;
    void toss(const PlayedToss &toss) override;
    void badLine() override;

    HistoryAnalysis analysis() const;
    const LabRun &sides() const { return m_sides; }
    const LabRun &rightGuesses() const { return m_rightGuesses; }

private:
    HistoryAnalysis m_analysis;
    quint64 m_sameSideRun = 0; // of the sides drawn before the next toss
    CoinSide m_runSide = CoinSide::Pile;
    quint64 m_rightStreak = 0;
    LabRun m_sides = LabRun::ofGivenSides();
    LabRun m_rightGuesses = LabRun::ofGivenSides();
};

HistoryAnalysis analyseHistory(const QList<PlayedToss> &tosses);

// The history file and what it says, kept up to date by reading only what
// was added to it since the last look (see TossHistoryFollower).
class HistoryScan
{
public:
    explicit HistoryScan(const QString &path) : m_follower(path) {}

    // A stop flag that is set ends the read at a line's end; the next update
    // goes on from there.
    TossHistoryFollower::Read update(const std::atomic_bool *stop = nullptr)
    {
        return m_follower.follow(m_tally, stop);
    }

    QString path() const { return m_follower.path(); }
    const TossHistoryFollower &file() const { return m_follower; }
    const TossTally &tally() const { return m_tally; }

private:
    TossHistoryFollower m_follower;
    TossTally m_tally;
};

#pragma once

#include "engine/labgenerator.h"
#include "engine/playedtoss.h"

#include <QList>
#include <QtGlobal>

#include <atomic>
#include <chrono>

// The state of a run after its n-th toss.
struct LabCheckpoint
{
    quint64 n = 0;
    quint64 faces = 0;
    quint64 longestRun = 0;  // of either side
    quint64 currentRun = 0;  // the tosses since the side last changed
    CoinSide currentSide = CoinSide::Pile;

    bool operator==(const LabCheckpoint &) const = default;
};

// When a batch of tosses gives up early: a flag another thread may set, and a
// time after which the caller wants to draw what it has.
struct TossLimits
{
    const std::atomic_bool *stop = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// One run of the lab: counts, runs, and a bounded set of checkpoints that the
// charts and the CSV export are made from. The tosses themselves are never
// kept, so memory grows only with the number of decades.
//
// A run is a plain value owned by one thread at a time; only the stop flag of
// TossLimits is shared.
class LabRun
{
public:
    // Tosses drawn from the generator seeded with seed.
    LabRun(quint64 seed, int percentFace);

    // A run over sides given from outside (the player's own tosses), measured
    // against the fair coin.
    static LabRun ofGivenSides();

    // Tosses count more from the generator, or fewer when limits say so;
    // returns how many were tossed. The stop flag and the deadline are looked
    // at every TossChunk tosses (a few milliseconds).
    quint64 toss(quint64 count, TossLimits limits = {});

    void addSide(CoinSide side);
    void addSides(const QList<CoinSide> &sides);

    bool isSimulated() const { return m_simulated; }
    quint64 seed() const { return m_seed; }
    int percentFace() const { return m_percentFace; }

    quint64 n() const { return m_n; }
    quint64 faces() const { return m_faces; }
    quint64 longestRun() const { return m_longest; }
    quint64 currentRun() const { return m_currentRun; }
    CoinSide currentSide() const { return m_currentFace ? CoinSide::Face : CoinSide::Pile; }
    LabCheckpoint now() const;

    // Where the generator stands after the n-th toss (recentsides.h steps it
    // back), and the last 64 sides given from outside, the latest in bit 0
    // (1 for Face).
    Xoshiro256StarStar::State generatorState() const { return m_generator.state(); }
    quint64 recentGivenFaces() const { return m_recentGivenFaces; }

    // Every n from 1 to 1000, then at most 900 rows a decade (every power of
    // ten among them), and the current n last. Empty before the first toss.
    QList<LabCheckpoint> checkpoints() const;

    // The n at which the checkpoint after n is kept.
    static quint64 nextCheckpointAfter(quint64 n);

    static constexpr quint64 TossChunk = quint64(1) << 19;

private:
    LabRun(quint64 seed, int percentFace, bool simulated);
    void tossUntil(quint64 end);
    void reachedN();

    bool m_simulated;
    quint64 m_seed;
    int m_percentFace;
    quint64 m_threshold;
    Xoshiro256StarStar m_generator;

    quint64 m_n = 0;
    quint64 m_faces = 0;
    quint64 m_longest = 0;
    quint64 m_currentRun = 0;
    quint64 m_currentFace = 0; // 1 for Face: kept as a number for the branch-free loop
    quint64 m_nextCheckpoint = 1;
    quint64 m_recentGivenFaces = 0;
    QList<LabCheckpoint> m_kept;
};

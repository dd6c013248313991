#include "engine/labrun.h"

#include "engine/tossbits.h"

#include <algorithm>
#include <limits>

LabRun::LabRun(quint64 seed, int percentFace, bool simulated)
    : m_simulated(simulated),
      m_seed(seed),
      m_percentFace(std::clamp(percentFace, MinPercentFace, MaxPercentFace)),
      m_threshold(faceThreshold(m_percentFace)),
      m_generator(Xoshiro256StarStar::fromSeed(seed))
{
}

LabRun::LabRun(quint64 seed, int percentFace) : LabRun(seed, percentFace, true) {}

LabRun LabRun::ofGivenSides()
{
    return LabRun(0, FairPercentFace, false);
}

quint64 LabRun::nextCheckpointAfter(quint64 n)
{
    if (n < 1000)
        return n + 1;
    quint64 decade = 1000;
    while (n / decade >= 10)
        decade *= 10;
    const quint64 step = decade / 100;
    const quint64 steps = n / step + 1;
    if (steps > std::numeric_limits<quint64>::max() / step)
        return std::numeric_limits<quint64>::max();
    return steps * step;
}

quint64 LabRun::toss(quint64 count, TossLimits limits)
{
    if (!m_simulated)
        return 0;
    count = std::min(count, std::numeric_limits<quint64>::max() - m_n);
    quint64 done = 0;
    while (done < count) {
        if (limits.stop && limits.stop->load(std::memory_order_relaxed))
            break;
        const quint64 chunk = std::min(count - done, TossChunk);
        const quint64 chunkEnd = m_n + chunk;
        while (m_n < chunkEnd) {
            tossUntil(std::min(chunkEnd, m_nextCheckpoint));
            if (m_n == m_nextCheckpoint)
                reachedN();
        }
        done += chunk;
        if (std::chrono::steady_clock::now() >= limits.deadline)
            break;
    }
    return done;
}

// The hot loop, at the generator's pace: 64 tosses become the bits of one
// word (the first toss in the highest bit, 1 for Face). Their Faces are
// counted at once, and the run going on is followed from word to word by
// counting the equal bits at each end. A run inside a word matters only when
// it beats the longest so far, which holdsStretch rules out almost always.
// Tosses before a checkpoint that do not fill a word go one by one.
void LabRun::tossUntil(quint64 end)
{
    Xoshiro256StarStar generator = m_generator;
    const quint64 threshold = m_threshold;
    const quint64 bound = faceBound(threshold);
    quint64 n = m_n;
    quint64 faces = m_faces;
    quint64 longest = m_longest;
    quint64 run = m_currentRun;
    quint64 face = m_currentFace;
    for (; end - n >= 64; n += 64) {
        quint64 bits = 0;
#pragma GCC unroll 8
        for (int i = 0; i < 64; ++i)
            bits = withToss(bits, generator.next(), bound);
        faces += quint64(faceCount(bits));

        const int going = std::countl_one(onSide(bits, face));
        run += quint64(going);
        longest = std::max(longest, run);
        if (going == 64)
            continue;
        if (longest < 63 && holdsStretch(bits, int(longest) + 1))
            longest = std::max(longest, longestStretchIn(bits));
        face = bits & 1;
        run = quint64(std::countr_one(onSide(bits, face)));
        longest = std::max(longest, run);
    }
    for (; n < end; ++n) {
        const quint64 drawn = isFace(generator.next(), threshold);
        const quint64 keep = quint64(0) - quint64(drawn == face);
        run = (run & keep) + 1;
        face = drawn;
        faces += drawn;
        longest = std::max(longest, run);
    }
    m_generator = generator;
    m_faces = faces;
    m_longest = longest;
    m_currentRun = run;
    m_currentFace = face;
    m_n = end;
}

void LabRun::addSide(CoinSide side)
{
    if (m_n == std::numeric_limits<quint64>::max())
        return;
    const quint64 drawn = side == CoinSide::Face ? 1 : 0;
    m_currentRun = drawn == m_currentFace ? m_currentRun + 1 : 1;
    m_currentFace = drawn;
    m_faces += drawn;
    m_longest = std::max(m_longest, m_currentRun);
    ++m_n;
    if (m_n == m_nextCheckpoint)
        reachedN();
}

void LabRun::addSides(const QList<CoinSide> &sides)
{
    for (CoinSide side : sides)
        addSide(side);
}

void LabRun::reachedN()
{
    m_kept.append(now());
    m_nextCheckpoint = nextCheckpointAfter(m_n);
}

LabCheckpoint LabRun::now() const
{
    return {m_n, m_faces, m_longest, m_currentRun, currentSide()};
}

QList<LabCheckpoint> LabRun::checkpoints() const
{
    QList<LabCheckpoint> rows = m_kept;
    if (m_n > 0 && (rows.isEmpty() || rows.constLast().n != m_n))
        rows.append(now());
    return rows;
}

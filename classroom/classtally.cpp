/*
 * Keeps each pupil's counts and tosses, a pooled run of the tosses of pupils not removed, and a
 * 60-slot ring of per-second counts. Every toss also goes into m_order, so removing a pupil can
 * rebuild the pooled run without them, in the order the tosses came.
 */
#include "classroom/classtally.h"

#include "engine/labfigures.h"

#include <algorithm>

namespace {

void add(HitCount &sum, const HitCount &part)
{
    sum.right += part.right;
    sum.guesses += part.guesses;
}

} // namespace

ClassTally::ClassTally() : m_pooled(LabRun::ofGivenSides()) {}

int ClassTally::addPupil(const QString &name)
{
    m_pupils.append(Pupil{name, false, {}, {}, {}, 0});
    ++m_version;
    return int(m_pupils.size()) - 1;
}

void ClassTally::count(int pupil, const PlayedToss &toss, qint64 utcMs)
{
    Pupil &counted = m_pupils[pupil];
    ++counted.counts.tosses;
    counted.counts.faces += toss.side == CoinSide::Face ? 1 : 0;
    counted.counts.rights += toss.right ? 1 : 0;
    counted.tosses.append(toss);
    // Pupil 3 tossing Face is stored as 7; 7 / 2 gives back 3, and 7 % 2 gives the side.
    m_order.append(quint32(pupil) * 2 + (toss.side == CoinSide::Face ? 1 : 0));
    if (!counted.removed)
        m_pooled.addSide(toss.side);

    // The slot is the second modulo 60: a toss at 125 000 ms and one at 185 000 ms share slot 5,
    // and the later one resets it because it belongs to another second.
    Second &second = m_seconds[std::size_t(utcMs / 1000 % qint64(m_seconds.size()))];
    if (second.second != utcMs / 1000)
        second = {utcMs / 1000, 0};
    if (!counted.removed)
        ++second.tosses;
    ++m_version;
}

void ClassTally::remove(int pupil)
{
    // A second removal of the same pupil changes nothing, not even the version.
    if (std::exchange(m_pupils[pupil].removed, true))
        return;
    rebuildPooled();
    // The last minute's figure keeps their tosses until they age out: it is
    // a rate, not a count.
    ++m_version;
}

void ClassTally::rebuildPooled()
{
    m_pooled = LabRun::ofGivenSides();
    for (const quint32 entry : std::as_const(m_order)) {
        if (!m_pupils.at(int(entry / 2)).removed)
            m_pooled.addSide(entry % 2 ? CoinSide::Face : CoinSide::Pile);
    }
}

quint64 ClassTally::inLastMinute(qint64 nowUtcMs) const
{
    const qint64 now = nowUtcMs / 1000;
    quint64 tosses = 0;
    for (const Second &second : m_seconds) {
        // Only slots from the last 60 seconds up to now count; slots still holding older seconds
        // are skipped.
        if (second.second > now - qint64(m_seconds.size()) && second.second <= now)
            tosses += second.tosses;
    }
    return tosses;
}

HistoryAnalysis ClassTally::guesses()
{
    HistoryAnalysis sum;
    for (Pupil &pupil : m_pupils) {
        if (pupil.removed)
            continue;
        // A pupil is analysed again only when their number of tosses changed since the last call;
        // otherwise the cached analysis is added.
        if (pupil.analysedTosses != pupil.tosses.size()) {
            pupil.analysis = analyseHistory(pupil.tosses);
            pupil.analysedTosses = pupil.tosses.size();
        }
        add(sum.all, pupil.analysis.all);
        add(sum.againstRun, pupil.analysis.againstRun);
        add(sum.withRun, pupil.analysis.withRun);
        sum.longestRightStreak = std::max(sum.longestRightStreak, pupil.analysis.longestRightStreak);
    }
    sum.funnel = shareFunnel(0.5, sum.all.guesses);
    return sum;
}

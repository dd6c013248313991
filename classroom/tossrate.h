#pragma once

#include <QtGlobal>

// At most PerSecond tosses a second for one pupil, with a burst of Burst: a
// bucket that holds Burst tosses and fills again at PerSecond. Times are
// milliseconds of a steady clock.
class TossRate
{
public:
    static constexpr double PerSecond = 10;
    static constexpr double Burst = 10;

    // Takes one toss from the bucket; false when it is empty.
    bool take(qint64 nowMs);

private:
    double m_tosses = Burst;
    qint64 m_lastMs = 0;
    bool m_started = false;
};

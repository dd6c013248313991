#include "classroom/tossrate.h"

#include <algorithm>

bool TossRate::take(qint64 nowMs)
{
    if (m_started && nowMs > m_lastMs)
        m_tosses = std::min(Burst, m_tosses + double(nowMs - m_lastMs) * PerSecond / 1000.0);
    if (!m_started || nowMs > m_lastMs)
        m_lastMs = nowMs;
    m_started = true;
    if (m_tosses < 1)
        return false;
    m_tosses -= 1;
    return true;
}

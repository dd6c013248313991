/*
 * Makes class codes and pupil tokens from the system's random source, puts typed codes in the form
 * they are compared in, and counts wrong codes per address. CodeGate keeps one record per address:
 * countWrongCode drops wrong times older than the window, adds the new one and locks the address
 * once enough gather; isLocked only reads. Before a new address is added to a full table, stale
 * records are dropped, and if none were, the oldest unlocked one.
 */
#include "classroom/classcode.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

// The alphabet's length without its terminating null.
constexpr quint32 AlphabetSize = sizeof(ClassCodeAlphabet) - 1;

} // namespace

QString newClassCode()
{
    QString code;
    for (int i = 0; i < ClassCodeLength; ++i)
        code += QLatin1Char(ClassCodeAlphabet[QRandomGenerator::system()->bounded(AlphabetSize)]);
    return code;
}

QString typedClassCode(const QString &typed)
{
    QString code;
    for (const QChar c : typed) {
        if (!c.isSpace() && c != u'-')
            code += c.toUpper();
    }
    return code;
}

QString newPupilToken()
{
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return QString::number(words[0], 16).rightJustified(16, u'0')
        + QString::number(words[1], 16).rightJustified(16, u'0');
}

bool isTokenShape(const QString &text)
{
    // Only lowercase hexadecimal, as newPupilToken writes it, exactly 32 digits.
    return text.size() == 32
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

bool CodeGate::isLocked(const QString &address, qint64 nowMs) const
{
    const auto found = m_addresses.constFind(address);
    return found != m_addresses.cend() && nowMs < found->lockedUntil;
}

void CodeGate::countWrongCode(const QString &address, qint64 nowMs)
{
    // Room is made only for a new address; a known one is updated in place.
    if (!m_addresses.contains(address) && m_addresses.size() >= MostAddresses)
        forgetOldest(nowMs);
    Record &record = m_addresses[address];
    record.lastHeard = nowMs;
    // Wrong codes while locked neither count nor extend the lock.
    if (nowMs < record.lockedUntil)
        return;
    // Times at or before now − WindowMs fall out: at 70 000, a time of 10 000 goes.
    while (!record.wrongTimes.isEmpty() && record.wrongTimes.constFirst() <= nowMs - WindowMs)
        record.wrongTimes.removeFirst();
    record.wrongTimes.append(nowMs);
    if (record.wrongTimes.size() >= MaxWrongCodes) {
        record.lockedUntil = nowMs + LockMs;
        // The count starts afresh once the lock is set.
        record.wrongTimes.clear();
    }
}

// A flood of addresses must not grow the table without end: the addresses
// that are neither locked nor heard from lately go first.
void CodeGate::forgetOldest(qint64 nowMs)
{
    for (auto it = m_addresses.begin(); it != m_addresses.end();) {
        // Stale: unlocked, and silent for a full window.
        const bool stale = nowMs >= it->lockedUntil && it->lastHeard <= nowMs - WindowMs;
        it = stale ? m_addresses.erase(it) : std::next(it);
    }
    if (m_addresses.size() < MostAddresses)
        return;
    // A locked address stays locked for as long as any other can go.
    auto oldest = std::min_element(m_addresses.begin(), m_addresses.end(), [nowMs](const Record &a, const Record &b) {
        return std::pair(nowMs < a.lockedUntil, a.lastHeard) < std::pair(nowMs < b.lockedUntil, b.lastHeard);
    });
    m_addresses.erase(oldest);
}

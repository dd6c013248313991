#include "lab/labkeys.h"

#include <QList>

#include <algorithm>

namespace {

constexpr int BatchKeys = 7;

// The kernel's codes of the keys marked 1 to 9 and 0 run from 2 to 11; XKB
// adds 8 to them, Windows' set-1 scan codes are the same numbers.
constexpr quint32 KernelCodeOfOne = 2;
constexpr quint32 XkbOffset = 8;

bool hasXkbKeycodes(const QString &platform)
{
    return platform == u"xcb" || platform.startsWith(u"wayland") || platform == u"offscreen" || platform == u"eglfs"
        || platform == u"linuxfb" || platform == u"vnc";
}

} // namespace

int topRowDigitOfScanCode(quint32 nativeScanCode, const QString &platform)
{
    if (nativeScanCode == 0)
        return -1;
    quint32 first;
    if (hasXkbKeycodes(platform))
        first = KernelCodeOfOne + XkbOffset;
    else if (platform == u"windows")
        first = KernelCodeOfOne;
    else
        return -1;
    if (nativeScanCode < first || nativeScanCode >= first + 10)
        return -1;
    return int(nativeScanCode - first + 1) % 10;
}

int batchIndexOfKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, const QString &platform)
{
    // Ctrl, Alt and AltGr make other characters and commands of the same keys.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier))
        return -1;
    const int digitOfKey = key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
    if (modifiers & Qt::KeypadModifier)
        return digitOfKey >= 1 && digitOfKey <= BatchKeys ? digitOfKey - 1 : -1;

    const int topRowDigit = topRowDigitOfScanCode(nativeScanCode, platform);
    const bool placeKnown = nativeScanCode != 0 && (hasXkbKeycodes(platform) || platform == u"windows");
    const int digit = placeKnown ? topRowDigit : digitOfKey;
    return digit >= 1 && digit <= BatchKeys ? digit - 1 : -1;
}

quint64 sampleSizeOfKey(int index)
{
    quint64 size = SmallestSampleSize;
    for (int digit = 1; digit <= index && size < LargestSampleSize; ++digit)
        size *= 10;
    return size;
}

namespace {

// 1, 2, 5, 10, 20, 50… up to MostSamples.
QList<quint64> sampleCountSteps()
{
    QList<quint64> steps;
    for (quint64 decade = 1; decade <= MostSamples; decade *= 10) {
        for (quint64 step : {1, 2, 5}) {
            if (step * decade <= MostSamples)
                steps.append(step * decade);
        }
    }
    return steps;
}

} // namespace

quint64 stepSampleCount(quint64 count, int steps)
{
    static const QList<quint64> counts = sampleCountSteps();
    count = std::clamp(count, FewestSamples, MostSamples);
    // The step at count, or the one below it when count lies between two.
    const auto above = std::upper_bound(counts.cbegin(), counts.cend(), count);
    qsizetype at = (above - counts.cbegin()) - 1;
    if (steps < 0 && counts.at(at) != count)
        ++at; // stepping down from between two steps lands on the lower one first
    return counts.at(std::clamp<qsizetype>(at + steps, 0, counts.size() - 1));
}

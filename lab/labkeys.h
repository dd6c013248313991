#pragma once

#include <QString>
#include <Qt>

// Which of the tosses-per-press a key press chooses, by the key's place on the
// keyboard: the keys marked 1 to 7 on the top row choose them with or without
// Shift, whatever they type in the layout (on a French keyboard the key marked
// 6 types "-" unshifted), and so do the keypad's digits. Returns 0 to 6, or -1
// for any other key.
//
// nativeScanCode is the key's code as the platform gives it: on X11 and
// Wayland the XKB keycode (the kernel's code + 8, the same in every layout),
// on Windows the set-1 scan code. A press without one (synthesized, or a
// platform that gives none) is read by the character's key instead.
int batchIndexOfKey(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, const QString &platform);

// The top-row digit (1 to 9, 0 for the key marked 0) at the place of a native
// scan code, or -1 when it is elsewhere or the platform's codes are unknown.
int topRowDigitOfScanCode(quint32 nativeScanCode, const QString &platform);

// The samples' source draws K samples of n tosses each, within these.
inline constexpr quint64 FewestSamples = 1;
inline constexpr quint64 MostSamples = 10000;
inline constexpr quint64 SmallestSampleSize = 10;
inline constexpr quint64 LargestSampleSize = 1000000;

// The n that a tosses-per-press key (its index, 0 to 6, from batchIndexOfKey)
// chooses in the samples' source: 10 to the power of the key's digit, from
// 10 for the key marked 1 to 1 000 000 for the key marked 6 (and 7).
quint64 sampleSizeOfKey(int index);

// The number of samples that many steps of K (up) or Shift+K (down) away,
// along 1, 2, 5, 10, 20, 50… within FewestSamples and MostSamples; from a
// count between two steps, the first step that way.
quint64 stepSampleCount(quint64 count, int steps);

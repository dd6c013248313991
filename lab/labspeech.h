#pragma once

#include "engine/labhistory.h"
#include "engine/labrun.h"
#include "engine/wording.h"

#include <QList>
#include <QString>

// What a screen reader says of the lab: whole sentences for the ear, in the
// language of the window, beside the printed summary, which it leaves as it
// is. Numbers are written without group separators (a reader says "1 000" as
// "one zero zero zero" or "one thousand zero"), signs and symbols are words
// ("minus 613", "about", "percent"), and nothing is parted by "·".

// Below this many tosses the sample is small: the charts mark each point, and
// the ear hears every side drawn.
inline constexpr quint64 SmallSample = 20;

// The words of lookup in locale, with numbers as the ear takes them.
Wording earWording(const Wording::Lookup &lookup, const QLocale &locale);

// The summary of a run after its n-th toss; recent holds its last sides,
// oldest first (recentSides), said in full while the sample is small.
QString spokenLabSummary(const LabCheckpoint &now, int percentFace, const QList<CoinSide> &recent,
                         const Wording &ear);

// How often the player guessed right, for the ear.
QString spokenRightGuesses(const HitCount &hits, const Wording &ear);

// "heads" or "tails" (or the language's words), as the ear hears a side.
QString spokenSide(CoinSide side, const Wording &ear);

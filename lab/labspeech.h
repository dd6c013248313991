#pragma once

#include "engine/labhistory.h"
#include "engine/labrun.h"
#include "engine/labview.h"
#include "engine/wording.h"

#include <QList>
#include <QString>

// What a screen reader says of the lab: whole sentences for the ear, in the
// language of the window, beside the printed summary, which it leaves as it
// is. Numbers are written without group separators (a reader says "1 000" as
// "one zero zero zero" or "one thousand zero"), signs and symbols are words
// ("minus 613", "about", "percent"), and nothing is parted by "·".

// The words of lookup in locale, with numbers as the ear takes them.
Wording earWording(const Wording::Lookup &lookup, const QLocale &locale);

// The sentences said of a run after its n-th toss; recent holds its last
// sides, oldest first (recentSides), said in full while the sample is small;
// visits, how often the run was outside its funnel, said when it counts any
// checkpoint, so that a pupil hears that leaving it now and then is normal.
struct SpokenRun
{
    QString tosses;    // "1000 tosses.", or that there is none yet
    QString lastSides; // while the sample is small
    QString faces;
    QString funnel;
    QString outside;
    QString difference;
    QString band;
    QString currentStreak;
    QString longestStreak;
};
SpokenRun spokenRun(const LabCheckpoint &now, int percentFace, const QList<CoinSide> &recent, const Wording &ear,
                    const FunnelVisits &visits = {});

// The summary as a whole.
QString spokenLabSummary(const LabCheckpoint &now, int percentFace, const QList<CoinSide> &recent,
                         const Wording &ear, const FunnelVisits &visits = {});

// What each chart shows now: the share, the difference, the streaks.
QStringList spokenChartDescriptions(const SpokenRun &run);

// How often the player guessed right, for the ear.
QString spokenRightGuesses(const HitCount &hits, const Wording &ear);

// "heads" or "tails" (or the language's words), as the ear hears a side.
QString spokenSide(CoinSide side, const Wording &ear);

// What is said of many samples: how many, of how many tosses, and how many
// fall inside the 95 % interval ("100 samples of 1000 tosses. Inside the 95
// percent interval, from 46.90 to 53.10 percent: 96, 96.0 percent.").
QString spokenSamples(const LabSamples &samples, const Wording &ear);

// What each chart of the samples shows now: the strip of their shares, and
// the histogram with its tallest bar.
QStringList spokenSampleChartDescriptions(const LabSamples &samples, const SampleChartPoints &points,
                                          const Wording &ear);

#include "classroom/classviews.h"

#include "classroom/classtally.h"
#include "engine/labfigures.h"

LabView pooledView(const ClassTally &tally, double pointsPerDecade, const Wording &labWords)
{
    LabView view;
    view.run = tally.pooled();
    view.points = chartPointsOf(view.run.checkpoints(), FairPercentFace, pointsPerDecade);
    if (view.run.n() > 0)
        view.summary = labSummary(view.run.now(), FairPercentFace, labWords);
    return view;
}

QList<PupilDot> pupilDots(const ClassTally &tally)
{
    QList<PupilDot> dots;
    for (int pupil = 0; pupil < tally.pupilCount(); ++pupil) {
        if (!tally.isRemoved(pupil))
            dots.append({tally.name(pupil), tally.counts(pupil).tosses, tally.counts(pupil).faces});
    }
    return dots;
}

ClassCounts classCounts(const ClassTally &tally, int connected, qint64 nowUtcMs)
{
    ClassCounts counts{connected, tally.total(), tally.inLastMinute(nowUtcMs), 0, 0};
    for (const PupilDot &dot : pupilDots(tally)) {
        counts.placed += dot.n > 0 ? 1 : 0;
        counts.outside += dot.isOutside() ? 1 : 0;
    }
    return counts;
}

QString countsText(const ClassCounts &counts, const Wording &words)
{
    QStringList parts = {words.counted(QStringLiteral("Connectes"), quint64(counts.connected)),
                         words.counted(QStringLiteral("Total"), counts.total),
                         words.counted(QStringLiteral("Minute"), counts.lastMinute)};
    if (counts.placed > 0)
        parts.append(words.text(QStringLiteral("HorsEntonnoir"))
                         .arg(words.locale().toString(counts.outside), words.locale().toString(counts.placed)));
    return parts.join(QStringLiteral(" · "));
}

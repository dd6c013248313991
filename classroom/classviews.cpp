/*
 * Works out, from a class's view, the pooled lab view, one dot per pupil line and the counts line
 * that the teacher's window shows.
 */
#include "classroom/classviews.h"

#include "engine/labfigures.h"
#include "engine/numbertext.h"

LabView pooledView(const LabRun &pooled, double pointsPerDecade, const Wording &labWords)
{
    LabView view;
    view.run = pooled;
    view.points = chartPointsOf(view.run.checkpoints(), FairPercentFace, pointsPerDecade);
    // An empty run leaves the summary empty, and the window then shows its own text for no toss.
    if (view.run.n() > 0)
        view.summary = labSummary(view.run.now(), FairPercentFace, labWords);
    return view;
}

QList<PupilDot> pupilDots(const QList<PupilLine> &pupils)
{
    QList<PupilDot> dots;
    dots.reserve(pupils.size());
    for (const PupilLine &pupil : pupils)
        dots.append({pupil.name, pupil.counts.tosses, pupil.counts.faces});
    return dots;
}

ClassCounts classCounts(const ClassView &view)
{
    ClassCounts counts{view.connected, view.pooled.n(), view.lastMinute, 0, 0};
    for (const PupilDot &dot : pupilDots(view.pupils)) {
        // placed counts pupils with at least one toss; outside counts those whose dot isOutside
        // reports.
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
    // The part on pupils outside the funnel is added only once some pupil has tossed, and all
    // parts are joined with " · ".
    if (counts.placed > 0)
        parts.append(words.text(QStringLiteral("HorsEntonnoir"))
                         .arg(wholeNumberText(words.locale(), counts.outside), wholeNumberText(words.locale(), counts.placed)));
    return parts.join(QStringLiteral(" · "));
}

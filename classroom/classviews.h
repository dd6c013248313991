#pragma once

#include "charts/pupilscatter.h"
#include "classroom/liveclass.h"
#include "engine/labview.h"
#include "engine/wording.h"

#include <QList>
#include <QString>

// What the teacher's window shows of a class, worked out without a widget.

// The pooled tosses as a view of the lab: share of Face in its funnel, and
// Face − n·p in its band, with the lab's summary line.
LabView pooledView(const LabRun &pooled, double pointsPerDecade, const Wording &labWords);

// Each pupil still in the class, a dot.
QList<PupilDot> pupilDots(const QList<PupilLine> &pupils);

struct ClassCounts
{
    int connected = 0;
    quint64 total = 0;
    quint64 lastMinute = 0;
    int outside = 0;
    int placed = 0; // pupils with at least one toss

    bool operator==(const ClassCounts &) const = default;
};

ClassCounts classCounts(const ClassView &view);

// "24 pupils connected · 1 234 tosses in all · 312 in the last minute" and,
// once pupils have tossed, how many lie outside the funnel, from the
// classroom's texts.
QString countsText(const ClassCounts &counts, const Wording &words);

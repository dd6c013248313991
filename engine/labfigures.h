#pragma once

#include "engine/labrun.h"
#include "engine/wording.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>

// What the lab draws next to a run: the 95 % funnel of the share of Face, the
// band of Face − n·p, and the expected longest run, plus the point lists of its
// three charts and its summary line. Pure functions, cheap enough to run on a
// worker thread at every refresh.

struct ShareFunnel
{
    double low = 0;
    double high = 1;
};

// p ± 1.96·√(p(1−p)/n), clipped to [0, 1]. n = 0 gives the whole of [0, 1].
ShareFunnel shareFunnel(double p, quint64 n);

// Half the width of the 95 % band of Face − n·p: 1.96·√(n·p(1−p)).
double differenceBand(double p, quint64 n);

// Face − n·p, exact for every count: p is percentFace / 100, so the value is
// a whole number of hundredths.
struct FaceMinusNp
{
    bool negative = false;
    quint64 whole = 0;
    int hundredths = 0; // 0 to 99

    double value() const;
    bool operator==(const FaceMinusNp &) const = default;
};

FaceMinusNp faceMinusNp(quint64 faces, quint64 n, int percentFace);

// The expected longest run of either side after n tosses; see the .cpp for the
// approximations used.
double expectedLongestRun(double p, quint64 n);

// The lists for QXYSeries::replace, from the checkpoints spacedOut keeps.
// Every list starts at n = 1, as one point at n = 0 blanks a series on a log
// axis; all are empty before the first toss.
struct LabChartPoints
{
    // Share of Face.
    QList<QPointF> share;
    QList<QPointF> funnelLow;
    QList<QPointF> funnelHigh;
    QList<QPointF> probabilityLine; // two points, at the first and last n

    // Face − n·p.
    QList<QPointF> difference;
    QList<QPointF> bandLow;
    QList<QPointF> bandHigh;

    // Runs.
    QList<QPointF> currentRun;
    QList<QPointF> longestRun;
    QList<QPointF> expectedLongestRun;
};

LabChartPoints labChartPoints(const QList<LabCheckpoint> &checkpoints, int percentFace,
                              double pointsPerDecade = 100);

// The rows a chart draws: each at least a pointsPerDecade-th of a decade after
// the one before (every toss while they are further apart), and the last; a
// row at n = 0 never.
QList<LabCheckpoint> spacedOut(const QList<LabCheckpoint> &rows, double pointsPerDecade);

// The decimals of the percentages in the summary line: 2, or more when the
// funnel is narrower than a hundredth of a percent.
int percentDecimals(const ShareFunnel &funnel);

// "n = 1000000 · heads 500123 (50.01%) · 95%: 49.90%–50.10% · heads − n/2 = +123
// · current streak 3 · longest streak 21 (expected ≈ 20.3)": each part a sentence of
// words (see labwords.h for the keys), with numbers in the words' locale.
QString labSummary(const LabCheckpoint &now, int percentFace, const Wording &words);

// With its sign (none for zero; a minus only, without plusSign), and whole when it is whole, else with its one
// or two decimals: "+123", "-0.5", "0".
QString faceMinusNpText(const FaceMinusNp &difference, const QLocale &locale, bool plusSign = true);

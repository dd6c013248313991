#pragma once

#include "engine/labrun.h"
#include "engine/longestrun.h"
#include "engine/wording.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>

// What the lab draws next to a run: the 95 % funnel of the share of Face, the
// band of Face − n·p, and the expected longest run (longestrun.h), plus the
// point lists of its three charts and its summary line. Pure functions, cheap
// enough to run on a worker thread at every refresh.

struct ShareFunnel
{
    double low = 0;
    double high = 1;
};

// p ± 1.96·√(p(1−p)/n), clipped to [0, 1]. n = 0 gives the whole of [0, 1].
ShareFunnel shareFunnel(double p, quint64 n);

// The Face counts whose share lies in the closed funnel
// [p − 1.96·√(p(1−p)/n), p + 1.96·√(p(1−p)/n)], decided in whole numbers, so
// that a share exactly at an end counts as inside; empty for n = 0.
struct FaceRange
{
    quint64 low = 1;
    quint64 high = 0;

    bool contains(quint64 faces) const { return faces >= low && faces <= high; }
    bool operator==(const FaceRange &) const = default;
};

FaceRange funnelFaces(quint64 n, int percentFace);

// Half the width of the 95 % band of Face − n·p: 1.96·√(n·p(1−p)).
double differenceBand(double p, quint64 n);

// That band clipped to what can happen: from −n·p (no Face) to n·(1 − p)
// (all Face), as the funnel is clipped to 0 and 1.
struct DifferenceRange
{
    double low = 0;
    double high = 0;
};

DifferenceRange differenceRange(double p, quint64 n);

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

// A share as a percentage in the words' language and locale: "50.01%", "50,01 %".
QString percentWords(const Wording &words, double share, int decimals);

// The decimals of the percentages in the summary line: 2, or as many more as
// it takes for the funnel's two ends, and the share, to read apart (a share
// never reads as equal to an end that it is not equal to).
int percentDecimals(const ShareFunnel &funnel, double share);

// The decimals of part / all as a percentage: one, or more when it would
// read 0 or 100 without being so.
int partDecimals(quint64 part, quint64 all);

// How often a run was outside its funnel: at how many of its checkpoints.
struct FunnelVisits
{
    quint64 outside = 0;
    quint64 checkpoints = 0;

    bool operator==(const FunnelVisits &) const = default;
};

FunnelVisits funnelVisits(const QList<LabCheckpoint> &checkpoints, int percentFace);

// "n = 1000000 · heads 500123 (50.01%) · 95% funnel at each n: 49.90%–50.10%
// · outside it at 120 of 6400 checkpoints (1.9%) · heads − n/2 = +123 ·
// current run 3 · longest 21 (expected ≈ 20.3)": each part a sentence of
// words (see labwords.h for the keys), with numbers in the words' locale.
// The part on the checkpoints is left out when visits counts none.
QString labSummary(const LabCheckpoint &now, int percentFace, const Wording &words, const FunnelVisits &visits = {});
QString labSummary(const LabRun &run, const Wording &words);

// With its sign (none for zero; a minus only, without plusSign), and whole when it is whole, else with its one
// or two decimals: "+123", "-0.5", "0".
QString faceMinusNpText(const FaceMinusNp &difference, const QLocale &locale, bool plusSign = true);

#pragma once

#include "engine/labfigures.h"
#include "engine/labhistory.h"
#include "engine/labrun.h"
#include "engine/labsamples.h"

#include <QList>
#include <QPointF>

#include <optional>

// Below this many tosses a sample is small: a view marks each toss on the
// charts, and a screen reader hears every side drawn.
inline constexpr quint64 SmallSample = 20;

// What the charts of many samples show, in percent: each sample's share as a
// dot at its number (from 1), those inside the 95 % interval apart from
// those outside, the interval and p, and the histogram of the shares (x: the
// share where a bar starts) under its normal curve.
struct SampleChartPoints
{
    QList<QPointF> inside;
    QList<QPointF> outside;
    double intervalLow = 0;
    double intervalHigh = 100;
    double probability = 50;
    double binWidth = 0;
    QList<QPointF> bins;
    QList<QPointF> normalCurve;
};

SampleChartPoints sampleChartPoints(const LabSamples &samples);

// What a view of the lab shows, made off the window's thread so that a
// window or a projector view only hands the point lists to its charts.
struct LabView
{
    quint64 serial = 0; // of the request it answers
    bool busy = false;  // that request goes on
    LabRun run{0, FairPercentFace};
    LabChartPoints points; // x = log10 n, the shares in percent
    FunnelVisits visits;   // how often the run was outside its funnel, for the ear
    QString summary;

    // The player's own tosses: what was analysed, and the rate of right
    // guesses (as the share is drawn) against the same funnel as the share of Face.
    std::optional<HistoryAnalysis> history;
    QList<QPointF> rightGuessShare;

    // Many samples at once: those drawn so far of the samplesWanted asked
    // for, and their charts' points. The run above is then an empty one of
    // the same seed and p.
    std::optional<LabSamples> samples;
    quint64 samplesWanted = 0;
    SampleChartPoints samplePoints;
};

// The shares (fractions) of the points as percentages.
QList<QPointF> inPercent(QList<QPointF> points);

// The points with log10 n for n: the charts' x.
QList<QPointF> onLogScale(QList<QPointF> points);

// A run's chart points as the charts take them: shares in percent, x = log10 n.
LabChartPoints chartPointsOf(const QList<LabCheckpoint> &checkpoints, int percentFace, double pointsPerDecade);

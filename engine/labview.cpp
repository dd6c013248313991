/*
 * Turns run checkpoints and samples into the point lists the charts draw. Shares become
 * percentages, the x of every run chart becomes log10 n, sample dots are split by whether they
 * fall inside the 95 % interval, and the histogram and its curve get x in percent.
 */
#include "engine/labview.h"

#include <cmath>

QList<QPointF> inPercent(QList<QPointF> points)
{
    for (QPointF &point : points)
        point.setY(100 * point.y());
    return points;
}

QList<QPointF> onLogScale(QList<QPointF> points)
{
    // log10 needs a positive x; an x of 0 would give minus infinity.
    for (QPointF &point : points)
        point.setX(std::log10(point.x()));
    return points;
}

LabChartPoints chartPointsOf(const QList<LabCheckpoint> &checkpoints, int percentFace, double pointsPerDecade)
{
    LabChartPoints points = labChartPoints(checkpoints, percentFace, pointsPerDecade);
    // Only the share lists get y in percent; the other lists keep their y, but all of them get
    // log10 n for x below.
    for (QList<QPointF> *shares : {&points.share, &points.funnelLow, &points.funnelHigh, &points.probabilityLine})
        *shares = inPercent(*shares);
    for (QList<QPointF> *list : {&points.share, &points.funnelLow, &points.funnelHigh, &points.probabilityLine,
                                 &points.difference, &points.bandLow, &points.bandHigh, &points.currentRun,
                                 &points.longestRun, &points.expectedLongestRun})
        *list = onLogScale(*list);
    return points;
}

SampleChartPoints sampleChartPoints(const LabSamples &samples)
{
    SampleChartPoints points;
    for (qsizetype i = 0; i < samples.faces().size(); ++i)
        (samples.isInside(i) ? points.inside : points.outside).append(QPointF(double(i + 1), 100 * samples.share(i)));
    const double p = faceProbability(samples.percentFace());
    const ShareFunnel interval = shareFunnel(p, samples.sampleSize());
    points.intervalLow = 100 * interval.low;
    points.intervalHigh = 100 * interval.high;
    points.probability = 100 * p;
    const SampleHistogram histogram = sampleHistogram(samples);
    // Only x and the width are scaled to percent; y stays a number of samples per bin.
    points.binWidth = 100 * histogram.binWidth;
    for (const QPointF &bin : histogram.bins)
        points.bins.append(QPointF(100 * bin.x(), bin.y()));
    for (const QPointF &point : histogram.normalCurve)
        points.normalCurve.append(QPointF(100 * point.x(), point.y()));
    return points;
}

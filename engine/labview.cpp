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
    for (QPointF &point : points)
        point.setX(std::log10(point.x()));
    return points;
}

LabChartPoints chartPointsOf(const QList<LabCheckpoint> &checkpoints, int percentFace, double pointsPerDecade)
{
    LabChartPoints points = labChartPoints(checkpoints, percentFace, pointsPerDecade);
    for (QList<QPointF> *shares : {&points.share, &points.funnelLow, &points.funnelHigh, &points.probabilityLine})
        *shares = inPercent(*shares);
    for (QList<QPointF> *list : {&points.share, &points.funnelLow, &points.funnelHigh, &points.probabilityLine,
                                 &points.difference, &points.bandLow, &points.bandHigh, &points.currentRun,
                                 &points.longestRun, &points.expectedLongestRun})
        *list = onLogScale(*list);
    return points;
}

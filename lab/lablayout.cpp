/*
 * Size arithmetic with no widget. It fits a rectangle into the screen's available area less the
 * frame, and gives the first size, the projector column width and each chart's minimum height.
 */
#include "lab/lablayout.h"

#include <QMargins>

#include <algorithm>

namespace {

const QSize UsualSize(1000, 660);
constexpr int UsualChartMinimum = 120;
constexpr int SmallestChartMinimum = 40;
constexpr double ColumnShare = 0.28;

} // namespace

QRect fitOnScreen(const QRect &wanted, const QRect &available, const QMargins &frame)
{
    const QRect inside = available.marginsRemoved(frame);
    // For example, a window 1200 wide wanted in an inside 1000 wide is shrunk to 1000 and then
    // pinned to the inside's left edge.
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(inside.size()).expandedTo(QSize(1, 1)));
    fitted.moveLeft(std::clamp(fitted.left(), inside.left(), inside.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), inside.top(), inside.bottom() + 1 - fitted.height()));
    return fitted;
}

QSize firstSize(const QRect &available, const QMargins &frame)
{
    return UsualSize.boundedTo(available.marginsRemoved(frame).size());
}

int projectorColumnWidth(int screenWidth)
{
    return int(ColumnShare * screenWidth);
}

int chartMinimumHeight(int available, int rest, int charts)
{
    if (charts <= 0)
        return UsualChartMinimum;
    // With available 500, rest 200 and 3 charts, the result is 100. With rest 0 it is capped at
    // 120. With rest 440 it is held at the floor of 40.
    return std::clamp((available - rest) / charts, SmallestChartMinimum, UsualChartMinimum);
}

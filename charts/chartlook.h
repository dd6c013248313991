#pragma once

#include <QColor>
#include <QSize>

// The colours and room of the lab's charts, for the units that build and
// style them.
namespace ChartLook {

// The charts' own margins left and right, before alignment adds to them.
inline constexpr int SideMargin = 8;

inline const QSize MinimumChartSize(200, 120);

inline const QColor Ink(0, 0, 0);
inline const QColor Paper(255, 255, 255);

// The funnel and the band, at more than 3:1 against the paper; the lines
// drawn over them are dark enough to keep 3:1 against the fill.
inline const QColor BandFill(95, 145, 215);
inline const QColor ProjectorBandFill(215, 110, 0);

} // namespace ChartLook

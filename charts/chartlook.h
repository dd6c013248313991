#pragma once

#include <QColor>
#include <QFont>
#include <QSize>

class QChartView;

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

// The look every chart of the lab and of the class shares, in the widget's
// own font: the theme's colours (high contrast on the projector) without its
// shadow and shaded bands, ink on paper, plain grid lines, antialiasing off on
// the projector, where thick antialiased pens make a repaint several times
// slower. Returns the font of the labels. The axes' titles are the caller's.
QFont applyChartLook(QChartView *view, bool projector);

} // namespace ChartLook

#include "charts/chartlook.h"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>

namespace ChartLook {

QFont applyChartLook(QChartView *view, bool projector)
{
    QChart *chart = view->chart();
    // The theme resets fonts, colours and pens: everything else follows it.
    chart->setTheme(projector ? QChart::ChartThemeHighContrast : QChart::ChartThemeLight);
    chart->setBackgroundBrush(Paper);
    // The themes give the background a shadow, blurred again at every
    // repaint: a third of a chart's painting for nothing on white paper.
    chart->setDropShadowEnabled(false);
    chart->setPlotAreaBackgroundVisible(false);
    view->setRenderHint(QPainter::Antialiasing, !projector);

    const QFont labels = view->font();
    QFont titles = labels;
    titles.setBold(true);
    chart->legend()->setFont(labels);
    chart->legend()->setLabelColor(Ink);
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(labels);
        axis->setTitleFont(titles);
        axis->setLabelsColor(Ink);
        axis->setTitleBrush(Ink);
        QPen grid = axis->gridLinePen();
        grid.setColor(projector ? QColor(90, 90, 90) : QColor(215, 215, 215));
        grid.setWidthF(1);
        axis->setGridLinePen(grid);
        // The high-contrast theme shades every other band, under the funnel's own fill.
        axis->setShadesVisible(false);
        QPen line = axis->linePen();
        line.setColor(Ink);
        line.setWidthF(projector ? 2 : 1);
        axis->setLinePen(line);
    }
    return labels;
}

} // namespace ChartLook

// What part of the run the lab's charts show: the n axis (logarithmic or
// linear, zoomed in on the first tosses, its labels) and which charts are in
// view (all, one alone, or all but the streaks).
#include "charts/labcharts.h"

#include "charts/chartlook.h"
#include "charts/labchartview.h"
#include "engine/numbertext.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

QList<QPointF> LabCharts::onNAxis(const QList<QPointF> &points) const
{
    if (!m_linear)
        return points;
    QList<QPointF> linear = points;
    for (QPointF &point : linear)
        point.setX(std::pow(10.0, point.x()));
    return linear;
}

// The largest value among the points in view, so that a zoom fills the
// chart's height with what it shows.
double LabCharts::largestInView(std::initializer_list<const QList<QPointF> *> lists, bool absolute) const
{
    const NAxisView view = nAxis();
    const double lastX = m_linear ? std::log10(std::max(view.max, 1.0)) : view.max;
    double largest = 0;
    for (const QList<QPointF> *points : lists) {
        for (const QPointF &point : *points) {
            if (point.x() <= lastX + 1e-9)
                largest = std::max(largest, absolute ? std::abs(point.y()) : point.y());
        }
    }
    return largest;
}

// The labels change only when the view of n does, or the room for them.
void LabCharts::applyNAxis(int chart)
{
    const NAxisView view = nAxis();
    QCategoryAxis *x = m_xAxes.at(chart);
    const QFontMetrics metrics(x->labelsFont());
    const QString widest = view.linear ? wholeNumberText(locale(), view.shownN) : QStringLiteral("10 000");
    // The plot's own width once laid out: legends beside it take their share.
    const QRectF plot = m_views.at(chart)->chart()->plotArea();
    const qreal room = plot.width() > 0 ? plot.width()
                                        : m_views.at(chart)->width() - 2.0 * metrics.horizontalAdvance(widest);
    const int maxLabels = std::max(2, int(std::max(100.0, room) / (1.5 * metrics.horizontalAdvance(widest))));
    const QList<NAxisLabel> labels = nAxisLabels(view, maxLabels, locale());
    if (labels != m_nLabels[chart]) {
        m_nLabels[chart] = labels;
        for (const QString &label : x->categoriesLabels())
            x->remove(label);
        for (const NAxisLabel &label : labels)
            x->append(label.text, label.x);
        scheduleAlignment();
    }
    if (view != m_nViews[chart]) {
        m_nViews[chart] = view;
        x->setStartValue(view.min);
        x->setRange(view.min, view.max);
        scheduleAlignment();
    }
}

bool LabCharts::isInView(int chart) const
{
    return (m_shownChart < 0 || m_shownChart == chart) && (chart != Streaks || m_runsShown);
}

int LabCharts::lowestInView() const
{
    int lowest = Share;
    for (int chart = 0; chart < m_views.size(); ++chart) {
        if (isInView(chart))
            lowest = chart;
    }
    return lowest;
}

void LabCharts::showChartsInView()
{
    for (int chart = 0; chart < m_views.size(); ++chart)
        m_views.at(chart)->setVisible(isInView(chart));
    showLegendTexts();
    showNLabels();
}

// The n labels only under the lowest chart in view: the charts share the axis.
void LabCharts::showNLabels()
{
    const int lowest = lowestInView();
    for (int chart = 0; chart < m_xAxes.size(); ++chart) {
        m_xAxes.at(chart)->setLabelsVisible(chart == lowest);
        // Its ticks would take room under the curves too.
        m_xAxes.at(chart)->setLineVisible(chart == lowest);
    }
    scheduleAlignment();
}

void LabCharts::setChartMinimumHeight(int height)
{
    m_chartMinimumHeight = height;
    for (QChartView *view : std::as_const(m_views))
        view->setMinimumSize(ChartLook::MinimumChartSize.width(), height);
}

void LabCharts::setShownChart(int chart)
{
    chart = chart >= 0 && chart < m_views.size() ? chart : -1;
    if (chart == m_shownChart)
        return;
    m_shownChart = chart;
    showChartsInView();
    redrawAll();
}

void LabCharts::setRunsShown(bool shown)
{
    m_runsShown = shown;
    showChartsInView();
}

void LabCharts::setLinearN(bool linear)
{
    if (linear == m_linear)
        return;
    m_linear = linear;
    redrawAll();
}

void LabCharts::setZoom(int zoom)
{
    zoom = std::clamp(zoom, 0, largestZoom(m_pending.run.n()));
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    redrawAll();
}

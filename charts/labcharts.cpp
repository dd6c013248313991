#include "charts/labcharts.h"

#include "charts/chartlook.h"
#include "charts/labchartview.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace ChartLook;

LabCharts::LabCharts(QWidget *parent) : QWidget(parent)
{
    // A timer rather than a queued call: the window's input and painting get
    // their turn between two charts.
    m_drawTimer.setSingleShot(true);
    m_drawTimer.setInterval(0);
    connect(&m_drawTimer, &QTimer::timeout, this, &LabCharts::drawNextChart);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QChart *share = addChart("shareChart")->chart();
    m_funnel = addBand(share, "funnel");
    m_probability = addLine(share, "probability", QColor(40, 40, 40), Qt::DashLine, 1.5, Ink, false);
    m_share = addLine(share, "share", QColor(10, 50, 160), Qt::SolidLine, 2, QColor(0, 40, 150));
    m_rightGuesses = addLine(share, "rightGuesses", QColor(130, 0, 20), Qt::DashDotLine, 2, QColor(110, 0, 60));
    m_shareAxis = new QValueAxis(this);
    m_shareAxis->setRange(0, 100);
    attachAxes(share, m_shareAxis);

    QChart *difference = addChart("differenceChart")->chart();
    m_band = addBand(difference, "band");
    m_difference = addLine(difference, "difference", QColor(10, 50, 160), Qt::SolidLine, 2, QColor(0, 40, 150));
    m_differenceAxis = new QValueAxis(this);
    attachAxes(difference, m_differenceAxis);

    QChart *runs = addChart("runsChart")->chart();
    // Thin and solid: it zigzags at every point, and a dotted zigzag costs a
    // frame to draw.
    m_currentRun = addLine(runs, "currentRun", QColor(150, 150, 150), Qt::SolidLine, 1, QColor(0, 110, 70));
    m_longestRun = addLine(runs, "longestRun", QColor(10, 50, 160), Qt::SolidLine, 2, QColor(0, 40, 150));
    m_expectedLongestRun =
        addLine(runs, "expectedLongestRun", QColor(200, 40, 40), Qt::DashLine, 2, QColor(170, 0, 30), false);
    m_runsAxis = new QValueAxis(this);
    attachAxes(runs, m_runsAxis);

    m_nAxisTitle = new QLabel(this);
    m_nAxisTitle->setObjectName(QStringLiteral("nAxisTitle"));
    m_nAxisTitle->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_nAxisTitle);

    m_shareAxis->setTickCount(5);
    m_differenceEnd = 1;
    m_runsEnd = 5;
    applyDifferenceTicks();
    applyRunsTicks();
    applyLocale();
    applyStyle();
    for (int chart = 0; chart < m_views.size(); ++chart)
        applyNAxis(chart);
    showNLabels();
}

LabChartView *LabCharts::addChart(const char *name)
{
    auto *chart = new QChart;
    // Animations and OpenGL cost more than the charts themselves.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(SideMargin, 2, SideMargin, 2));
    chart->setBackgroundRoundness(0);
    connect(chart, &QChart::plotAreaChanged, this, &LabCharts::scheduleAlignment);
    auto *view = new LabChartView(chart, this);
    view->setObjectName(QLatin1String(name));
    view->setMinimumSize(MinimumChartSize);
    m_chartMinimumHeight = MinimumChartSize.height();
    // Every refresh changes most of a chart; painting it whole, rather than
    // clipped to the many small rectangles that changed, gave fewer long
    // frames in bench_labwindow.
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Nothing looks items up by place, and the scene's index of them is
    // rebuilt as the curves move, which now and then cost a frame or more.
    view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    connect(view, &LabChartView::zoomAsked, this, &LabCharts::zoomAsked);
    addLegendText(name);
    static_cast<QVBoxLayout *>(layout())->addWidget(view, 1);
    m_views.append(view);
    return view;
}

QLineSeries *LabCharts::addLine(QChart *chart, const char *name, const QColor &colour, Qt::PenStyle dash,
                                qreal width, const QColor &projectorColour, bool marked)
{
    auto *series = new QLineSeries;
    series->setObjectName(QLatin1String(name));
    chart->addSeries(series);
    // Marks of their own rather than the line's points, which its item cuts
    // in half at the ends of the line.
    QScatterSeries *marks = nullptr;
    if (marked) {
        marks = new QScatterSeries;
        marks->setObjectName(QLatin1String(name) + QStringLiteral("Marks"));
        chart->addSeries(marks);
        for (QLegendMarker *marker : chart->legend()->markers(marks))
            marker->setVisible(false);
    }
    m_lines.append({series, colour, dash, width, projectorColour, marks});
    return series;
}

LabCharts::Band LabCharts::addBand(QChart *chart, const char *name)
{
    auto *area = new QAreaSeries;
    area->setObjectName(QLatin1String(name));
    auto *high = new QLineSeries(area);
    auto *low = new QLineSeries(area);
    area->setUpperSeries(high);
    area->setLowerSeries(low);
    chart->addSeries(area);
    Band band{area, low, high};
    m_bands.append(band);
    return band;
}

void LabCharts::attachAxes(QChart *chart, QValueAxis *y)
{
    auto *x = new QCategoryAxis(this);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    y->setLabelFormat(QStringLiteral("%.0f"));
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    m_xAxes.append(x);
}

void LabCharts::setTexts(const LabChartTexts &texts)
{
    // The n axis is named once, under the charts: all three share it, and
    // each keeps the same height for its curves.
    m_nAxisTitle->setText(texts.nAxis);
    m_shareAxis->setTitleText(texts.shareAxis);
    m_differenceAxis->setTitleText(texts.differenceAxis);
    m_runsAxis->setTitleText(texts.runsAxis);
    m_share->setName(texts.share);
    m_funnel.area->setName(texts.funnel);
    m_probability->setName(texts.probability);
    m_rightGuesses->setName(texts.rightGuesses);
    m_difference->setName(texts.difference);
    m_band.area->setName(texts.band);
    m_currentRun->setName(texts.currentRun);
    m_longestRun->setName(texts.longestRun);
    m_expectedLongestRun->setName(texts.expectedLongestRun);
    // The unit stays on the share's own labels, also where the axis has no title.
    m_percent = texts.percent.isEmpty() ? QStringLiteral("%1%") : texts.percent;
    m_shareAxis->setLabelFormat(m_percent.arg(QStringLiteral("%.0f")));
    for (qsizetype chart = 0; chart < m_views.size(); ++chart) {
        m_views.at(chart)->setAccessibleName(texts.names.value(chart));
        m_views.at(chart)->setToolTip(texts.tips.value(chart));
    }
    showLegendTexts();
    scheduleAlignment();
}

void LabCharts::setDescriptions(const QStringList &descriptions)
{
    for (qsizetype chart = 0; chart < m_views.size(); ++chart)
        m_views.at(chart)->setAccessibleDescription(descriptions.value(chart));
}

QList<QChart *> LabCharts::charts() const
{
    return chartsOf(m_views);
}

QList<QChartView *> LabCharts::views() const
{
    return {m_views.cbegin(), m_views.cend()};
}

QList<QWidget *> LabCharts::chartWidgets() const
{
    return {m_views.cbegin(), m_views.cend()};
}

// A refresh of all three charts at once can take longer than a frame: each
// chart is drawn in a turn of the event loop of its own, from the latest view.
void LabCharts::showView(const LabView &view)
{
    m_pending = view;
    if (std::exchange(m_drawing, true)) {
        m_newerPending = true;
        return;
    }
    m_nextChart = 0;
    m_drawTimer.start();
}

void LabCharts::redrawAll()
{
    showView(LabView(m_pending));
}

void LabCharts::drawNextChart()
{
    if (m_nextChart == 0)
        markSmallSample(m_pending.run.n());
    // A chart out of view waits until it is shown again.
    if (m_views.at(m_nextChart)->isVisibleTo(this)) {
        switch (m_nextChart) {
        case Share: drawShare(m_pending); break;
        case Difference: drawDifference(m_pending); break;
        default: drawRuns(m_pending); break;
        }
    }
    if (++m_nextChart < m_views.size()) {
        m_drawTimer.start();
        return;
    }
    ++m_drawnViews;
    if (std::exchange(m_newerPending, false)) {
        m_nextChart = 0;
        m_drawTimer.start();
        return;
    }
    m_drawing = false;
    emit drawn();
}

void LabCharts::drawShare(const LabView &view)
{
    applyNAxis(Share);
    const LabChartPoints &points = view.points;
    replaceLine(m_share, onNAxis(points.share));
    m_funnel.high->replace(onNAxis(points.funnelHigh));
    m_funnel.low->replace(onNAxis(points.funnelLow));
    m_probability->replace(onNAxis(points.probabilityLine));

    const bool rightGuesses = view.history.has_value();
    replaceLine(m_rightGuesses, onNAxis(view.rightGuessShare));
    if (m_rightGuesses->isVisible() != rightGuesses) {
        m_rightGuesses->setVisible(rightGuesses);
        for (QLegendMarker *marker : m_views.first()->chart()->legend()->markers(m_rightGuesses))
            marker->setVisible(rightGuesses);
        showLegendTexts();
    }
}

// Each y axis grows by round steps, so that it changes a few times a decade at most.
void LabCharts::drawDifference(const LabView &view)
{
    applyNAxis(Difference);
    const double end =
        std::max(1.0, roundStepAbove(largestInView({&view.points.difference, &view.points.bandHigh}, true)));
    if (end != m_differenceEnd) {
        m_differenceEnd = end;
        applyDifferenceTicks();
    }
    replaceLine(m_difference, onNAxis(view.points.difference));
    m_band.high->replace(onNAxis(view.points.bandHigh));
    m_band.low->replace(onNAxis(view.points.bandLow));
}

void LabCharts::drawRuns(const LabView &view)
{
    applyNAxis(Streaks);
    const double end = std::max(
        5.0, roundStepAbove(largestInView({&view.points.longestRun, &view.points.expectedLongestRun}, false)));
    if (end != m_runsEnd) {
        m_runsEnd = end;
        applyRunsTicks();
    }
    replaceLine(m_currentRun, onNAxis(view.points.currentRun));
    replaceLine(m_longestRun, onNAxis(view.points.longestRun));
    m_expectedLongestRun->replace(onNAxis(view.points.expectedLongestRun));
}

// A small sample draws a mark at each toss: one toss alone draws something.
void LabCharts::markSmallSample(quint64 n)
{
    m_marked = n > 0 && n < SmallSample;
}

void LabCharts::replaceLine(QLineSeries *series, const QList<QPointF> &points)
{
    series->replace(points);
    for (const Line &line : std::as_const(m_lines)) {
        if (line.series == series && line.marks)
            line.marks->replace(m_marked ? points : QList<QPointF>());
    }
}

void LabCharts::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // More or less room for the n labels.
    for (int chart = 0; chart < m_views.size(); ++chart)
        applyNAxis(chart);
    scheduleAlignment();
}


#include "charts/labcharts.h"

#include "charts/projectorlook.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QCategoryAxis>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The charts' own margins left and right, before alignment adds to them.
constexpr int SideMargin = 8;

const QSize MinimumChartSize(200, 120);

const QColor Ink(0, 0, 0);
const QColor Paper(255, 255, 255);

QFont withPoints(QFont font, qreal points, bool bold = false)
{
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

double roundStepAbove(double value)
{
    if (!(value > 1))
        return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        // A little slack for the decade computed a hair below a power of ten.
        if (step * decade >= value * (1 - 1e-12))
            return step * decade;
    }
    return 10 * decade;
}

int decadesFor(quint64 n)
{
    int decades = 1;
    for (quint64 power = 10; power < n && decades < 20; ++decades) {
        if (power > std::numeric_limits<quint64>::max() / 10) {
            ++decades;
            break;
        }
        power *= 10;
    }
    return decades;
}

QString decadeLabel(int k, const QLocale &locale)
{
    if (k <= 4)
        return locale.toString(qulonglong(std::pow(10.0, k)));
    static const QString superscripts = QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079");
    QString exponent;
    for (const QChar digit : QString::number(k))
        exponent += superscripts.at(digit.digitValue());
    return QStringLiteral("10") + exponent;
}

LabCharts::LabCharts(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    // A timer rather than a queued call: the window's input and painting get
    // their turn between two charts.
    m_drawTimer.setSingleShot(true);
    m_drawTimer.setInterval(0);
    connect(&m_drawTimer, &QTimer::timeout, this, &LabCharts::drawNextChart);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QChart *share = addChart("shareChart")->chart();
    m_funnel = addBand(share, "funnel", QColor(120, 170, 230, 90), QColor(255, 210, 0));
    m_probability = addLine(share, "probability", QColor(40, 40, 40), Qt::DashLine, 1.5, QColor(0, 0, 0));
    m_share = addLine(share, "share", QColor(20, 80, 190), Qt::SolidLine, 2, QColor(0, 40, 150));
    m_rightGuesses = addLine(share, "rightGuesses", QColor(200, 80, 0), Qt::DashDotLine, 2, QColor(170, 0, 30));
    m_shareAxis = new QValueAxis(this);
    m_shareAxis->setRange(0, 100);
    attachAxes(share, m_shareAxis);

    QChart *difference = addChart("differenceChart")->chart();
    m_band = addBand(difference, "band", QColor(120, 170, 230, 90), QColor(255, 210, 0));
    m_difference = addLine(difference, "difference", QColor(20, 80, 190), Qt::SolidLine, 2, QColor(0, 40, 150));
    m_differenceAxis = new QValueAxis(this);
    attachAxes(difference, m_differenceAxis);

    QChart *runs = addChart("runsChart")->chart();
    // Thin and solid: it zigzags at every point, and a dotted zigzag costs a
    // frame to draw.
    m_currentRun = addLine(runs, "currentRun", QColor(150, 150, 150), Qt::SolidLine, 1, QColor(0, 110, 70));
    m_longestRun = addLine(runs, "longestRun", QColor(20, 80, 190), Qt::SolidLine, 2, QColor(0, 40, 150));
    m_expectedLongestRun =
        addLine(runs, "expectedLongestRun", QColor(200, 40, 40), Qt::DashLine, 2, QColor(170, 0, 30));
    m_runsAxis = new QValueAxis(this);
    attachAxes(runs, m_runsAxis);

    m_nAxisTitle = new QLabel(this);
    m_nAxisTitle->setObjectName(QStringLiteral("nAxisTitle"));
    m_nAxisTitle->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_nAxisTitle);

    for (int chart = 0; chart < m_views.size(); ++chart)
        setDecades(chart, 1);
    m_shareAxis->setTickCount(5);
    m_differenceEnd = 1;
    m_runsEnd = 5;
    applyDifferenceTicks();
    applyRunsTicks();
    applyStyle();
}

QChartView *LabCharts::addChart(const char *name)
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
    auto *view = new QChartView(chart, this);
    view->setObjectName(QLatin1String(name));
    view->setMinimumSize(MinimumChartSize);
    // Every refresh changes most of a chart; painting it whole, rather than
    // clipped to the many small rectangles that changed, gave fewer long
    // frames in bench_labwindow.
    view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    // Nothing looks items up by place, and the scene's index of them is
    // rebuilt as the curves move, which now and then cost a frame or more.
    view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The three charts are one stop of the keyboard, this widget, whose
    // description a screen reader reads.
    view->setFocusPolicy(Qt::NoFocus);
    view->viewport()->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(view);
    m_views.append(view);
    return view;
}

QLineSeries *LabCharts::addLine(QChart *chart, const char *name, const QColor &colour, Qt::PenStyle dash,
                                qreal width, const QColor &projectorColour)
{
    auto *series = new QLineSeries;
    series->setObjectName(QLatin1String(name));
    chart->addSeries(series);
    m_lines.append({series, colour, dash, width, projectorColour});
    return series;
}

LabCharts::Band LabCharts::addBand(QChart *chart, const char *name, const QColor &fill,
                                   const QColor &projectorFill)
{
    auto *area = new QAreaSeries;
    area->setObjectName(QLatin1String(name));
    auto *high = new QLineSeries(area);
    auto *low = new QLineSeries(area);
    area->setUpperSeries(high);
    area->setLowerSeries(low);
    chart->addSeries(area);
    Band band{area, low, high, fill, projectorFill};
    m_bands.append(band);
    return band;
}

void LabCharts::attachAxes(QChart *chart, QValueAxis *y)
{
    auto *x = new QCategoryAxis(this);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setStartValue(0);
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
    scheduleAlignment();
}

void LabCharts::setDescription(const QString &description)
{
    setAccessibleDescription(description);
    for (QChartView *view : std::as_const(m_views))
        view->setAccessibleDescription(description);
}

QList<QChart *> LabCharts::charts() const
{
    QList<QChart *> all;
    for (QChartView *view : m_views)
        all.append(view->chart());
    return all;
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

void LabCharts::drawNextChart()
{
    switch (m_nextChart) {
    case 0: drawShare(m_pending); break;
    case 1: drawDifference(m_pending); break;
    default: drawRuns(m_pending); break;
    }
    if (++m_nextChart < chartsDrawn()) {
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
    setDecades(0, decadesFor(view.run.n()));
    const LabChartPoints &points = view.points;
    m_share->replace(points.share);
    m_funnel.high->replace(points.funnelHigh);
    m_funnel.low->replace(points.funnelLow);
    m_probability->replace(points.probabilityLine);

    const bool rightGuesses = view.history.has_value();
    m_rightGuesses->replace(view.rightGuessShare);
    if (m_rightGuesses->isVisible() != rightGuesses) {
        m_rightGuesses->setVisible(rightGuesses);
        for (QLegendMarker *marker : m_views.first()->chart()->legend()->markers(m_rightGuesses))
            marker->setVisible(rightGuesses);
    }
}

// Each y axis grows by round steps, so that it changes a few times a decade at most.
void LabCharts::drawDifference(const LabView &view)
{
    setDecades(1, decadesFor(view.run.n()));
    double largest = 0;
    for (const QList<QPointF> *points : {&view.points.difference, &view.points.bandHigh}) {
        for (const QPointF &point : *points)
            largest = std::max(largest, std::abs(point.y()));
    }
    const double end = std::max(1.0, roundStepAbove(largest));
    if (end != m_differenceEnd) {
        m_differenceEnd = end;
        applyDifferenceTicks();
    }
    m_difference->replace(view.points.difference);
    m_band.high->replace(view.points.bandHigh);
    m_band.low->replace(view.points.bandLow);
}

void LabCharts::drawRuns(const LabView &view)
{
    setDecades(2, decadesFor(view.run.n()));
    double largest = 0;
    for (const QList<QPointF> *points : {&view.points.longestRun, &view.points.expectedLongestRun}) {
        for (const QPointF &point : *points)
            largest = std::max(largest, point.y());
    }
    const double end = std::max(5.0, roundStepAbove(largest));
    if (end != m_runsEnd) {
        m_runsEnd = end;
        applyRunsTicks();
    }
    m_currentRun->replace(view.points.currentRun);
    m_longestRun->replace(view.points.longestRun);
    m_expectedLongestRun->replace(view.points.expectedLongestRun);
}

// A passed decade adds its label; only a new run takes labels away.
void LabCharts::setDecades(int chart, int decades)
{
    if (decades == m_decades[chart])
        return;
    QCategoryAxis *x = m_xAxes.at(chart);
    const QStringList labels = x->categoriesLabels();
    for (qsizetype k = labels.size() - 1; k > decades; --k)
        x->remove(labels.at(k));
    const QLocale locale;
    for (int k = int(x->categoriesLabels().size()); k <= decades; ++k)
        x->append(decadeLabel(k, locale), k);
    m_decades[chart] = decades;
    x->setRange(0, decades);
    scheduleAlignment();
}

// Ticks on whole numbers only (halves of 1, 5, 50... would round on the
// labels), and fewer of them at the projector's large text.
void LabCharts::applyDifferenceTicks()
{
    m_differenceAxis->setRange(-m_differenceEnd, m_differenceEnd);
    m_differenceAxis->setTickCount(!m_projector && std::fmod(m_differenceEnd, 2) == 0 ? 5 : 3);
    scheduleAlignment();
}

void LabCharts::applyRunsTicks()
{
    m_runsAxis->setRange(0, m_runsEnd);
    // From 5 up, each round end splits into five whole steps.
    m_runsAxis->setTickCount(m_projector ? (std::fmod(m_runsEnd, 2) == 0 ? 3 : 2) : 6);
    scheduleAlignment();
}

void LabCharts::setRunsShown(bool shown)
{
    m_runsShown = shown;
    m_views.last()->setVisible(shown);
    scheduleAlignment();
}

int LabCharts::chartsDrawn() const
{
    return int(m_views.size()) - (m_runsShown ? 0 : 1);
}

void LabCharts::setProjector(bool on)
{
    if (on == m_projector)
        return;
    m_projector = on;
    applyStyle();
    m_shareAxis->setTickCount(m_projector ? 3 : 5);
    applyDifferenceTicks();
    applyRunsTicks();
    // A chart view takes its chart's minimum size but never gives it back:
    // the projector's large text would keep the window large after it.
    QTimer::singleShot(0, this, [this] {
        for (QChartView *view : std::as_const(m_views))
            view->setMinimumSize(MinimumChartSize);
    });
}

void LabCharts::applyStyle()
{
    const QFont base = font();
    for (QChartView *view : std::as_const(m_views)) {
        QChart *chart = view->chart();
        // The theme resets fonts, colours and pens: everything else follows it.
        chart->setTheme(m_projector ? QChart::ChartThemeHighContrast : QChart::ChartThemeLight);
        chart->setBackgroundBrush(Paper);
        chart->setPlotAreaBackgroundVisible(false);
        // Thick antialiased pens make a repaint several times slower.
        view->setRenderHint(QPainter::Antialiasing, !m_projector);

        const qreal labelPoints = m_projector ? ProjectorPoints : base.pointSizeF();
        const QFont labels = withPoints(base, labelPoints);
        const QFont titles = withPoints(base, labelPoints, true);
        // The last power of ten is written centred on the right end of the
        // axis: half of it lies beyond.
        m_rightMargin = QFontMetrics(labels).horizontalAdvance(QStringLiteral("10 000")) / 2 + SideMargin;
        chart->legend()->setFont(labels);
        chart->legend()->setLabelColor(Ink);
        for (QAbstractAxis *axis : chart->axes()) {
            // On a projector the legends name what is drawn, and the room
            // goes to the curves; the n axis keeps its name.
            axis->setTitleVisible(!m_projector);
            axis->setLabelsFont(labels);
            axis->setTitleFont(titles);
            axis->setLabelsColor(Ink);
            axis->setTitleBrush(Ink);
            QPen grid = axis->gridLinePen();
            grid.setColor(m_projector ? QColor(90, 90, 90) : QColor(215, 215, 215));
            grid.setWidthF(1);
            axis->setGridLinePen(grid);
            // The high-contrast theme shades every other band, under the funnel's own fill.
            axis->setShadesVisible(false);
            QPen line = axis->linePen();
            line.setColor(Ink);
            line.setWidthF(m_projector ? 2 : 1);
            axis->setLinePen(line);
        }
    }
    for (const Line &line : std::as_const(m_lines)) {
        QPen pen(m_projector ? line.projectorColour : line.normalColour);
        pen.setStyle(line.dash);
        pen.setWidthF(m_projector ? std::max(ProjectorLineWidth, line.normalWidth) : line.normalWidth);
        pen.setCapStyle(Qt::FlatCap);
        line.series->setPen(pen);
    }
    for (const Band &band : std::as_const(m_bands)) {
        band.area->setBrush(m_projector ? band.projectorFill : band.normalFill);
        band.area->setPen(Qt::NoPen);
    }
    scheduleAlignment();
}

void LabCharts::scheduleAlignment()
{
    if (std::exchange(m_alignmentDue, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_alignmentDue = false;
        alignPlotAreas();
    });
}

// The same n at the same x in all three charts. Each chart lays itself out
// around its own axis labels; a chart whose labels are narrower than another's
// gets that much more margin. Once aligned, the margins stay as they are, so
// this settles after one more layout.
void LabCharts::alignPlotAreas()
{

    QList<qreal> lefts;
    QList<qreal> rights;
    const QList<QChartView *> views = m_views.first(chartsDrawn());
    for (QChartView *view : views) {
        const QChart *chart = view->chart();
        const QRectF area = chart->plotArea();
        if (area.isEmpty())
            return;
        lefts.append(area.left() - (chart->margins().left() - SideMargin));
        rights.append(area.right() + (chart->margins().right() - m_rightMargin));
    }
    const qreal left = *std::max_element(lefts.cbegin(), lefts.cend());
    const qreal right = *std::min_element(rights.cbegin(), rights.cend());
    for (qsizetype i = 0; i < views.size(); ++i) {
        QChart *chart = views.at(i)->chart();
        QMargins margins = chart->margins();
        margins.setLeft(SideMargin + qRound(left - lefts.at(i)));
        margins.setRight(m_rightMargin + qRound(rights.at(i) - right));
        if (margins != chart->margins())
            chart->setMargins(margins);
    }
}

QImage LabCharts::picture(qreal scale)
{
    const qreal ratio = scale * devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    render(&painter);
    return image;
}

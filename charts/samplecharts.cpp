/*
 * Builds two charts, each in a LabChartView stacked in a vertical layout: a strip of each sample's
 * share at its number, with the interval as a band and p as a dashed line, and a histogram of the
 * shares with a normal curve and dashed lines at the interval's ends. The constructor adds every
 * series of a chart before attach, so each gets both axes. showView draws both charts from the
 * same SampleChartPoints, and drawStrip and drawHistogram fit their axes to what they draw.
 * applyStyle sets pens, fills, legends and dot markers from m_projector, and runs again on a
 * projector or font change; a locale change passes the widget's locale to the charts. m_views
 * holds the views in the order of Chart.
 */
#include "charts/samplecharts.h"

#include "charts/chartlook.h"
#include "charts/labaxes.h"
#include "charts/labchartview.h"
#include "charts/projectorlook.h"

#include <QAreaSeries>
#include <QChart>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace ChartLook;

namespace {

// The dots inside the interval stand on its band: dark enough to keep 3:1
// against its fill; those outside, on the paper, in another colour and shape.
const QColor InsideDot(0, 30, 100);
const QColor OutsideDot(190, 30, 0);
const QColor ProjectorInsideDot(0, 0, 0);
const QColor ProjectorOutsideDot(0, 60, 200);
const QColor CurveColour(170, 0, 30);

// Dots as pictures drawn at each point, rather than an item each: ten
// thousand of them are drawn in a few milliseconds.
QImage dotPicture(bool round, const QColor &colour, qreal size, qreal ratio)
{
    // At least 2 device pixels, rounded up: size 9 at a ratio of 1.5 gives 14 pixels.
    const int pixels = std::max(2, int(std::ceil(size * ratio)));
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Transparent first, so the corners around a round dot stay see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (round)
        painter.drawEllipse(QRectF(0, 0, pixels, pixels));
    else
        painter.drawRect(QRectF(0, 0, pixels, pixels));
    return picture;
}

// The dots' size: smaller as they crowd, larger on the projector.
qreal dotSize(qsizetype samples, bool projector)
{
    // Up to 200 samples get 9, up to 2000 get 6, more get 4; on the projector 13.5, 9 and 6.
    const qreal size = samples <= 200 ? 9 : samples <= 2000 ? 6 : 4;
    return projector ? 1.5 * size : size;
}

// As many decimals as the axis's steps need, so that no two labels read the same.
int decimalsFor(double step)
{
    int decimals = 0;
    // Each pass multiplies by ten: 0.02 becomes 0.2, then 2, so two decimals; a threshold just
    // below 1 lets a step that scales to 0.9999… count as 1; at most 4 decimals, down to a
    // ten-thousandth as in setRoundTicks.
    while (step < 0.999 && decimals < 4) {
        step *= 10;
        ++decimals;
    }
    return decimals;
}

// A named line series, added to chart, which takes ownership of it.
QLineSeries *line(QChart *chart, const char *name)
{
    auto *series = new QLineSeries;
    series->setObjectName(QLatin1String(name));
    chart->addSeries(series);
    return series;
}

QAreaSeries *area(QChart *chart, const char *name)
{
    auto *series = new QAreaSeries;
    series->setObjectName(QLatin1String(name));
    // The area's two lines are its children; it fills between them.
    series->setUpperSeries(new QLineSeries(series));
    series->setLowerSeries(new QLineSeries(series));
    chart->addSeries(series);
    return series;
}

// Only the series already in chart get the axes, so every series has to be added before this call.
void attach(QChart *chart, QValueAxis *x, QValueAxis *y)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

void hideFromLegend(QAbstractSeries *series)
{
    for (QLegendMarker *marker : series->chart()->legend()->markers(series))
        marker->setVisible(false);
}

// Ticks every round step from a round anchor, about count of them over the
// range; steps down to a ten-thousandth, as the shares of a million tosses need.
void setRoundTicks(QValueAxis *axis, double low, double high, int count)
{
    constexpr double Finest = 1e4;
    // The span per tick is scaled up by Finest before rounding and back down after: a span of 0.3
    // over 3 ticks hands 1000 to roundStepAbove; max guards a count of 0.
    const double step = roundStepAbove((high - low) / std::max(1, count) * Finest) / Finest;
    axis->setRange(low, high);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Anchored at 0, so ticks fall on multiples of the step rather than on the range's odd ends.
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
}

} // namespace

SampleCharts::SampleCharts(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QChart *strip = addChart("samplesChart")->chart();
    m_interval = area(strip, "interval");
    m_probability = line(strip, "probability");
    // Both scatter series are made through pointers to their members, then named one by one below.
    for (QScatterSeries **dots : {&m_inside, &m_outside}) {
        *dots = new QScatterSeries;
        strip->addSeries(*dots);
    }
    m_inside->setObjectName(QStringLiteral("inside"));
    m_outside->setObjectName(QStringLiteral("outside"));
    m_sampleAxis = new QValueAxis(this);
    m_sampleAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_stripShareAxis = new QValueAxis(this);
    // After every series of the strip is added, so each is attached to both axes.
    attach(strip, m_sampleAxis, m_stripShareAxis);

    QChart *histogram = addChart("histogramChart")->chart();
    m_bars = area(histogram, "bars");
    m_normalCurve = line(histogram, "normalCurve");
    m_intervalLow = line(histogram, "intervalLow");
    m_intervalHigh = line(histogram, "intervalHigh");
    m_histogramShareAxis = new QValueAxis(this);
    m_countAxis = new QValueAxis(this);
    m_countAxis->setLabelFormat(QStringLiteral("%.0f"));
    attach(histogram, m_histogramShareAxis, m_countAxis);

    // The charts take the widget's locale from the start; changeEvent keeps them in step after.
    applyLocale();
    applyStyle();
}

LabChartView *SampleCharts::addChart(const char *name)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Side margins and a thin top and bottom; applyStyle resets the top and bottom for the
    // projector.
    chart->setMargins(QMargins(SideMargin, 2, SideMargin, 2));
    chart->setBackgroundRoundness(0);
    auto *view = new LabChartView(chart, this);
    view->setObjectName(QLatin1String(name));
    view->setMinimumSize(MinimumChartSize);
    view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // layout() is the QVBoxLayout the constructor makes before the first addChart; stretch 1 gives
    // each shown chart an equal share of the height.
    static_cast<QVBoxLayout *>(layout())->addWidget(view, 1);
    m_views.append(view);
    return view;
}

void SampleCharts::setTexts(const SampleChartTexts &texts)
{
    m_sampleAxis->setTitleText(texts.sampleAxis);
    m_histogramShareAxis->setTitleText(texts.shareAxis);
    m_inside->setName(texts.inside);
    m_outside->setName(texts.outside);
    m_interval->setName(texts.interval);
    m_probability->setName(texts.probability);
    m_bars->setName(texts.bars);
    m_normalCurve->setName(texts.normalCurve);
    // The low end line carries the interval's name in the histogram's legend; the high one stays
    // unnamed and applyStyle hides it.
    m_intervalLow->setName(texts.interval);
    // An empty percent pattern falls back to "%1%".
    m_percent = texts.percent.isEmpty() ? QStringLiteral("%1%") : texts.percent;
    for (qsizetype chart = 0; chart < m_views.size(); ++chart) {
        // value gives an empty string past the list's end, so a short list leaves the later chart
        // unnamed.
        m_views.at(chart)->setAccessibleName(texts.names.value(chart));
        m_views.at(chart)->setToolTip(texts.tips.value(chart));
    }
}

void SampleCharts::setDescriptions(const QStringList &descriptions)
{
    for (qsizetype chart = 0; chart < m_views.size(); ++chart)
        m_views.at(chart)->setAccessibleDescription(descriptions.value(chart));
}

void SampleCharts::showView(const LabView &view)
{
    // The strip spans the larger of the samples wanted and the samples held (0 when there are
    // none), so dots drawn beyond what was asked for stay on the axis.
    drawStrip(view.samplePoints, std::max<quint64>(view.samplesWanted, view.samples ? view.samples->count() : 0));
    drawHistogram(view.samplePoints);
}

// Every sample at its number, over all the samples asked for, and the
// shares from the farthest sample to the other side of p.
void SampleCharts::drawStrip(const SampleChartPoints &points, quint64 wanted)
{
    const qsizetype drawn = points.inside.size() + points.outside.size();
    // Markers are rebuilt only when the count crosses a size step: 150 to 300 samples goes from 9
    // to 6 and redraws the pictures; 300 to 400 keeps 6. m_dotsDrawnFor starts at -1, sized as 9.
    if (dotSize(drawn, m_projector) != dotSize(m_dotsDrawnFor, m_projector)) {
        m_dotsDrawnFor = drawn;
        applyDotMarkers();
    }
    m_inside->replace(points.inside);
    m_outside->replace(points.outside);

    const double first = 0.5;
    // Samples numbered from 1: the axis runs from 0.5 to wanted + 0.5, so the end dots sit half a
    // step from the edges; wanted 0 is taken as 1.
    const double last = double(std::max<quint64>(wanted, 1)) + 0.5;
    // reach is the farthest distance from p, among the interval's ends and every dot.
    double reach = std::max(points.probability - points.intervalLow, points.intervalHigh - points.probability);
    for (const QList<QPointF> *dots : {&points.inside, &points.outside}) {
        for (const QPointF &dot : *dots)
            reach = std::max(reach, std::abs(dot.y() - points.probability));
    }
    // 15 % more room, then clipped to 0–100: p 50 with reach 10 gives 38.5 to 61.5.
    reach *= 1.15;
    const double low = std::max(0.0, points.probability - reach);
    const double high = std::min(100.0, points.probability + reach);
    m_interval->upperSeries()->replace({QPointF(first, points.intervalHigh), QPointF(last, points.intervalHigh)});
    m_interval->lowerSeries()->replace({QPointF(first, points.intervalLow), QPointF(last, points.intervalLow)});
    m_probability->replace({QPointF(first, points.probability), QPointF(last, points.probability)});

    setRoundTicks(m_stripShareAxis, low, high, m_projector ? 3 : 4);
    // m_percent wraps a printf format: a step of 0.5 needs one decimal, so "%1%" becomes "%.1f%".
    m_stripShareAxis->setLabelFormat(
        m_percent.arg(QStringLiteral("%.%1f").arg(decimalsFor(m_stripShareAxis->tickInterval()))));
    m_sampleAxis->setRange(first, last);
    m_sampleAxis->setTickType(QValueAxis::TicksDynamic);
    m_sampleAxis->setTickAnchor(0);
    // About six ticks, four on the projector, never finer than 1: 100 samples wanted give 100 / 6
    // ≈ 16.7 before rounding.
    m_sampleAxis->setTickInterval(roundStepAbove(std::max(1.0, (last - first) / (m_projector ? 4 : 6))));
}

// Each bar a rectangle of its own, parted from the next by the outline.
void SampleCharts::drawHistogram(const SampleChartPoints &points)
{
    QList<QPointF> outline;
    double tallest = 0;
    for (const QPointF &bin : points.bins) {
        const double end = bin.x() + points.binWidth;
        // Each bin (left edge x, count y) adds four points: up from zero at its left, across its
        // top, down to zero at its right, so neighbouring bars meet at zero and the outline parts
        // them.
        outline << QPointF(bin.x(), 0) << bin << QPointF(end, bin.y()) << QPointF(end, 0);
        tallest = std::max(tallest, bin.y());
    }
    // The curve can rise above the bars, so it counts toward the top too.
    for (const QPointF &point : points.normalCurve)
        tallest = std::max(tallest, point.y());
    // With no bins, the bars' span falls back to the interval alone.
    const double from = points.bins.isEmpty() ? points.intervalLow : points.bins.constFirst().x();
    const double to = points.bins.isEmpty() ? points.intervalHigh : points.bins.constLast().x() + points.binWidth;
    m_bars->upperSeries()->replace(outline);
    m_bars->lowerSeries()->replace({QPointF(from, 0), QPointF(to, 0)});
    m_normalCurve->replace(points.normalCurve);

    // 5 % headroom, at least 1, then rounded; the interval's end lines reach that top.
    const double top = roundStepAbove(std::max(1.0, tallest * 1.05));
    m_intervalLow->replace({QPointF(points.intervalLow, 0), QPointF(points.intervalLow, top)});
    m_intervalHigh->replace({QPointF(points.intervalHigh, 0), QPointF(points.intervalHigh, top)});
    m_countAxis->setRange(0, top);
    m_countAxis->setTickCount(m_projector ? 3 : 5);
    // The share axis covers the bars and the interval's ends, whichever reach further.
    setRoundTicks(m_histogramShareAxis, std::min(from, points.intervalLow), std::max(to, points.intervalHigh),
                  m_projector ? 3 : 5);
    m_histogramShareAxis->setLabelFormat(
        m_percent.arg(QStringLiteral("%.%1f").arg(decimalsFor(m_histogramShareAxis->tickInterval()))));
}

void SampleCharts::applyDotMarkers()
{
    const qreal size = dotSize(m_dotsDrawnFor, m_projector);
    // The picture is made in device pixels, so it stays sharp on high-density screens.
    const qreal ratio = devicePixelRatioF();
    m_inside->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_outside->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    const QColor inside = m_projector ? ProjectorInsideDot : InsideDot;
    const QColor outside = m_projector ? ProjectorOutsideDot : OutsideDot;
    for (auto [dots, colour, round] : {std::tuple{m_inside, inside, true}, std::tuple{m_outside, outside, false}}) {
        dots->setMarkerSize(size);
        dots->setColor(colour);
        // Border in the dot's own colour: no outline of another colour around any dot.
        dots->setBorderColor(colour);
        // The picture is drawn at each point in place of a marker item.
        dots->setLightMarker(dotPicture(round, colour, size, ratio));
    }
}

void SampleCharts::applyStyle()
{
    for (LabChartView *view : std::as_const(m_views)) {
        applyChartLook(view, m_projector);
        QChart *chart = view->chart();
        chart->legend()->setAlignment(m_projector ? Qt::AlignRight : Qt::AlignTop);
        // The legend shows each dot's shape and each line's dashes; a band, a square of its colour.
        for (QLegendMarker *marker : chart->legend()->markers()) {
            marker->setShape(marker->type() == QLegendMarker::LegendMarkerTypeArea ? QLegend::MarkerShapeRectangle
                                                                                  : QLegend::MarkerShapeFromSeries);
        }
        // No top or bottom margin on the projector, leaving more height for the larger text.
        chart->setMargins(QMargins(SideMargin, m_projector ? 0 : 2, SideMargin, m_projector ? 0 : 2));
        // The legends name what is drawn; only the x axes, which hold no legend's word, are named.
        for (QAbstractAxis *axis : chart->axes())
            axis->setTitleVisible(axis->orientation() == Qt::Horizontal);
    }
    const qreal width = m_projector ? ProjectorLineWidth : 2;
    const QColor bandFill = m_projector ? ProjectorBandFill : BandFill;
    m_interval->setBrush(bandFill);
    m_interval->setPen(Qt::NoPen);
    m_bars->setBrush(bandFill);
    // A 1-pixel outline in the paper's colour: the gap between neighbouring bars.
    m_bars->setPen(QPen(Paper, 1));
    m_probability->setPen(QPen(m_projector ? Ink : QColor(40, 40, 40), m_projector ? width : 1.5, Qt::DashLine));
    m_normalCurve->setPen(QPen(m_projector ? Ink : CurveColour, width));
    for (QLineSeries *end : {m_intervalLow, m_intervalHigh})
        end->setPen(QPen(m_projector ? Ink : QColor(40, 40, 40), m_projector ? width : 1.5, Qt::DashLine));
    // Only the low end line shows in the legend, under the interval's name.
    hideFromLegend(m_intervalHigh);
    // Last, sized for the count of the dots drawn last.
    applyDotMarkers();
}

void SampleCharts::setProjector(bool on)
{
    if (on == m_projector)
        return;
    m_projector = on;
    applyStyle();
}

void SampleCharts::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A font change re-applies the whole look; a locale change passes the new locale to the
    // charts.
    if (event->type() == QEvent::FontChange)
        applyStyle();
    else if (event->type() == QEvent::LocaleChange)
        applyLocale();
}

// The charts write their numbers as the words around them do.
void SampleCharts::applyLocale()
{
    for (LabChartView *view : std::as_const(m_views))
        view->chart()->setLocale(locale());
}

void SampleCharts::setChartMinimumHeight(int height)
{
    for (LabChartView *view : std::as_const(m_views))
        view->setMinimumSize(MinimumChartSize.width(), height);
}

void SampleCharts::setShownChart(int chart)
{
    // Any value outside 0 to views − 1 means both: 5 stores -1 and shows every chart.
    m_shownChart = chart >= 0 && chart < m_views.size() ? chart : -1;
    for (int index = 0; index < m_views.size(); ++index)
        m_views.at(index)->setVisible(m_shownChart < 0 || m_shownChart == index);
}

QImage SampleCharts::picture(qreal scale)
{
    return picturesOf(this, m_views, scale);
}

QList<QChart *> SampleCharts::charts() const
{
    return chartsOf(m_views);
}

QList<QChartView *> SampleCharts::views() const
{
    // The LabChartView pointers, converted to their base type.
    return {m_views.cbegin(), m_views.cend()};
}

QList<QWidget *> SampleCharts::chartWidgets() const
{
    return {m_views.cbegin(), m_views.cend()};
}

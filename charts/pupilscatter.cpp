/*
 * Draws each pupil as a dot at (log10 of their tosses, their share of Face in percent) over a band
 * filled between the bounds of shareFunnel at 0.5, with a dashed line at 50 %. The constructor
 * builds the chart and its series once. showDots splits the dots into two scatter series by
 * isOutside and widens the x axis to the decades the largest n needs, which redraws the funnel
 * through setDecades; then it places the names. placeNames reuses, adds or deletes text items to
 * match the dots with n above zero, and runs again when the plot area moves, the names are toggled
 * or the projector look changes. applyStyle sets sizes, colours and margins from m_projector.
 */
#include "charts/pupilscatter.h"

#include "charts/chartlook.h"
#include "charts/labcharts.h"
#include "charts/projectorlook.h"
#include "engine/labfigures.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

using ChartLook::Ink;
const QColor InsideColour(20, 80, 190);
const QColor OutsideColour(190, 30, 0);

// The funnel is drawn through this many points a decade: it is smooth enough,
// and cheap.
constexpr int FunnelPointsPerDecade = 20;

// Above the series, which Qt Charts stacks from 0 to about 15.
constexpr qreal NamesZValue = 100;

} // namespace

bool PupilDot::isOutside() const
{
    // No tosses, no share to judge: such a dot counts as inside, and showDots leaves it off the
    // chart anyway.
    if (n == 0)
        return false;
    const ShareFunnel funnel = shareFunnel(0.5, n);
    const double share = double(faces) / double(n);
    // Strict comparisons: a share lying exactly on a bound of the funnel counts as inside.
    return share < funnel.low || share > funnel.high;
}

PupilScatter::PupilScatter(QWidget *parent) : QWidget(parent)
{
    // Focus comes by Tab only, and the chart view below refuses it, so this widget is the one
    // stop.
    setFocusPolicy(Qt::TabFocus);
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);

    m_funnel = new QAreaSeries;
    m_funnel->setObjectName(QStringLiteral("funnel"));
    // The high and low lines are children of the area series, so they go with it; the area fills
    // between them.
    m_funnelHigh = new QLineSeries(m_funnel);
    m_funnelLow = new QLineSeries(m_funnel);
    m_funnel->setUpperSeries(m_funnelHigh);
    m_funnel->setLowerSeries(m_funnelLow);
    chart->addSeries(m_funnel);
    m_half = new QLineSeries;
    m_half->setObjectName(QStringLiteral("half"));
    chart->addSeries(m_half);
    m_inside = new QScatterSeries;
    m_inside->setObjectName(QStringLiteral("inside"));
    m_inside->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    chart->addSeries(m_inside);
    m_outside = new QScatterSeries;
    m_outside->setObjectName(QStringLiteral("outside"));
    m_outside->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    chart->addSeries(m_outside);

    m_xAxis = new QCategoryAxis(this);
    m_xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_xAxis->setStartValue(0);
    m_yAxis = new QValueAxis(this);
    m_yAxis->setRange(0, 100);
    m_yAxis->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_xAxis, Qt::AlignBottom);
    chart->addAxis(m_yAxis, Qt::AlignLeft);
    // Every series added above gets both axes; a series added after this loop would have none.
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(m_xAxis);
        series->attachAxis(m_yAxis);
    }
    // The names are scene items placed in pixels, so every change of the plot area has to move
    // them.
    connect(chart, &QChart::plotAreaChanged, this, &PupilScatter::placeNames);

    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("scatterChart"));
    m_view->setMinimumSize(240, 180);
    m_view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_view->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // m_decades starts at 0, so this call is not skipped: it labels the axis 0 to 1 and draws the
    // funnel before any dots come.
    setDecades(1);
    applyStyle();
}

QChart *PupilScatter::chart() const
{
    return m_view->chart();
}

void PupilScatter::setTexts(const PupilScatterTexts &texts)
{
    m_xAxis->setTitleText(texts.nAxis);
    m_yAxis->setTitleText(texts.shareAxis);
    m_inside->setName(texts.inside);
    m_outside->setName(texts.outside);
    m_funnel->setName(texts.funnel);
    // The legend names the dots; the funnel is the one of the share's chart.
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(m_funnel), static_cast<QAbstractSeries *>(m_half)}) {
        for (QLegendMarker *marker : chart()->legend()->markers(series))
            marker->setVisible(false);
    }
}

void PupilScatter::setDescription(const QString &description)
{
    setAccessibleDescription(description);
    m_view->setAccessibleDescription(description);
}

void PupilScatter::showDots(const QList<PupilDot> &dots)
{
    // Compared with PupilDot's defaulted ==, names included, so a renamed pupil alone also
    // redraws.
    if (dots == m_dots)
        return;
    m_dots = dots;
    // Starting at 1, so with no dots, or only dots of n = 0, decadesFor still gets 1.
    quint64 largest = 1;
    QList<QPointF> inside;
    QList<QPointF> outside;
    for (const PupilDot &dot : dots) {
        // A dot with no tosses has no place on a log axis, as log10 of 0 is minus infinity; it is
        // left off but stays in m_dots.
        if (dot.n == 0)
            continue;
        // x is log10 n: 1000 tosses plot at 3.
        largest = std::max(largest, dot.n);
        (dot.isOutside() ? outside : inside).append(QPointF(std::log10(double(dot.n)), dot.sharePercent()));
    }
    setDecades(decadesFor(largest));
    m_inside->replace(inside);
    m_outside->replace(outside);
    // Names last: they are placed from the dots' pixel positions on the new axis range.
    placeNames();
}

void PupilScatter::setDecades(int decades)
{
    if (decades == m_decades)
        return;
    // A copy of the labels, taken first, since remove changes the axis's own list.
    const QStringList labels = m_xAxis->categoriesLabels();
    for (const QString &label : labels)
        m_xAxis->remove(label);
    const QLocale locale;
    // One label per power of ten, k from 0 to decades inclusive: 3 decades give four labels, at 0,
    // 1, 2 and 3.
    for (int k = 0; k <= decades; ++k)
        m_xAxis->append(decadeLabel(k, locale), k);
    m_xAxis->setRange(0, decades);
    m_decades = decades;
    // The funnel spans the whole axis, so it is redrawn to the new width.
    drawFunnel();
}

void PupilScatter::drawFunnel()
{
    QList<QPointF> low;
    QList<QPointF> high;
    // Twenty points a decade at x steps of 0.05; each x turns back into an n by rounding 10^x: x =
    // 0.05 gives n = 1, x = 1.5 gives n = 32, so near 0 several points share one n and the band
    // runs in steps.
    const int points = m_decades * FunnelPointsPerDecade;
    for (int i = 0; i <= points; ++i) {
        const double x = double(i) / FunnelPointsPerDecade;
        const ShareFunnel funnel = shareFunnel(0.5, quint64(std::llround(std::pow(10.0, x))));
        // shareFunnel gives fractions; the y axis is in percent.
        low.append(QPointF(x, 100 * funnel.low));
        high.append(QPointF(x, 100 * funnel.high));
    }
    m_funnelLow->replace(low);
    m_funnelHigh->replace(high);
    m_half->replace({QPointF(0, 50), QPointF(m_decades, 50)});
}

void PupilScatter::setNamesShown(bool shown)
{
    // std::exchange hands back the old value, so the names are placed again only on a real change.
    if (std::exchange(m_namesShown, shown) != shown)
        placeNames();
}

// Plain text items: a name is never read as markup.
void PupilScatter::placeNames()
{
    // The widget's font, read at each call, so names take a new font at the next placement.
    const QFont font = this->font();
    qsizetype shown = 0;
    for (const PupilDot &dot : std::as_const(m_dots)) {
        // With names hidden no dot counts, so the loop at the end deletes every item.
        if (!m_namesShown || dot.n == 0)
            continue;
        // Items are kept between calls and reused in order; one is made only when more dots are
        // named than items exist.
        if (shown == m_names.size()) {
            // A child item of the chart, so it sits in the chart's scene and is deleted with it.
            auto *item = new QGraphicsSimpleTextItem(chart());
            item->setBrush(Ink);
            // Over every dot: where pupils crowd, a neighbour's dot would hide a name.
            item->setZValue(NamesZValue);
            m_names.append(item);
        }
        QGraphicsSimpleTextItem *item = m_names.at(shown++);
        item->setText(dot.name);
        item->setFont(font);
        // Mapped through the series the dot is drawn in, so the name follows that series's point.
        const QPointF at = chart()->mapToPosition(QPointF(std::log10(double(dot.n)), dot.sharePercent()),
                                                  dot.isOutside() ? m_outside : m_inside);
        // 6 pixels right of the dot's centre, the middle of the text level with it.
        item->setPos(at + QPointF(6, -item->boundingRect().height() / 2));
    }
    // Items beyond those used are deleted, so m_names holds exactly the names drawn.
    while (m_names.size() > shown)
        delete m_names.takeLast();
}

QStringList PupilScatter::shownNames() const
{
    QStringList names;
    for (const QGraphicsSimpleTextItem *item : m_names)
        names.append(item->text());
    return names;
}

void PupilScatter::setProjector(bool on)
{
    // Unchanged: nothing to do; otherwise restyle, then place the names again, as marker sizes and
    // margins change.
    if (std::exchange(m_projector, on) == on)
        return;
    applyStyle();
    placeNames();
}

void PupilScatter::applyStyle()
{
    // applyChartLook hands back the labels' font, measured below for the right margin.
    const QFont labels = ChartLook::applyChartLook(m_view, m_projector);
    // The last power of ten is written centred on the right end of the axis:
    // half of it lies beyond.
    chart()->setMargins(QMargins(ChartLook::SideMargin, 2,
                                 QFontMetrics(labels).horizontalAdvance(QStringLiteral("10 000")) / 2
                                     + ChartLook::SideMargin,
                                 2));
    // On the projector only the x axis keeps its title.
    for (QAbstractAxis *axis : chart()->axes())
        axis->setTitleVisible(!m_projector || axis == m_xAxis);
    m_funnel->setBrush(m_projector ? ChartLook::ProjectorBandFill : ChartLook::BandFill);
    m_funnel->setPen(Qt::NoPen);
    QPen half(Ink);
    half.setStyle(Qt::DashLine);
    half.setWidthF(m_projector ? ProjectorLineWidth : 1.5);
    m_half->setPen(half);
    // Dots 10 wide, 16 on the projector; the outside ones 1.4 times that, 14 or 22.4, so they
    // stand out by size as well as shape.
    const qreal size = m_projector ? 16 : 10;
    m_inside->setMarkerSize(size);
    m_inside->setColor(InsideColour);
    m_inside->setBorderColor(Ink);
    m_outside->setMarkerSize(size * 1.4);
    m_outside->setColor(OutsideColour);
    m_outside->setBorderColor(Ink);
}

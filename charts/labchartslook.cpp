#include "charts/labcharts.h"

#include "charts/chartlook.h"
#include "charts/labchartview.h"
#include "charts/projectorlook.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QLabel>

#include <algorithm>
#include <cmath>

// The charts' look: fonts, colours and pens, in the window or on the
// projector, the numbers in the words' locale, and the plot areas aligned.

using namespace ChartLook;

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

void LabCharts::setProjector(bool on)
{
    if (on == m_projector)
        return;
    m_projector = on;
    placeNAxisTitleLine();
    for (QChartView *view : std::as_const(m_views))
        view->chart()->setMargins(QMargins(SideMargin, on ? 0 : 2, SideMargin, on ? 0 : 2));
    applyStyle();
    m_shareAxis->setTickCount(m_projector ? 3 : 5);
    applyDifferenceTicks();
    applyRunsTicks();
    // A chart view takes its chart's minimum size but never gives it back:
    // the projector's large text would keep the window large after it.
    QTimer::singleShot(0, this, [this] {
        setChartMinimumHeight(m_chartMinimumHeight);
    });
}

void LabCharts::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyStyle();
    else if (event->type() == QEvent::LocaleChange)
        applyLocale();
}

// The charts write their numbers as the words around them do.
void LabCharts::applyLocale()
{
    for (QChartView *view : std::as_const(m_views))
        view->chart()->setLocale(locale());
    for (QList<NAxisLabel> &labels : m_nLabels)
        labels.clear();
    for (int chart = 0; chart < m_views.size(); ++chart)
        applyNAxis(chart);
}

void LabCharts::applyStyle()
{
    const QFont base = font();
    for (QChartView *view : std::as_const(m_views)) {
        QChart *chart = view->chart();
        const QFont labels = applyChartLook(view, m_projector);
        // Every refresh changes most of a chart in the window, which it then
        // paints whole; on the projector the legends beside the curves stay
        // as they are, and only what holds the curves is painted again.
        view->setViewportUpdateMode(m_projector ? QGraphicsView::BoundingRectViewportUpdate
                                                : QGraphicsView::FullViewportUpdate);
        // The last power of ten is written centred on the right end of the
        // axis: half of it lies beyond.
        m_rightMargin = QFontMetrics(labels).horizontalAdvance(QStringLiteral("10 000")) / 2 + SideMargin;
        // On the projector the legends stand beside the curves, which keep the height.
        chart->legend()->setAlignment(m_projector ? Qt::AlignRight : Qt::AlignTop);
        chart->legend()->setVisible(!legendsAsText());
        // The legends name what is drawn, and the room goes to the curves: a
        // title standing along a short axis would be cut.
        for (QAbstractAxis *axis : chart->axes())
            axis->setTitleVisible(false);
    }
    // A mark a little over half a line of text across.
    const qreal markSize = 0.6 * QFontMetrics(base).height();
    for (const Line &line : std::as_const(m_lines)) {
        QPen pen(m_projector ? line.projectorColour : line.normalColour);
        pen.setStyle(line.dash);
        pen.setWidthF(m_projector ? std::max(ProjectorLineWidth, line.normalWidth) : line.normalWidth);
        pen.setCapStyle(Qt::FlatCap);
        line.series->setPen(pen);
        if (line.marks) {
            line.marks->setColor(pen.color());
            line.marks->setBorderColor(pen.color());
            line.marks->setMarkerSize(markSize);
            // The theme shows every series in the legend; the marks are their line's.
            for (QLegendMarker *marker : line.marks->chart()->legend()->markers(line.marks))
                marker->setVisible(false);
        }
    }
    for (const Band &band : std::as_const(m_bands)) {
        band.area->setBrush(m_projector ? ProjectorBandFill : BandFill);
        band.area->setPen(Qt::NoPen);
    }
    for (QList<NAxisLabel> &labels : m_nLabels)
        labels.clear();
    for (int chart = 0; chart < m_views.size(); ++chart)
        applyNAxis(chart);
    showLegendTexts();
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
    QList<QChartView *> views;
    for (int chart = 0; chart < m_views.size(); ++chart) {
        if (isInView(chart))
            views.append(m_views.at(chart));
    }
    QList<qreal> lefts;
    QList<qreal> rights;
    for (QChartView *view : std::as_const(views)) {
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
    placeNAxisTitle();
}

// On the projector the n axis is named beside its labels, under the legends
// beside the curves, rather than on a line of its own.
void LabCharts::placeNAxisTitleLine()
{
    const bool beside = m_projector && !m_legendsAbove;
    auto *column = static_cast<QVBoxLayout *>(layout());
    if (beside)
        column->removeWidget(m_nAxisTitle);
    else if (column->indexOf(m_nAxisTitle) < 0)
        column->addWidget(m_nAxisTitle);
    m_nAxisTitle->setAlignment(beside ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter);
}

void LabCharts::placeNAxisTitle()
{
    if (!m_projector || m_legendsAbove)
        return;
    const int chart = lowestInView();
    QChartView *lowest = m_views.at(chart);
    const QRectF plot = lowest->chart()->plotArea();
    // Past the last label, which stands centred on the end of the axis.
    const QString last = m_nLabels[chart].isEmpty() ? QString() : m_nLabels[chart].constLast().text;
    const int pastLabel = QFontMetrics(m_xAxes.at(chart)->labelsFont()).horizontalAdvance(last) / 2 + SideMargin;
    const QPoint corner = lowest->mapTo(this, QPoint(qRound(plot.right()) + pastLabel, qRound(plot.bottom()) + 2));
    m_nAxisTitle->setGeometry(corner.x(), corner.y(), width() - corner.x(), m_nAxisTitle->sizeHint().height());
    m_nAxisTitle->raise();
}

QImage LabCharts::picture(qreal scale)
{
    return picturesOf(this, m_views, scale);
}

/*
 * Implements the lab's chart view, which takes the keyboard focus, draws a focus frame over its
 * viewport and turns wheel movement into whole zoom steps, plus helpers over a list of views.
 * picturesOf hides every view's focus frame while it renders the area into one image, then shows
 * the frames again.
 */
#include "charts/labchartview.h"

#include "charts/chartlook.h"

#include <QPainter>
#include <QWheelEvent>

namespace {

// A notch of a common mouse wheel.
constexpr int WheelNotch = 120;

} // namespace

LabChartView::LabChartView(QChart *chart, QWidget *parent) : QChartView(chart, parent)
{
    // A stop of the keyboard (its viewport hands the focus to it).
    setFocusPolicy(Qt::StrongFocus);
}

QColor LabChartView::focusColour()
{
    return QColor(0, 90, 200);
}

// Over the whole viewport, which every refresh repaints whole anyway.
void LabChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    if (!hasFocus() || !m_focusFrameShown)
        return;
    painter->save();
    painter->resetTransform();
    // The frame is at least 3 pixels wide, otherwise an eighth of a line of text: a 40-pixel line
    // gives 5.
    const int width = std::max(3, fontMetrics().height() / 8);
    painter->setPen(QPen(focusColour(), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the rectangle, so insetting by half its width keeps the whole stroke
    // inside the viewport.
    const int inset = width / 2;
    painter->drawRect(viewport()->rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    painter->restore();
}

void LabChartView::focusInEvent(QFocusEvent *event)
{
    QChartView::focusInEvent(event);
    // The viewport is repainted so that the frame appears now, and on focus out it disappears.
    viewport()->update();
}

void LabChartView::focusOutEvent(QFocusEvent *event)
{
    QChartView::focusOutEvent(event);
    viewport()->update();
}

void LabChartView::wheelEvent(QWheelEvent *event)
{
    // Small deltas add up until they make a whole notch: -250 gives -2 steps and keeps -10 for the
    // next event.
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / WheelNotch;
    if (steps != 0) {
        m_wheelAngle -= steps * WheelNotch;
        emit zoomAsked(steps);
    }
    event->accept();
}

QList<QChart *> chartsOf(const QList<LabChartView *> &views)
{
    QList<QChart *> all;
    for (LabChartView *view : views)
        all.append(view->chart());
    return all;
}

QImage picturesOf(QWidget *area, const QList<LabChartView *> &views, qreal scale)
{
    // At scale 2 and a pixel ratio of 1.5, a 400 by 300 area becomes a 1200 by 900 image.
    const qreal ratio = scale * area->devicePixelRatioF();
    QImage image((QSizeF(area->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(ChartLook::Paper);
    for (LabChartView *view : views)
        view->setFocusFrameShown(false);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    area->render(&painter);
    painter.end();
    for (LabChartView *view : views)
        view->setFocusFrameShown(true);
    return image;
}

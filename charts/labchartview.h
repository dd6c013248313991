#pragma once

#include <QChartView>

// One of the lab's charts on screen: a stop of the keyboard, framed when it
// has the focus, whose mouse wheel asks to zoom into the first tosses.
// Screen readers know it as a chart with a name and a description of what it
// shows now (the lab's accessibility, lab/labaccessible.cpp, by its class name).
class LabChartView : public QChartView
{
    Q_OBJECT
public:
    explicit LabChartView(QChart *chart, QWidget *parent = nullptr);

    // The frame's colour, at 3:1 at least against the chart's white.
    static QColor focusColour();
    // Off while the chart is drawn into a picture.
    void setFocusFrameShown(bool shown) { m_focusFrameShown = shown; }

signals:
    // Steps of the wheel: in (towards the first tosses) when positive.
    void zoomAsked(int steps);

protected:
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_wheelAngle = 0;
    bool m_focusFrameShown = true;
};

// The charts that area holds, drawn as one picture at scale times the
// screen's resolution, on white and without the keyboard's focus frame.
QImage picturesOf(QWidget *area, const QList<LabChartView *> &views, qreal scale);
// The chart each view shows.
QList<QChart *> chartsOf(const QList<LabChartView *> &views);

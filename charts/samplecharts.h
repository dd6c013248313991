#pragma once

#include "engine/labview.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QAreaSeries;
class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class LabChartView;

struct SampleChartTexts
{
    QString sampleAxis;  // the strip's x: the samples' numbers
    QString shareAxis;   // the histogram's x
    QString inside;      // the dots inside the interval
    QString outside;
    QString interval;
    QString probability;
    QString bars;        // the histogram's bars
    QString normalCurve;
    QString percent;     // "%1%": how a percentage is written
    QStringList names;   // of the two charts, for screen readers
    QStringList tips;
};

// Many samples at once, on two charts: a strip of every sample's share as a
// dot at its number, those outside the 95 % interval in another colour and
// shape, with the interval as a band and p as a line; and the histogram of
// the shares under the normal curve they follow, the interval's ends marked.
class SampleCharts : public QWidget
{
    Q_OBJECT
public:
    enum Chart { Strip, Histogram };

    explicit SampleCharts(QWidget *parent = nullptr);

    void setTexts(const SampleChartTexts &texts);
    // Draws the view's samples at once: a view comes at most once a refresh.
    void showView(const LabView &view);

    // What screen readers say each chart shows now, in the order of Chart.
    void setDescriptions(const QStringList &descriptions);
    void setChartMinimumHeight(int height);
    // High contrast, thick lines without antialiasing; the text is the widget's own.
    void setProjector(bool on);
    // One chart alone (a Chart), or both (-1).
    void setShownChart(int chart);
    int shownChart() const { return m_shownChart; }

    // The two charts as one picture, at scale times the screen's resolution.
    QImage picture(qreal scale);

    QList<QChart *> charts() const;
    QList<QChartView *> views() const;
    QList<QWidget *> chartWidgets() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    LabChartView *addChart(const char *name);
    void applyStyle();
    void applyLocale();
    void applyDotMarkers();
    void drawStrip(const SampleChartPoints &points, quint64 wanted);
    void drawHistogram(const SampleChartPoints &points);

    QList<LabChartView *> m_views;
    QString m_percent = QStringLiteral("%1%");
    bool m_projector = false;
    int m_shownChart = -1;
    qsizetype m_dotsDrawnFor = -1; // the sample count the dots' size was chosen for

    QAreaSeries *m_interval = nullptr;
    QLineSeries *m_probability = nullptr;
    QScatterSeries *m_inside = nullptr;
    QScatterSeries *m_outside = nullptr;
    QValueAxis *m_sampleAxis = nullptr;
    QValueAxis *m_stripShareAxis = nullptr;

    QAreaSeries *m_bars = nullptr;
    QLineSeries *m_normalCurve = nullptr;
    QLineSeries *m_intervalLow = nullptr;
    QLineSeries *m_intervalHigh = nullptr;
    QValueAxis *m_histogramShareAxis = nullptr;
    QValueAxis *m_countAxis = nullptr;
};

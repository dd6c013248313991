#pragma once

#include "engine/labview.h"

#include <QImage>
#include <QList>
#include <QPen>
#include <QTimer>
#include <QWidget>

class QAbstractSeries;
class QAreaSeries;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QCategoryAxis;
class QValueAxis;

struct LabChartTexts
{
    QString nAxis;
    QString shareAxis;
    QString differenceAxis;
    QString runsAxis;
    QString share;
    QString funnel;
    QString probability;
    QString rightGuesses;
    QString difference;
    QString band;
    QString currentRun;
    QString longestRun;
    QString expectedLongestRun;
};

// The smallest of 1, 2, 5, 10, 20, 50... that is at least value (1 at the least).
double roundStepAbove(double value);

// The decades the n axis shows: the smallest k of at least 1 with 10^k ≥ n.
int decadesFor(quint64 n);

// The label of n = 10^k on the n axis: written out up to 10 000, then as a
// power of ten, short enough for the projector's large text.
QString decadeLabel(int k, const QLocale &locale);

// The lab's three charts, one above the other on the same logarithmic n axis
// (x = log10 n, labelled at each power of ten):
// the share of Face in its funnel, Face − n·p in its band, and the runs.
class LabCharts : public QWidget
{
    Q_OBJECT
public:
    explicit LabCharts(QWidget *parent = nullptr);

    void setTexts(const LabChartTexts &texts);

    // Hands the view's point lists to the series, each in one call; the axes
    // change only when n passes a decade or a value its round step. The charts
    // are drawn in the next turns of the event loop; drawn() tells when.
    void showView(const LabView &view);
    bool isDrawing() const { return m_drawing; }
    quint64 drawnViews() const { return m_drawnViews; }

    // What screen readers say of the charts.
    void setDescription(const QString &description);

    // The runs chart, under the other two; a view without it draws two.
    void setRunsShown(bool shown);

    // High contrast, large text, thick lines without antialiasing.
    void setProjector(bool on);
    bool isProjector() const { return m_projector; }

    // The three charts as one picture, at scale times the screen's resolution.
    QImage picture(qreal scale);

    QList<QChart *> charts() const;
    QList<QChartView *> views() const { return m_views; }

signals:
    void drawn();

private:
    struct Line
    {
        QLineSeries *series;
        QColor normalColour;
        Qt::PenStyle dash;
        qreal normalWidth;
        QColor projectorColour;
    };
    struct Band
    {
        QAreaSeries *area;
        QLineSeries *low;
        QLineSeries *high;
        QColor normalFill;
        QColor projectorFill;
    };

    QChartView *addChart(const char *name);
    QLineSeries *addLine(QChart *chart, const char *name, const QColor &colour, Qt::PenStyle dash, qreal width,
                         const QColor &projectorColour);
    Band addBand(QChart *chart, const char *name, const QColor &fill, const QColor &projectorFill);
    void attachAxes(QChart *chart, QValueAxis *y);
    void applyStyle();
    void drawNextChart();
    int chartsDrawn() const;
    void drawShare(const LabView &view);
    void drawDifference(const LabView &view);
    void drawRuns(const LabView &view);
    void setDecades(int chart, int decades);
    void applyDifferenceTicks();
    void applyRunsTicks();
    void scheduleAlignment();
    void alignPlotAreas();

    QList<QChartView *> m_views;
    QList<QCategoryAxis *> m_xAxes;
    QLabel *m_nAxisTitle = nullptr;
    QValueAxis *m_shareAxis = nullptr;
    QValueAxis *m_differenceAxis = nullptr;
    QValueAxis *m_runsAxis = nullptr;
    QList<Line> m_lines;
    QList<Band> m_bands;

    QLineSeries *m_share = nullptr;
    QLineSeries *m_probability = nullptr;
    QLineSeries *m_rightGuesses = nullptr;
    QLineSeries *m_difference = nullptr;
    QLineSeries *m_currentRun = nullptr;
    QLineSeries *m_longestRun = nullptr;
    QLineSeries *m_expectedLongestRun = nullptr;
    Band m_funnel{};
    Band m_band{};

    int m_decades[3] = {0, 0, 0};
    LabView m_pending;
    QTimer m_drawTimer;
    bool m_drawing = false;
    bool m_newerPending = false;
    int m_nextChart = 0;
    quint64 m_drawnViews = 0;
    int m_rightMargin = 0; // before alignment adds to it
    double m_differenceEnd = 0;
    double m_runsEnd = 0;
    bool m_projector = false;
    bool m_alignmentDue = false;
    bool m_runsShown = true;
};

#pragma once

#include "charts/labaxes.h"
#include "engine/labview.h"

#include <QImage>
#include <QList>
#include <QPen>
#include <QTimer>
#include <QWidget>

class QAreaSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QValueAxis;
class QScatterSeries;
class QXYSeries;
class LabChartView;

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
    QString percent; // "%1%": how a percentage is written, for the share's axis
    QStringList names; // of the three charts, for screen readers
    QStringList tips;  // of the three charts
};

// The lab's three charts, one above the other on the same axis of n (x =
// log10 n, labelled at powers of ten, or n itself): the share of Face in its
// funnel, Face − n·p in its band, and the streaks.
class LabCharts : public QWidget
{
    Q_OBJECT
public:
    enum Chart { Share, Difference, Streaks };

    explicit LabCharts(QWidget *parent = nullptr);

    void setTexts(const LabChartTexts &texts);

    // Hands the view's point lists to the series, each in one call; the axes
    // change only when n passes a decade or a value its round step. The charts
    // are drawn in the next turns of the event loop; drawn() tells when.
    void showView(const LabView &view);
    bool isDrawing() const { return m_drawing; }
    quint64 drawnViews() const { return m_drawnViews; }

    // What screen readers say each chart shows now, in the order of Chart.
    void setDescriptions(const QStringList &descriptions);

    // Each chart's least height: less on a small screen.
    void setChartMinimumHeight(int height);

    // The runs chart, under the other two; a view without it draws two.
    void setRunsShown(bool shown);

    // High contrast, thick lines without antialiasing; the text is the widget's own.
    void setProjector(bool on);
    bool isProjector() const { return m_projector; }
    // On the projector the legends stand beside the curves, where Qt Charts
    // gives them at most two fifths of a chart's width; charts that share the
    // screen's width with another view (the classroom's) have them above the
    // curves instead, as lines of text that wrap, and the n axis named under
    // them, so that no name is shortened.
    void setLegendsAbove(bool above);
    // The legends above the curves now, one a chart (tests read them).
    QList<QLabel *> legendTexts() const;

    // One chart alone (a Chart), or all three (-1).
    void setShownChart(int chart);
    int shownChart() const { return m_shownChart; }

    // The n axis: logarithmic or linear, and zoomed into the first tosses.
    void setLinearN(bool linear);
    bool isLinearN() const { return m_linear; }
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    NAxisView nAxis() const { return nAxisView(m_pending.run.n(), m_linear, m_zoom); }

    // The three charts as one picture, at scale times the screen's resolution.
    QImage picture(qreal scale);

    QList<QChart *> charts() const;
    QList<QChartView *> views() const;
    // The charts on screen as widgets: stops of the keyboard, in their order.
    QList<QWidget *> chartWidgets() const;

signals:
    void drawn();
    void zoomAsked(int steps);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Line
    {
        QXYSeries *series;
        QColor normalColour;
        Qt::PenStyle dash;
        qreal normalWidth;
        QColor projectorColour;
        QScatterSeries *marks; // its points marked in a small sample, or none
    };
    struct Band
    {
        QAreaSeries *area;
        QLineSeries *low;
        QLineSeries *high;
    };

    LabChartView *addChart(const char *name);
    QLineSeries *addLine(QChart *chart, const char *name, const QColor &colour, Qt::PenStyle dash, qreal width,
                         const QColor &projectorColour, bool marked = true);
    Band addBand(QChart *chart, const char *name);
    void attachAxes(QChart *chart, QValueAxis *y);
    void applyStyle();
    void applyLocale();
    void drawNextChart();
    bool isInView(int chart) const;
    int lowestInView() const;
    void showChartsInView();
    void drawShare(const LabView &view);
    void drawDifference(const LabView &view);
    void drawRuns(const LabView &view);
    void applyNAxis(int chart);
    void showNLabels();
    QList<QPointF> onNAxis(const QList<QPointF> &points) const;
    double largestInView(std::initializer_list<const QList<QPointF> *> lists, bool absolute) const;
    void markSmallSample(quint64 n);
    void replaceLine(QLineSeries *series, const QList<QPointF> &points);
    void applyDifferenceTicks();
    void applyRunsTicks();
    void redrawAll();
    void scheduleAlignment();
    void alignPlotAreas();
    void placeNAxisTitle();
    bool legendsAsText() const { return m_projector && m_legendsAbove; }
    void placeNAxisTitleLine();
    void addLegendText(const char *chartName);
    void showLegendTexts();

    QList<LabChartView *> m_views;
    QList<QCategoryAxis *> m_xAxes;
    QLabel *m_nAxisTitle = nullptr;
    QList<QLabel *> m_legendTexts; // above each chart, when legendsAsText()
    QValueAxis *m_shareAxis = nullptr;
    QValueAxis *m_differenceAxis = nullptr;
    QValueAxis *m_runsAxis = nullptr;
    QList<Line> m_lines;
    QList<Band> m_bands;
    QString m_percent = QStringLiteral("%1%");

    QLineSeries *m_share = nullptr;
    QLineSeries *m_probability = nullptr;
    QLineSeries *m_rightGuesses = nullptr;
    QLineSeries *m_difference = nullptr;
    QLineSeries *m_currentRun = nullptr;
    QLineSeries *m_longestRun = nullptr;
    QLineSeries *m_expectedLongestRun = nullptr;
    Band m_funnel{};
    Band m_band{};

    QList<NAxisLabel> m_nLabels[3];
    NAxisView m_nViews[3];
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
    bool m_legendsAbove = false;
    bool m_alignmentDue = false;
    bool m_marked = false;
    bool m_linear = false;
    int m_zoom = 0;
    int m_shownChart = -1;
    int m_chartMinimumHeight = 0;
    bool m_runsShown = true;
};

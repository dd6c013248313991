#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAreaSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// A pupil's place on the class's scatter: their number of tosses and their
// share of Face.
struct PupilDot
{
    QString name;
    quint64 n = 0;
    quint64 faces = 0;

    double sharePercent() const { return n == 0 ? 0 : 100.0 * double(faces) / double(n); }
    // Outside the 95 % funnel of a fair coin for their n.
    bool isOutside() const;
    bool operator==(const PupilDot &) const = default;
};

struct PupilScatterTexts
{
    QString nAxis;
    QString shareAxis;
    QString inside;
    QString outside;
    QString funnel;
};

// Every pupil as a dot at (their n, their share) over the 95 % funnel of a
// fair coin, on the lab's logarithmic n axis: small samples scatter, large
// ones gather. A dot outside the funnel is drawn larger, in another shape and
// colour. Names, when shown, are plain text beside the dots.
class PupilScatter : public QWidget
{
    Q_OBJECT
public:
    explicit PupilScatter(QWidget *parent = nullptr);

    void setTexts(const PupilScatterTexts &texts);
    // Redraws only when the dots changed.
    void showDots(const QList<PupilDot> &dots);
    void setNamesShown(bool shown);
    bool namesShown() const { return m_namesShown; }
    void setProjector(bool on);
    bool isProjector() const { return m_projector; }
    void setDescription(const QString &description);

    QChart *chart() const;
    QChartView *view() const { return m_view; }
    // The names drawn beside the dots, for tests.
    QStringList shownNames() const;

private:
    void applyStyle();
    void setDecades(int decades);
    void drawFunnel();
    void placeNames();

    QChartView *m_view = nullptr;
    QCategoryAxis *m_xAxis = nullptr;
    QValueAxis *m_yAxis = nullptr;
    QAreaSeries *m_funnel = nullptr;
    QLineSeries *m_funnelLow = nullptr;
    QLineSeries *m_funnelHigh = nullptr;
    QLineSeries *m_half = nullptr;
    QScatterSeries *m_inside = nullptr;
    QScatterSeries *m_outside = nullptr;
    QList<QGraphicsSimpleTextItem *> m_names;
    QList<PupilDot> m_dots;
    int m_decades = 0;
    bool m_namesShown = true;
    bool m_projector = false;
};

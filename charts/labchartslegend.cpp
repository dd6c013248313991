// The legends of the lab's charts as lines of text above the curves, for
// charts that share a projector's width with another view: a legend beside
// the curves would shorten its names there.
#include "charts/labcharts.h"

#include "charts/labchartview.h"

#include <QAreaSeries>
#include <QXYSeries>
#include <QChart>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPen>
#include <QVBoxLayout>

namespace {

// What stands for a series in a line of text: a square of a band's colour,
// a stroke of a line's colour, dashed for a dashed line.
QString symbolOf(const QAbstractSeries *series)
{
    if (const auto *band = qobject_cast<const QAreaSeries *>(series)) {
        return QStringLiteral("<span style=\"color:%1\">\u25A0</span>").arg(band->brush().color().name());
    }
    const QPen pen = static_cast<const QXYSeries *>(series)->pen();
    const QString stroke = pen.style() == Qt::DashLine || pen.style() == Qt::DotLine ? QStringLiteral("\u254D\u254D")
        : pen.style() == Qt::DashDotLine                                            ? QStringLiteral("\u2501\u254D")
                                                                                    : QStringLiteral("\u2501\u2501");
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(pen.color().name(), stroke);
}

} // namespace

// Above the chart about to be added.
void LabCharts::addLegendText(const char *chartName)
{
    auto *legend = new QLabel(this);
    legend->setObjectName(QLatin1String(chartName) + QStringLiteral("Legend"));
    legend->setTextFormat(Qt::RichText);
    legend->setWordWrap(true);
    legend->hide();
    m_legendTexts.append(legend);
    static_cast<QVBoxLayout *>(layout())->addWidget(legend);
}

void LabCharts::setLegendsAbove(bool above)
{
    if (above == m_legendsAbove)
        return;
    m_legendsAbove = above;
    placeNAxisTitleLine();
    applyStyle();
}

QList<QLabel *> LabCharts::legendTexts() const
{
    QList<QLabel *> shown;
    for (QLabel *legend : m_legendTexts) {
        if (legend->isVisibleTo(this))
            shown.append(legend);
    }
    return shown;
}

// Each name whole, the symbol beside it; the line wraps between two names.
// The series named and shown are those of the legend (a hidden legend hides
// its markers too).
void LabCharts::showLegendTexts()
{
    for (int chart = 0; chart < m_views.size(); ++chart) {
        QStringList entries;
        for (QLegendMarker *marker : m_views.at(chart)->chart()->legend()->markers()) {
            // A name is never parted between two lines.
            if (marker->series()->isVisible() && !marker->label().isEmpty())
                entries.append(symbolOf(marker->series()) + QStringLiteral("&nbsp;")
                               + marker->label().toHtmlEscaped().replace(u' ', QStringLiteral("&nbsp;")));
        }
        QLabel *legend = m_legendTexts.at(chart);
        legend->setText(entries.join(QStringLiteral("&nbsp;&nbsp; ")));
        legend->setVisible(isInView(chart) && legendsAsText());
    }
}

// What the lab window says and writes: the player's guesses in words, what a
// screen reader hears, the help, the exports, its state file and its messages.
#include "lab/labwindow.h"

#include "charts/labcharts.h"
#include "charts/samplecharts.h"
#include "engine/historyreport.h"
#include "engine/labcsv.h"
#include "engine/numbertext.h"
#include "engine/recentsides.h"
#include "lab/labaccessible.h"
#include "lab/labexport.h"
#include "lab/labhelp.h"
#include "lab/labspeech.h"
#include "product.h"

#include <QDate>
#include <QLabel>
#include <QLayout>
#include <QScreen>

namespace {

QString joinedSentences(const QString &first, const QString &second)
{
    return first.isEmpty() ? second : second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

} // namespace

// On the projector the charts need the room: how often the player was right
// and the verdict, in one paragraph.
QString LabWindow::historyText(const HistoryAnalysis &analysis) const
{
    const Wording words(m_host.text, m_locale);
    if (m_projector)
        return historyReport(analysis, words, HistoryDetail::Headline).join(QLatin1Char(' '));
    return historyReport(analysis, words).join(QLatin1Char('\n'));
}

QString LabWindow::spokenSummary() const
{
    const LabView &view = lastView();
    if (view.samples)
        return spokenSamples(*view.samples, m_ear);
    QString said = spokenLabSummary(view.run.now(), view.run.percentFace(),
                                    recentSides(view.run, int(SmallSample)), m_ear, view.visits);
    if (view.history)
        said = joinedSentences(said, spokenRightGuesses(view.history->all, m_ear));
    return said;
}

QString LabWindow::spokenNow() const
{
    return showsOwnTosses() && lastView().run.n() == 0 ? m_empty->text() : spokenSummary();
}

// Each chart says what it shows now; the summary's own description is the
// whole of it, as the ear takes it.
void LabWindow::describeForScreenReaders(bool emptyHistory)
{
    m_sinceDescribed.start();
    const LabView &view = lastView();
    const QString whole = spokenNow();
    m_summary->setAccessibleDescription(whole);
    if (view.samples) {
        m_sampleCharts->setDescriptions(spokenSampleChartDescriptions(*view.samples, view.samplePoints, m_ear));
        m_sampleCharts->setAccessibleDescription(whole);
        return;
    }
    QStringList charts = spokenChartDescriptions(spokenRun(view.run.now(), view.run.percentFace(),
                                                           recentSides(view.run, int(SmallSample)), m_ear, view.visits));
    if (view.history)
        charts.first() = joinedSentences(charts.first(), spokenRightGuesses(view.history->all, m_ear));
    if (emptyHistory)
        charts = {whole, whole, whole};
    m_charts->setDescriptions(charts);
    m_charts->setAccessibleDescription(whole);
}

// Said after the first sentence once every request has been answered: at
// the end of a batch or a run, or at once when nothing was asked.
void LabWindow::sayWhenAnswered(const QString &first)
{
    m_pendingSay = first;
    sayIfAnswered();
}

void LabWindow::sayIfAnswered()
{
    if (!m_pendingSay || !m_session.isSettled() || m_slow)
        return;
    m_announcer->say(joinedSentences(*m_pendingSay, spokenNow()));
    m_pendingSay.reset();
}

void LabWindow::showHelp()
{
    if (m_help && m_help->isVisible()) {
        m_help->close();
        return;
    }
    if (!m_help) {
        m_help = new LabHelp([this](const char *key) { return text(key); }, this);
        m_help->setAttribute(Qt::WA_WindowPropagation);
    }
    m_help->setFont(font());
    m_help->setPalette(palette());
    const QRect screen = this->screen()->availableGeometry();
    // Lines of about seventy characters, as many as the sentences need.
    const int width = std::min(screen.width() * 4 / 5, 70 * fontMetrics().averageCharWidth());
    m_help->resize(QSize(width, m_help->layout()->totalHeightForWidth(width)).boundedTo(screen.size()));
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void LabWindow::informFailure(const QString &what, const QString &path, const QString &why)
{
    if (m_host.inform)
        m_host.inform(text("Titre"), what + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + why);
}

// Asks where to save, then writes there; a failure is told with the path.
void LabWindow::exportAs(const char *title, const QString &suffix, const QString &filters, QString *chosenFilter,
                         const std::function<bool(const QString &path, QString *error)> &write)
{
    const QString path =
        m_host.askSavePath(text(title), suggestedExportPath(lastView(), suffix), filters, chosenFilter);
    if (path.isEmpty())
        return;
    QString error;
    if (!write(path, &error))
        informFailure(text("ExportEchec"), path, error);
}

// In the form the player chooses in the save dialog: for spreadsheets in the
// system's language (the default where its decimal separator is not a dot),
// or plain, as the command line writes.
void LabWindow::exportCsv()
{
    const LabView view = lastView();
    const bool drawn = view.samples ? view.samples->count() > 0 : view.run.n() > 0;
    if (!drawn || !m_host.askSavePath)
        return;
    const QLocale system = QLocale::system();
    const CsvFormFilters forms{text("FiltreCsvTableur"), text("FiltreCsvSimple")};
    const CsvForm usual = defaultCsvForm(system);
    QString chosen = forms.filterOf(usual);
    exportAs(view.samples ? "ExportEchantillons" : "ExportCsv", QStringLiteral(".csv"), forms.filters(), &chosen,
             [&](const QString &path, QString *error) {
                 const CsvStyle style = csvStyle(forms.formOf(chosen, usual), system);
                 return view.samples ? writeSamplesCsv(path, *view.samples, error, style)
                                     : writeLabCsv(path, view.run, error, style);
             });
}

void LabWindow::exportPng()
{
    const LabView view = lastView();
    const LabRun &run = view.run;
    QWidget *charts = view.samples ? static_cast<QWidget *>(m_sampleCharts) : static_cast<QWidget *>(m_charts);
    const bool drawn = view.samples ? view.samples->count() > 0 : run.n() > 0;
    if (!drawn || charts->isHidden() || !m_host.askSavePath)
        return;
    // Taken before the dialog, so that the picture is what was on screen.
    const QString program = QStringLiteral("%1 %2").arg(QLatin1String(Product::Title), Product::versionText());
    const QString date = m_locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString p = m_locale.toString(faceProbability(run.percentFace()), 'f', 2);
    QString caption;
    if (view.samples)
        caption = text("LegendePngEchantillons")
                      .arg(program, QString::number(run.seed()), p, wholeNumberText(m_locale, view.samples->count()),
                           wholeNumberText(m_locale, view.samples->sampleSize()), date);
    else if (run.isSimulated())
        caption = text("LegendePng").arg(program, QString::number(run.seed()), p, wholeNumberText(m_locale, run.n()), date);
    else
        caption = text("LegendePngMesLancers").arg(program, wholeNumberText(m_locale, run.n()), date);
    const QImage picture =
        withCaption(view.samples ? m_sampleCharts->picture(2) : m_charts->picture(2), caption, m_charts->font());
    QString filter = text("FiltrePng");
    exportAs("ExportPng", QStringLiteral(".png"), filter, &filter,
             [&picture](const QString &path, QString *error) { return exportLabPng(path, picture, error); });
}

void LabWindow::keepState()
{
    m_state.geometry = m_projector && !m_normalGeometry.isEmpty() ? m_normalGeometry : saveGeometry();
    m_state.tosses = m_tossingAgainTo.value_or(m_simulatedTosses);
    QString error;
    if (!writeLabState(m_host.statePath, m_state, &error))
        informFailure(text("EtatNonEcrit"), m_host.statePath, error);
}

void LabWindow::reportUnreadableState(const QStringList &badKeys)
{
    const NamedKeys named = keysToName(badKeys);
    QString keys = named.keys.join(QStringLiteral(", "));
    if (named.others > 0)
        keys += QLatin1Char(' ') + m_ear.counted(QStringLiteral("EtatAutres"), quint64(named.others));
    if (m_host.inform)
        m_host.inform(text("Titre"), text("EtatIllisible") + QStringLiteral("\r\n") + m_host.statePath
                                         + QStringLiteral("\r\n") + keys);
}

LabHelp *LabWindow::help() const
{
    return m_help;
}

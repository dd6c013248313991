// What the lab window's keys and controls do to the run it shows: toss,
// run, toss slowly, replace the run and bring it back, change the source,
// and the charts' view of n. What they do to the samples is in
// labwindowsamples.cpp.
#include "lab/labwindow.h"

#include "charts/labcharts.h"
#include "charts/samplecharts.h"
#include "lab/labaccessible.h"
#include "lab/labcontrols.h"
#include "lab/labspeech.h"
#include "lab/labstrip.h"

#include <QFileInfo>

void LabWindow::tossOrStop()
{
    if (showsSamples()) {
        tossOrStopSamples();
        return;
    }
    if (m_slow) {
        stopSlow();
        sayWhenAnswered(text("OralLentFin"));
        return;
    }
    // A run being tossed again and stopped here is the run kept.
    m_tossingAgainTo.reset();
    m_session.tossOrStop(m_state.batchSize);
    updateControls();
    sayWhenAnswered({});
}

// Until it gets there, the run kept is the whole one.
void LabWindow::tossAgainTo(quint64 n)
{
    if (n > 0) {
        m_tossingAgainTo = n;
        m_session.tossOrStop(n);
    }
    updateControls();
}

void LabWindow::runOrStop()
{
    if (m_slow)
        return;
    m_session.runOrStop();
    updateControls();
    sayWhenAnswered({});
}

// One toss a second, shown large, until pressed again.
void LabWindow::slowOrStop()
{
    if (m_slow) {
        stopSlow();
        sayWhenAnswered(text("OralLentFin"));
        return;
    }
    if (m_session.source() != LabSource::Simulated || m_session.isBusy())
        return;
    m_slow = true;
    m_strip->setLarge(true);
    m_announcer->say(text("OralLentDebut"));
    slowToss();
    m_slowTimer.start();
    updateControls();
}

void LabWindow::slowToss()
{
    if (!m_session.isSettled())
        return;
    m_session.tossOrStop(1);
    m_slowSaid = false;
}

void LabWindow::stopSlow()
{
    if (!m_slow)
        return;
    m_slow = false;
    m_slowTimer.stop();
    m_strip->setLarge(false);
    updateControls();
}

// The run and samples as they are now, as Ctrl+Z brings them back.
LabRunMark LabWindow::currentMark() const
{
    return {*m_state.seed, m_state.percentFace, m_tossingAgainTo.value_or(m_simulatedTosses), m_state.sampleCount,
            m_state.sampleSize};
}

// Keys that replace the run keep it, so that Ctrl+Z brings it back. The
// samples come from the same seed and p: shown, they are drawn again, and
// the run waits to be shown again.
void LabWindow::replaceRun(quint64 seed, int percentFace, const QString &said)
{
    stopSlow();
    m_undo.keep(currentMark());
    m_tossingAgainTo.reset();
    m_state.seed = seed;
    m_state.percentFace = percentFace;
    if (showsSamples()) {
        m_simulatedTosses = 0;
        m_coinOutOfDate = true;
        drawSamples();
    } else {
        restart();
    }
    sayWhenAnswered(said);
}

void LabWindow::newRun()
{
    if (!showsOwnTosses())
        replaceRun(freshSeed(), m_state.percentFace, text("OralGraine"));
}

// The run comes back with its n only when its seed or p do: a key that
// replaced the samples alone left the run as it was.
void LabWindow::undo()
{
    if (showsOwnTosses())
        return;
    const std::optional<LabRunMark> replaced = m_undo.takeLast();
    if (!replaced) {
        m_announcer->say(text("OralRienARetablir"));
        return;
    }
    stopSlow();
    const bool runReplaced = replaced->seed != *m_state.seed || replaced->percentFace != m_state.percentFace;
    m_state.seed = replaced->seed;
    m_state.percentFace = replaced->percentFace;
    m_state.sampleCount = replaced->sampleCount;
    m_state.sampleSize = replaced->sampleSize;
    if (showsSamples()) {
        if (runReplaced) {
            m_tossingAgainTo.reset();
            m_simulatedTosses = replaced->n;
            m_coinOutOfDate = true;
        }
        drawSamples();
    } else if (runReplaced) {
        restart();
        tossAgainTo(replaced->n);
    }
    updateControls();
    sayWhenAnswered(text(runReplaced && !showsSamples() ? "OralRetour" : "OralRetourEchantillons"));
}

void LabWindow::chooseBatch(int index)
{
    if (index < 0 || index >= LabBatchSizes.size() || showsOwnTosses())
        return;
    if (showsSamples()) {
        applySampleSize(sampleSizeOfKey(index));
        return;
    }
    m_state.batchSize = LabBatchSizes.at(index);
    updateControls();
    m_announcer->say(m_ear.counted(QStringLiteral("OralParAppui"), m_state.batchSize));
}

void LabWindow::applySeed(quint64 seed)
{
    if (seed != *m_state.seed)
        replaceRun(seed, m_state.percentFace, {});
}

void LabWindow::applyProbability(int percentFace)
{
    percentFace = std::clamp(percentFace, MinPercentFace, MaxPercentFace);
    if (percentFace != m_state.percentFace) {
        replaceRun(*m_state.seed, percentFace,
                   text("OralProba").arg(m_ear.locale().toString(faceProbability(percentFace), 'f', 2)));
    }
}

void LabWindow::stepProbability(int hundredths)
{
    if (!showsOwnTosses())
        applyProbability(m_state.percentFace + hundredths);
}

// The run of the simulated coin is kept while another source is shown, and
// comes back as it was, or as the keys meanwhile made it.
void LabWindow::chooseSource(LabSource source)
{
    if (source == m_session.source()) {
        updateControls();
        return;
    }
    stopSlow();
    // The controls of the coin alone rest meanwhile: the keyboard goes on to the charts.
    if (source == LabSource::History && m_controls->coinControlHasFocus())
        m_charts->chartWidgets().first()->setFocus();
    // A run stopped on its way back to where it was is tossed again whole later.
    if (m_tossingAgainTo && m_session.source() == LabSource::Simulated) {
        m_simulatedTosses = *std::exchange(m_tossingAgainTo, std::nullopt);
        m_coinOutOfDate = true;
    }
    if (source == LabSource::History) {
        m_session.showHistory(m_host.historyPath);
        m_historyStamp = {-1, -1};
        watchHistory();
        m_historyWatch.start();
    } else {
        m_historyWatch.stop();
        if (source == LabSource::Samples)
            drawSamples();
        else
            showSimulatedAgain();
    }
    updateControls();
    const char *said = source == LabSource::History ? "OralMesLancers"
        : source == LabSource::Samples              ? "OralSourceEchantillons"
                                                    : "OralSimulee";
    sayWhenAnswered(text(said));
}

void LabWindow::showSimulatedAgain()
{
    if (!std::exchange(m_coinOutOfDate, false)) {
        m_session.showSimulated();
        return;
    }
    restart();
    tossAgainTo(m_simulatedTosses);
}

// A toss in the main window shows here at once: the history is read again
// when its size or time changes.
void LabWindow::watchHistory()
{
    const QFileInfo file(m_host.historyPath);
    const QPair<qint64, qint64> stamp{file.exists() ? file.size() : -1,
                                      file.exists() ? file.lastModified().toMSecsSinceEpoch() : -1};
    if (stamp == m_historyStamp)
        return;
    const bool first = m_historyStamp == QPair<qint64, qint64>{-1, -1};
    m_historyStamp = stamp;
    if (!first && showsOwnTosses())
        m_session.showHistory(m_host.historyPath);
}

void LabWindow::cycleChart()
{
    if (showsSamples()) {
        const int next = m_sampleCharts->shownChart() >= SampleCharts::Histogram ? -1 : m_sampleCharts->shownChart() + 1;
        m_sampleCharts->setShownChart(next);
        QWidget *shown = m_sampleCharts->chartWidgets().at(std::max(next, 0));
        if (m_sampleCharts->isAncestorOf(focusWidget()) && !shown->hasFocus())
            shown->setFocus();
        const QStringList names = {text("NomEchantillons"), text("NomHistogramme")};
        sayWhenAnswered(next < 0 ? QString() : text("OralUnGraphe").arg(names.at(next)));
        return;
    }
    const int next = m_charts->shownChart() >= LabCharts::Streaks ? -1 : m_charts->shownChart() + 1;
    m_charts->setShownChart(next);
    if (!m_charts->chartWidgets().at(std::max(next, 0))->hasFocus() && m_charts->isAncestorOf(focusWidget()))
        m_charts->chartWidgets().at(std::max(next, 0))->setFocus();
    const QStringList names = {text("NomPart"), text("NomEcart"), text("NomSeries")};
    sayWhenAnswered(next < 0 ? text("OralTousGraphes") : text("OralUnGraphe").arg(names.at(next)));
}

// The n axis is the run's: the samples have none.
void LabWindow::toggleNScale()
{
    if (showsSamples())
        return;
    m_charts->setLinearN(!m_charts->isLinearN());
    sayWhenAnswered(text(m_charts->isLinearN() ? "OralAxeLineaire" : "OralAxeLog"));
}

void LabWindow::stepZoom(int steps)
{
    if (showsSamples())
        return;
    m_charts->setZoom(steps == 0 ? 0 : m_charts->zoom() + steps);
    sayWhenAnswered(text("OralZoom").arg(m_ear.locale().toString(m_charts->nAxis().shownN)));
}

// What the lab window's keys and controls do to the run it shows: toss,
// run, toss slowly, replace the run and bring it back, change the source,
// and the charts' view of n.
#include "lab/labwindow.h"

#include "charts/labcharts.h"
#include "lab/labaccessible.h"
#include "lab/labcontrols.h"
#include "lab/labspeech.h"
#include "lab/labstrip.h"

#include <QFileInfo>

void LabWindow::tossOrStop()
{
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
    if (showsOwnTosses() || m_session.isBusy())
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

// Keys that replace the run keep it, so that Ctrl+Z brings it back.
void LabWindow::replaceRun(quint64 seed, int percentFace, const QString &said)
{
    stopSlow();
    m_undo.keep({*m_state.seed, m_state.percentFace, m_tossingAgainTo.value_or(m_simulatedTosses)});
    m_tossingAgainTo.reset();
    m_state.seed = seed;
    m_state.percentFace = percentFace;
    restart();
    sayWhenAnswered(said);
}

void LabWindow::newRun()
{
    if (!showsOwnTosses())
        replaceRun(freshSeed(), m_state.percentFace, text("OralGraine"));
}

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
    m_state.seed = replaced->seed;
    m_state.percentFace = replaced->percentFace;
    restart();
    tossAgainTo(replaced->n);
    sayWhenAnswered(text("OralRetour"));
}

void LabWindow::chooseBatch(int index)
{
    if (index < 0 || index >= LabBatchSizes.size() || showsOwnTosses())
        return;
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

void LabWindow::showOwnTosses(bool on)
{
    if (on == showsOwnTosses()) {
        updateControls();
        return;
    }
    stopSlow();
    // The coin's controls rest meanwhile: the keyboard goes on to the charts.
    if (on && m_controls->coinControlHasFocus())
        m_charts->chartWidgets().first()->setFocus();
    if (on) {
        m_session.showHistory(m_host.historyPath);
        m_historyStamp = {-1, -1};
        watchHistory();
        m_historyWatch.start();
    } else {
        m_historyWatch.stop();
        m_session.showSimulated();
    }
    updateControls();
    sayWhenAnswered(text(on ? "OralMesLancers" : "OralSimulee"));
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
    const int next = m_charts->shownChart() >= LabCharts::Streaks ? -1 : m_charts->shownChart() + 1;
    m_charts->setShownChart(next);
    if (!m_charts->chartWidgets().at(std::max(next, 0))->hasFocus() && m_charts->isAncestorOf(focusWidget()))
        m_charts->chartWidgets().at(std::max(next, 0))->setFocus();
    const QStringList names = {text("NomPart"), text("NomEcart"), text("NomSeries")};
    sayWhenAnswered(next < 0 ? text("OralTousGraphes") : text("OralUnGraphe").arg(names.at(next)));
}

void LabWindow::toggleNScale()
{
    m_charts->setLinearN(!m_charts->isLinearN());
    sayWhenAnswered(text(m_charts->isLinearN() ? "OralAxeLineaire" : "OralAxeLog"));
}

void LabWindow::stepZoom(int steps)
{
    m_charts->setZoom(steps == 0 ? 0 : m_charts->zoom() + steps);
    sayWhenAnswered(text("OralZoom").arg(m_locale.toString(m_charts->nAxis().shownN)));
}

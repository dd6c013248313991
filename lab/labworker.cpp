#include "lab/labworker.h"

#include "engine/tosshistory.h"

#include <QThread>

#include <cmath>
#include <limits>

namespace {

using Clock = std::chrono::steady_clock;

constexpr quint64 MaxN = std::numeric_limits<quint64>::max();

// The n a continuous run that started at n0 has reached after elapsed seconds.
quint64 continuousTarget(double n0, double elapsedSeconds)
{
    const double target = n0 * std::pow(10.0, elapsedSeconds / LabWorker::SecondsPerDecade);
    return target >= 1.8e19 ? MaxN : quint64(target);
}

} // namespace

QList<QPointF> inPercent(QList<QPointF> points)
{
    for (QPointF &point : points)
        point.setY(100 * point.y());
    return points;
}

QList<QPointF> onLogScale(QList<QPointF> points)
{
    for (QPointF &point : points)
        point.setX(std::log10(point.x()));
    return points;
}

LabWorker::LabWorker(std::shared_ptr<LabStopper> stopper) : m_stopper(std::move(stopper)) {}

void LabWorker::setSummaryWords(const LabSummaryTexts &words, const QLocale &locale)
{
    m_words = words;
    m_locale = locale;
}

void LabWorker::setCoarse(bool coarse)
{
    m_pointsPerDecade = coarse ? 25 : 50;
}

void LabWorker::restart(quint64 serial, quint64 seed, int percentFace)
{
    m_run = LabRun(seed, percentFace);
    m_own.reset();
    publish(serial, false);
}

void LabWorker::showTosses(quint64 serial, const QList<PlayedToss> &tosses)
{
    LabRun run = LabRun::ofGivenSides();
    run.addSides(sidesOf(tosses));
    const QList<LabCheckpoint> rightGuesses = rightGuessRun(tosses).checkpoints();
    m_own = OwnTosses{run, analyseHistory(tosses),
                      onLogScale(inPercent(labChartPoints(rightGuesses, FairPercentFace, m_pointsPerDecade).share))};
    publish(serial, false);
}

void LabWorker::showTossesOf(quint64 serial, const QString &historyPath)
{
    showTosses(serial, readTossHistory(historyPath));
}

void LabWorker::showSimulated(quint64 serial)
{
    m_own.reset();
    publish(serial, false);
}

void LabWorker::republish(quint64 serial)
{
    publish(serial, false);
}

void LabWorker::tossBatch(quint64 serial, LabStopper::Ticket ticket, quint64 count)
{
    if (!m_stopper->begin(ticket) || m_own) {
        publish(serial, false);
        return;
    }
    quint64 remaining = count;
    while (remaining > 0 && !m_stopper->stopped()) {
        const quint64 done = m_run.toss(remaining, {m_stopper->flag(), Clock::now() + RefreshEvery});
        if (done == 0)
            break; // the largest n a run can count
        remaining -= done;
        if (remaining > 0 && !m_stopper->stopped())
            publish(serial, true);
    }
    publish(serial, false);
}

void LabWorker::runContinuously(quint64 serial, LabStopper::Ticket ticket)
{
    if (!m_stopper->begin(ticket) || m_own) {
        publish(serial, false);
        return;
    }
    const double n0 = double(std::max<quint64>(m_run.n(), 1));
    const Clock::time_point start = Clock::now();
    Clock::time_point lastShown = start;
    quint64 shownN = m_run.n();
    while (!m_stopper->stopped() && m_run.n() < MaxN) {
        const Clock::time_point now = Clock::now();
        const quint64 target = continuousTarget(n0, std::chrono::duration<double>(now - start).count());
        if (target > m_run.n())
            m_run.toss(target - m_run.n(), {m_stopper->flag(), now + RefreshEvery});
        if (Clock::now() - lastShown >= RefreshEvery && m_run.n() != shownN) {
            lastShown = Clock::now();
            shownN = m_run.n();
            publish(serial, true);
        } else if (target <= m_run.n()) {
            QThread::msleep(2); // early on, a toss is due only every few frames
        }
    }
    publish(serial, false);
}

LabView LabWorker::viewOf(quint64 serial, bool busy) const
{
    LabView view;
    view.serial = serial;
    view.busy = busy;
    const LabRun &shown = m_own ? m_own->run : m_run;
    view.run = shown;
    view.points = labChartPoints(shown.checkpoints(), shown.percentFace(), m_pointsPerDecade);
    LabChartPoints &points = view.points;
    for (QList<QPointF> *shares : {&points.share, &points.funnelLow, &points.funnelHigh, &points.probabilityLine})
        *shares = inPercent(*shares);
    for (QList<QPointF> *list : {&points.share, &points.funnelLow, &points.funnelHigh, &points.probabilityLine,
                                 &points.difference, &points.bandLow, &points.bandHigh, &points.currentRun,
                                 &points.longestRun, &points.expectedLongestRun})
        *list = onLogScale(*list);
    view.summary = labSummary(shown.now(), shown.percentFace(), m_locale, m_words);
    if (m_own) {
        view.history = m_own->analysis;
        view.rightGuessShare = m_own->rightGuessShare;
    }
    return view;
}

void LabWorker::publish(quint64 serial, bool busy)
{
    LabView view = viewOf(serial, busy);
    {
        QMutexLocker lock(&m_mutex);
        m_latest = std::move(view);
    }
    // One signal for as many views as pile up while the window is busy: it
    // takes only the latest.
    if (!m_signalled.exchange(true))
        emit viewReady();
}

std::optional<LabView> LabWorker::takeView()
{
    m_signalled.store(false);
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_latest, std::nullopt);
}

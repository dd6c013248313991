/*
 * Runs the lab's tosses on the worker's thread and hands each resulting state to the session as a
 * view. Every public entry first sets which source is shown: the simulated run, the history file
 * or samples. Long work then runs in slices bounded by RefreshEvery and the stopper's flag, with a
 * busy view posted between slices and a non-busy one at the end. viewOf builds each view from the
 * shown source and the current settings. LabViewSettings and LabMailbox are shared with the
 * session's thread, so every access to them goes through their mutex.
 */
#include "lab/labworker.h"

#include <QThread>

#include <cmath>
#include <limits>

namespace {

using Clock = std::chrono::steady_clock;

constexpr quint64 MaxN = std::numeric_limits<quint64>::max();

// The n a continuous run that started at n0 has reached after elapsed seconds.
quint64 continuousTarget(double n0, double elapsedSeconds)
{
    // Each SecondsPerDecade of elapsed time multiplies n0 by ten: with n0 = 1000 and 4 s elapsed,
    // target = 1000 * 10^2 = 100000.
    const double target = n0 * std::pow(10.0, elapsedSeconds / LabWorker::SecondsPerDecade);
    // Converting a double beyond quint64's range is undefined, so anything from 1.8e19 up is
    // clamped to MaxN before the cast.
    return target >= 1.8e19 ? MaxN : quint64(target);
}

} // namespace

void LabViewSettings::setWording(const Wording &words)
{
    QMutexLocker lock(&m_mutex);
    m_words = words;
}

void LabViewSettings::setPointsPerDecade(double pointsPerDecade)
{
    QMutexLocker lock(&m_mutex);
    m_pointsPerDecade = pointsPerDecade;
}

Wording LabViewSettings::wording() const
{
    QMutexLocker lock(&m_mutex);
    return m_words;
}

double LabViewSettings::pointsPerDecade() const
{
    QMutexLocker lock(&m_mutex);
    return m_pointsPerDecade;
}

void LabMailbox::setNotify(std::function<void()> notify)
{
    QMutexLocker lock(&m_mutex);
    m_notify = std::move(notify);
}

void LabMailbox::post(LabView view)
{
    QMutexLocker lock(&m_mutex);
    m_latest = std::move(view);
    // One notice for as many views as pile up while the reader is busy: it
    // takes only the latest.
    if (!m_signalled.exchange(true) && m_notify)
        m_notify();
}

std::optional<LabView> LabMailbox::take()
{
    QMutexLocker lock(&m_mutex);
    // The flag is cleared under the same mutex post holds, so a view posted after this take
    // triggers a new notice.
    m_signalled.store(false);
    // Empties the box: a second take with no post in between gets nullopt.
    return std::exchange(m_latest, std::nullopt);
}

LabWorker::LabWorker(std::shared_ptr<LabStopper> stopper, std::shared_ptr<const LabViewSettings> settings,
                     std::shared_ptr<LabMailbox> mailbox)
    : m_stopper(std::move(stopper))
    , m_settings(std::move(settings))
    , m_mailbox(std::move(mailbox))
{
}

void LabWorker::restart(quint64 serial, quint64 seed, int percentFace)
{
    // Only the simulated run is replaced; a kept history scan or samples survive for the next time
    // they are shown.
    m_run = LabRun(seed, percentFace);
    m_shown = LabSource::Simulated;
    publish(serial, false);
}

void LabWorker::showTossesOf(quint64 serial, LabStopper::Ticket ticket, const QString &historyPath)
{
    // A scan of the same path is reused, so only what the file gained is read; another path starts
    // a fresh scan.
    if (!m_history || m_history->path() != historyPath)
        m_history.emplace(historyPath);
    m_shown = LabSource::History;
    // If begin refuses the ticket, the file is not read, but the view is still published.
    if (m_stopper->begin(ticket))
        m_history->update(m_stopper->flag());
    publish(serial, false);
}

void LabWorker::showSimulated(quint64 serial)
{
    m_shown = LabSource::Simulated;
    publish(serial, false);
}

void LabWorker::drawSamples(quint64 serial, LabStopper::Ticket ticket, quint64 seed, int percentFace, quint64 count,
                            quint64 size)
{
    // Samples already drawn are kept only if there are no more than now wanted: 30 drawn and 50
    // asked keeps them and draws 20 more, while 60 drawn and 50 asked starts over.
    const bool sameStream = m_samples && m_samples->seed() == seed && m_samples->percentFace() == percentFace
        && m_samples->sampleSize() == size && m_samples->count() <= count;
    if (!sameStream)
        m_samples.emplace(seed, percentFace, size);
    m_samplesWanted = count;
    m_shown = LabSource::Samples;
    if (!m_stopper->begin(ticket)) {
        publish(serial, false);
        return;
    }
    while (m_samples->count() < count && !m_stopper->stopped()) {
        // The deadline cuts each slice at RefreshEvery, so a busy view appears about every 50 ms
        // until count is reached or a stop comes.
        m_samples->draw(count - m_samples->count(), {m_stopper->flag(), Clock::now() + RefreshEvery});
        if (m_samples->count() < count && !m_stopper->stopped())
            publish(serial, true);
    }
    publish(serial, false);
}

void LabWorker::republish(quint64 serial)
{
    publish(serial, false);
}

void LabWorker::tossBatch(quint64 serial, LabStopper::Ticket ticket, quint64 count)
{
    // Batches toss only the simulated coin; while history or samples are shown, the call just
    // republishes.
    if (!m_stopper->begin(ticket) || m_shown != LabSource::Simulated) {
        publish(serial, false);
        return;
    }
    quint64 remaining = count;
    while (remaining > 0 && !m_stopper->stopped()) {
        // toss reports how many it did before the slice's deadline or the stop flag cut it short.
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
    if (!m_stopper->begin(ticket) || m_shown != LabSource::Simulated) {
        publish(serial, false);
        return;
    }
    // n0 is at least 1 because a run at n = 0 would stay at 0 under the exponential target.
    const double n0 = double(std::max<quint64>(m_run.n(), 1));
    const Clock::time_point start = Clock::now();
    Clock::time_point lastShown = start;
    quint64 shownN = m_run.n();
    while (!m_stopper->stopped() && m_run.n() < MaxN) {
        const Clock::time_point now = Clock::now();
        // From n0 = 1, after 3 s the target is 10^1.5, about 31 tosses in all.
        const quint64 target = continuousTarget(n0, std::chrono::duration<double>(now - start).count());
        if (target > m_run.n())
            m_run.toss(target - m_run.n(), {m_stopper->flag(), now + RefreshEvery});
        // A view goes out only when RefreshEvery has passed and n has moved, so slow early tosses
        // don't flood the mailbox.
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
    // Read once, so both charts in this view use the same density even if the setting changes
    // meanwhile.
    const double pointsPerDecade = m_settings->pointsPerDecade();
    LabView view;
    view.serial = serial;
    view.busy = busy;
    if (m_shown == LabSource::Samples && m_samples) {
        view.run = LabRun(m_samples->seed(), m_samples->percentFace());
        view.samples = m_samples;
        view.samplesWanted = m_samplesWanted;
        view.samplePoints = sampleChartPoints(*m_samples);
        view.summary = samplesSummary(*m_samples, m_settings->wording());
        return view;
    }
    const bool history = m_shown == LabSource::History && m_history;
    // For history, the tally's sides stand in as the run; m_run is left untouched.
    const LabRun &shown = history ? m_history->tally().sides() : m_run;
    view.run = shown;
    view.points = chartPointsOf(shown.checkpoints(), shown.percentFace(), pointsPerDecade);
    view.visits = funnelVisits(shown.checkpoints(), shown.percentFace());
    view.summary = labSummary(shown.now(), shown.percentFace(), m_settings->wording(), view.visits);
    if (history) {
        view.history = m_history->tally().analysis();
        // Right guesses are charted against a fair coin, whatever the shown run's percentFace.
        view.rightGuessShare = chartPointsOf(m_history->tally().rightGuesses().checkpoints(), FairPercentFace,
                                             pointsPerDecade)
                                   .share;
    }
    return view;
}

void LabWorker::publish(quint64 serial, bool busy)
{
    m_mailbox->post(viewOf(serial, busy));
}

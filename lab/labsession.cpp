/*
 * Runs the lab's worker on its own thread and drives it by queued calls. Each request bumps
 * m_serial and posts a lambda carrying the new serial, plus a stop ticket for work that can be
 * stopped. The worker puts views into the shared mailbox, whose notify queues takeView back onto
 * this object's thread. There, only a view carrying the latest serial updates the busy flags. The
 * stopper, settings and mailbox are shared pointers also handed to the worker.
 */
#include "lab/labsession.h"

namespace {

// How long closing waits for the worker to leave what it does.
constexpr int WorkerEndWaitMs = 500;

} // namespace

LabSession::LabSession(QObject *parent)
    : QObject(parent)
    , m_thread(std::make_unique<QThread>())
    , m_worker(std::make_unique<LabWorker>(m_stopper, m_settings, m_mailbox))
{
    m_worker->moveToThread(m_thread.get());
    // The notify function is called on the worker's thread. The queued invoke runs takeView on the
    // thread this session lives on instead.
    m_mailbox->setNotify([this] { QMetaObject::invokeMethod(this, &LabSession::takeView, Qt::QueuedConnection); });
    m_thread->setObjectName(QStringLiteral("lab tosses"));
    m_thread->start();
}

LabSession::~LabSession()
{
    // From here on the worker's views go nowhere.
    m_mailbox->setNotify({});
    // quit only ends the event loop once the posted work running now returns, so that work is
    // asked to stop first.
    m_stopper->requestStop();
    m_thread->quit();
    if (m_thread->wait(WorkerEndWaitMs))
        return;
    // Left to end on its own: it holds what it uses, and goes once done.
    QThread *thread = m_thread.release();
    LabWorker *worker = m_worker.release();
    const auto bury = [thread, worker] {
        delete worker;
        thread->deleteLater();
    };
    connect(thread, &QThread::finished, thread, bury);
    if (thread->isFinished())
        bury();
}

template <typename Work>
void LabSession::post(Work work)
{
    QMetaObject::invokeMethod(m_worker.get(), std::move(work), Qt::QueuedConnection);
}

void LabSession::setWording(const Wording &words)
{
    m_settings->setWording(words);
    republishWhenIdle();
}

void LabSession::setPointsPerDecade(double pointsPerDecade)
{
    m_settings->setPointsPerDecade(pointsPerDecade);
    republishWhenIdle();
}

// A run going on shows the change in its next view anyway.
void LabSession::republishWhenIdle()
{
    if (!m_inProgress)
        post([worker = m_worker.get(), serial = m_serial] { worker->republish(serial); });
}

void LabSession::stop()
{
    m_stopper->requestStop();
}

void LabSession::restart(quint64 seed, int percentFace)
{
    stop();
    m_source = Source::Simulated;
    m_inProgress = false;
    m_continuous = false;
    // The lambda captures the incremented serial. Views of earlier requests that still arrive no
    // longer set the busy flags.
    post([worker = m_worker.get(), serial = ++m_serial, seed, percentFace] {
        worker->restart(serial, seed, percentFace);
    });
}

// Only the simulated coin tosses; a press while its batch or run goes on stops it.
bool LabSession::pressStopsOrIsRefused()
{
    if (m_source != Source::Simulated)
        return true;
    if (m_inProgress)
        stop();
    // A press is refused when the source is not the simulated coin. While work is in progress, the
    // press only stops it and returns true, because stop() leaves m_inProgress set.
    return m_inProgress;
}

void LabSession::tossOrStop(quint64 count)
{
    if (pressStopsOrIsRefused())
        return;
    const LabStopper::Ticket ticket = m_stopper->ticket();
    // A batch of 1000 leaves the session not busy, so another press adds a batch. A batch of 1 000
    // 000 makes it busy, so the next press stops it.
    m_inProgress = count >= StoppableBatch;
    m_continuous = false;
    post([worker = m_worker.get(), serial = ++m_serial, ticket, count] { worker->tossBatch(serial, ticket, count); });
}

void LabSession::runOrStop()
{
    if (pressStopsOrIsRefused())
        return;
    const LabStopper::Ticket ticket = m_stopper->ticket();
    m_inProgress = true;
    m_continuous = true;
    post([worker = m_worker.get(), serial = ++m_serial, ticket] { worker->runContinuously(serial, ticket); });
}

void LabSession::showHistory(const QString &historyPath)
{
    stop();
    m_source = Source::History;
    m_inProgress = false;
    m_continuous = false;
    const LabStopper::Ticket ticket = m_stopper->ticket();
    post([worker = m_worker.get(), serial = ++m_serial, ticket, historyPath] {
        worker->showTossesOf(serial, ticket, historyPath);
    });
}

void LabSession::showSimulated()
{
    if (m_source == Source::Simulated)
        return;
    stop();
    m_source = Source::Simulated;
    m_inProgress = false;
    m_continuous = false;
    post([worker = m_worker.get(), serial = ++m_serial] { worker->showSimulated(serial); });
}

void LabSession::showSamples(quint64 seed, int percentFace, quint64 count, quint64 size)
{
    stop();
    m_source = Source::Samples;
    // The product is taken in double, so a large count times size cannot wrap. For example, 10 000
    // samples of 100 tosses reach 1 000 000 and count as busy.
    m_inProgress = double(count) * double(size) >= double(StoppableBatch);
    m_continuous = false;
    const LabStopper::Ticket ticket = m_stopper->ticket();
    post([worker = m_worker.get(), serial = ++m_serial, ticket, seed, percentFace, count, size] {
        worker->drawSamples(serial, ticket, seed, percentFace, count, size);
    });
}

void LabSession::takeView()
{
    std::optional<LabView> view = m_mailbox->take();
    if (!view)
        return;
    m_view = std::move(*view);
    ++m_viewsTaken;
    // Every view replaces m_view and is counted. Only the view answering the latest request
    // decides m_inProgress, and a view that is no longer busy also ends the continuous run.
    if (m_view.serial == m_serial) {
        m_inProgress = m_view.busy;
        if (!m_view.busy)
            m_continuous = false;
    }
    emit viewChanged();
}

/*
 * Runs a class on a thread started in the constructor. There it builds the session and, when that
 * opens, the server; it fills m_start, then loops on events until m_stopping is set. Commands from
 * the window reach that thread as queued calls on m_context, and each one forces a fresh view.
 * publish builds each ClassView on that thread, checked every 100 ms, and swaps it in under
 * m_viewMutex, where view() copies it from any thread.
 */
#include "classroom/liveclass.h"

#include "classroom/classserver.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

namespace {

constexpr int PublishEveryMs = 100;
// The pupils' guesses, analysed again at most this often.
constexpr qint64 GuessEveryMs = 1000;
// How long the loop naps once woken: a few milliseconds on an answer, and a
// fraction of the work of looking at every socket for each frame.
constexpr unsigned long NapUs = 2000;

} // namespace

LiveClass::LiveClass(Setup setup, QObject *parent) : QObject(parent)
{
    // The constructor blocks on this until the thread has filled m_start, set m_context and
    // published once.
    QSemaphore started;
    m_thread.reset(QThread::create([this, setup = std::move(setup), &started]() mutable {
        QEventLoop loop;
        // Made on the thread so that queued calls aimed at it run there.
        m_context = new QObject;
        m_session = std::make_unique<ClassSession>(setup.session);
        m_start.open = m_session->isOpen();
        m_start.problem = m_session->problem();
        m_start.code = m_session->code();
        m_start.seed = m_session->seed();
        m_start.filePath = m_session->filePath();
        m_start.resumed = m_session->isResumed();
        m_start.resumeNote = m_session->resumeNote();
        if (m_start.open) {
            m_server = std::make_unique<ClassServer>(*m_session, setup.pages);
            listen(setup.loopbackOnly);
        }
        QTimer publisher;
        connect(&publisher, &QTimer::timeout, m_context, [this] { publish(); });
        connect(m_session.get(), &ClassSession::writeFailed, m_context,
                [this](const QString &path, const QString &why) { emit writeFailed(path, why); });
        publisher.start(PublishEveryMs);
        publish();
        started.release();

        // Each wake handles all pending events, then naps 2 ms unless stopping, so frames that
        // arrive meanwhile are handled together.
        while (!m_stopping) {
            loop.processEvents(QEventLoop::WaitForMoreEvents);
            if (!m_stopping)
                QThread::usleep(NapUs);
        }
        // The server was built on the session, so it goes first.
        m_server.reset();
        m_session.reset();
        delete m_context;
    }));
    m_thread->start();
    started.acquire();
}

LiveClass::~LiveClass()
{
    m_stopping = true;
    // Wakes the loop, which then sees that it must stop.
    QMetaObject::invokeMethod(m_context, [] {}, Qt::QueuedConnection);
    m_thread->wait();
}

// Tries the session's wanted port, then port 0 if that fails, and notes the wanted one; on failure
// the server is dropped and m_start.port stays 0.
void LiveClass::listen(bool loopbackOnly)
{
    const quint16 wanted = m_session->wantedPort();
    bool listening = m_server->listen(loopbackOnly, wanted);
    if (!listening && wanted != 0) {
        listening = m_server->listen(loopbackOnly, 0);
        if (listening)
            m_start.wantedPort = wanted;
    }
    m_start.listening = listening;
    if (!listening) {
        m_start.listenProblem = m_server->errorString();
        m_server.reset();
        return;
    }
    m_start.port = m_server->port();
    m_session->setListeningPort(m_start.port);
}

void LiveClass::command(std::function<void()> command)
{
    // Skipped once the session is gone; resetting m_publishedVersion makes publish build a view
    // even when nothing counted changed.
    QMetaObject::invokeMethod(m_context, [this, command = std::move(command)] {
        if (m_session)
            command();
        m_publishedVersion = ~quint64(0);
        publish();
    }, Qt::QueuedConnection);
}

void LiveClass::setTexts(const QHash<QString, QString> &texts)
{
    command([this, texts] {
        m_texts = texts;
        m_session->setText([this](const QString &key) { return m_texts.value(key); });
    });
}

void LiveClass::setMode(ClassMode mode)
{
    command([this, mode] { m_session->setMode(mode); });
}

void LiveClass::setPaused(bool paused)
{
    command([this, paused] { m_session->setPaused(paused); });
}

void LiveClass::removePupil(int pupil)
{
    command([this, pupil] { m_session->removePupil(pupil); });
}

void LiveClass::end()
{
    command([this] { m_session->end(); });
}

void LiveClass::stopListening()
{
    command([this] { m_server.reset(); });
}

ClassView LiveClass::view() const
{
    const QMutexLocker lock(&m_viewMutex);
    return m_view;
}

// A new view when the class changed, or when a second passes (the last
// minute's count moves on its own).
void LiveClass::publish()
{
    if (!m_session)
        return;
    ClassTally &tally = m_session->tally();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const int connected = m_server ? m_server->connectedPupils() : 0;
    // Example: tally version 5, 3 connected and second 1000 give 5 + 3,000,009 + 7,919,000 =
    // 10,919,014; the time term makes lastMinute refresh each second.
    const quint64 version = tally.version() + quint64(connected) * 1'000'003 + quint64(now / 1000) * 7'919;
    if (version == m_publishedVersion)
        return;
    m_publishedVersion = version;
    // Guesses are recomputed only when the tally moved and a second has passed; otherwise the last
    // ones are reused.
    if (tally.version() != m_guessedVersion && now - m_guessedAt >= GuessEveryMs) {
        m_guessedVersion = tally.version();
        m_guessedAt = now;
        m_guesses = tally.guesses();
    }
    ClassView view;
    view.pooled = tally.pooled();
    // A line keeps its tally number, so the numbers skip removed pupils.
    for (int pupil = 0; pupil < tally.pupilCount(); ++pupil) {
        if (!tally.isRemoved(pupil))
            view.pupils.append({pupil, tally.name(pupil), tally.counts(pupil), m_server && m_server->isConnected(pupil)});
    }
    view.connected = connected;
    view.lastMinute = tally.inLastMinute(now);
    view.guesses = m_guesses;
    view.mode = m_session->mode();
    view.paused = m_session->isPaused();
    view.ended = m_session->isEnded();
    {
        const QMutexLocker lock(&m_viewMutex);
        // Counts views on from the previous one, read under the lock.
        view.version = m_view.version + 1;
        m_view = std::move(view);
    }
    emit viewChanged();
}

/*
 * Callers on any thread queue lines and state under the mutex and each gets a rising ticket. The
 * worker thread, started by the constructor, takes the whole queued batch, whose ticket is the
 * newest folded into it. It writes that batch with the lock released and emits written or failed
 * on its own thread. A failure sets m_failed, which stays set until resume() clears it.
 */
#include "classroom/classjournal.h"

#include "engine/durablefile.h"
#include "engine/wholefile.h"

#include <QThread>

ClassJournal::ClassJournal(const QString &filePath, const QString &statePath, QObject *parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_statePath(statePath)
{
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start();
}

ClassJournal::~ClassJournal()
{
    {
        const QMutexLocker lock(&m_mutex);
        // run returns only once the queue is empty, so queued batches are written before the wait
        // below ends.
        m_stopping = true;
        m_wake.wakeAll();
    }
    m_thread->wait();
}

quint64 ClassJournal::append(const QByteArray &lines)
{
    return queue(lines, std::nullopt);
}

quint64 ClassJournal::keepState(const QByteArray &state)
{
    return queue({}, state);
}

quint64 ClassJournal::queue(const QByteArray &lines, const std::optional<QByteArray> &state)
{
    const QMutexLocker lock(&m_mutex);
    m_queued.lines += lines;
    // Only the latest state matters: it replaces the file whole.
    if (state)
        m_queued.state = state;
    // Lines merge in call order and the batch takes the newest ticket, so one written() covers
    // every call in it.
    m_queued.ticket = ++m_lastTicket;
    m_wake.wakeAll();
    return m_lastTicket;
}

bool ClassJournal::resume()
{
    QMutexLocker lock(&m_mutex);
    while (m_writing)
        m_idle.wait(&m_mutex);
    m_queued = Batch{};
    // The cut's result sets m_failed, so a failed cut keeps writing stopped.
    m_failed = !cutTornLastLine(m_filePath);
    return !m_failed;
}

void ClassJournal::finish()
{
    QMutexLocker lock(&m_mutex);
    while (m_writing || m_queued.ticket != 0)
        m_idle.wait(&m_mutex);
}

void ClassJournal::run()
{
    QMutexLocker lock(&m_mutex);
    while (true) {
        while (!m_stopping && m_queued.ticket == 0)
            m_wake.wait(&m_mutex);
        if (m_queued.ticket == 0) {
            m_idle.wakeAll();
            if (m_stopping)
                return;
            continue;
        }
        const Batch batch = std::exchange(m_queued, Batch{});
        const bool failedBefore = m_failed;
        m_writing = true;
        lock.unlock();
        QString path;
        QString why;
        // After an earlier failure nothing is written, and the batch is reported as failed with
        // the file's path.
        const bool ok = !failedBefore && write(batch, path, why);
        if (ok)
            emit written(batch.ticket);
        else
            emit failed(batch.ticket, failedBefore ? m_filePath : path,
                        failedBefore ? QStringLiteral("an earlier write failed") : why);
        lock.relock();
        m_writing = false;
        m_failed = m_failed || !ok;
        m_idle.wakeAll();
    }
}

bool ClassJournal::write(const Batch &batch, QString &path, QString &why)
{
    // Lines go before state, and when they fail the state is not written.
    if (!batch.lines.isEmpty() && !appendLineDurably(m_filePath, {}, batch.lines)) {
        path = m_filePath;
        why = QStringLiteral("the lines could not be added and flushed to disk");
        return false;
    }
    if (batch.state && !writeWholeFile(m_statePath, *batch.state, &why)) {
        path = m_statePath;
        return false;
    }
    return true;
}

#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QThread;

// Writes the class's file and its state on a thread of its own, so that a
// slow disk never holds up the teacher's window or the other pupils. What is
// queued while a write goes on is written together next, with one flush to
// disk for all of it: each write is on disk before written() says so, and
// only then may the pupils it concerns hear of it.
class ClassJournal : public QObject
{
    Q_OBJECT
public:
    ClassJournal(const QString &filePath, const QString &statePath, QObject *parent = nullptr);
    // Writes what is queued, then stops.
    ~ClassJournal() override;

    // Lines to add to the file, and the state to replace whole; each returns
    // the ticket that written() reaches once it is on disk.
    quint64 append(const QByteArray &lines);
    quint64 keepState(const QByteArray &state);
    quint64 lastTicket() const { return m_lastTicket; }

    // After a failure nothing more is written until this. What was queued
    // meanwhile is dropped with the rest, and the file's torn last line, if
    // any, is cut off; false when that fails too.
    bool resume();

    // Returns once everything queued is written or has failed.
    void finish();

signals:
    // Everything up to ticket is on disk.
    void written(quint64 ticket);
    // What was queued up to ticket is lost, and nothing is written until resume().
    void failed(quint64 ticket, const QString &path, const QString &why);

private:
    struct Batch
    {
        QByteArray lines;
        std::optional<QByteArray> state;
        quint64 ticket = 0;
    };
    quint64 queue(const QByteArray &lines, const std::optional<QByteArray> &state);
    void run();
    bool write(const Batch &batch, QString &path, QString &why);

    const QString m_filePath;
    const QString m_statePath;
    quint64 m_lastTicket = 0;

    QMutex m_mutex;
    QWaitCondition m_wake;
    QWaitCondition m_idle;
    Batch m_queued;
    bool m_writing = false;
    bool m_failed = false;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};

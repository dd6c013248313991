#pragma once

#include "classroom/classprotocol.h"
#include "classroom/classsession.h"
#include "classroom/pupilpage.h"
#include "engine/labhistory.h"
#include "engine/labrun.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class ClassServer;
class QThread;

// How the class began: what the window says once.
struct ClassStart
{
    bool open = false;         // the class's file could be made or read
    QString problem;           // why not
    QString code;
    quint64 seed = 0;
    QString filePath;
    bool resumed = false;
    QString resumeNote;        // what could not be read when it was taken up again
    bool listening = false;
    quint16 port = 0;
    quint16 wantedPort = 0;    // the port it asked for, when it got another
    QString listenProblem;
};

struct PupilLine
{
    int number = -1;
    QString name;
    PupilCounts counts;
    bool connected = false;

    bool operator==(const PupilLine &) const = default;
};

// What the window shows of the class, taken on the class's thread.
struct ClassView
{
    quint64 version = 0;
    LabRun pooled = LabRun::ofGivenSides();
    QList<PupilLine> pupils; // those not removed
    int connected = 0;
    quint64 lastMinute = 0;
    HistoryAnalysis guesses;
    ClassMode mode = ClassMode::Virtual;
    bool paused = false;
    bool ended = false;
};

// A class at work on a thread of its own, where its server takes the pupils'
// connections and its session counts their tosses: the teacher's window, and
// its painting, never hold up a pupil's answer. The window reads the class's
// latest view, and sends the teacher's commands, from its own thread.
//
// The thread's loop naps a moment each time it wakes: it then finds several
// pupils' frames at once, and looks at its hundreds of sockets once for them
// all rather than once each.
class LiveClass : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        ClassSessionOptions session;
        PupilPages pages;
        bool loopbackOnly = false;
    };

    // Starts the class, listening already, or says in start() why not.
    explicit LiveClass(Setup setup, QObject *parent = nullptr);
    // Stops listening, writes what is queued, and ends the thread.
    ~LiveClass() override;

    const ClassStart &start() const { return m_start; }
    // The latest view: taken at most ten times a second, and after each command.
    ClassView view() const;

    // The texts of what pupils are told, in the class's language.
    void setTexts(const QHash<QString, QString> &texts);
    void setMode(ClassMode mode);
    void setPaused(bool paused);
    void removePupil(int pupil);
    void end();
    // Stops listening; the class is not ended.
    void stopListening();

signals:
    void viewChanged();
    void writeFailed(const QString &path, const QString &why);

private:
    void run(Setup setup);
    void listen(bool loopbackOnly);
    void publish();
    // Runs command on the class's thread.
    void command(std::function<void()> command);

    ClassStart m_start;
    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_stopping = false;

    // On the class's thread only.
    std::unique_ptr<ClassSession> m_session;
    std::unique_ptr<ClassServer> m_server;
    QObject *m_context = nullptr; // lives on the class's thread, for the commands
    QHash<QString, QString> m_texts;
    quint64 m_publishedVersion = ~quint64(0);
    quint64 m_guessedVersion = ~quint64(0);
    HistoryAnalysis m_guesses;
    qint64 m_guessedAt = 0;

    mutable QMutex m_viewMutex;
    ClassView m_view;
};

#pragma once

#include "classroom/classcode.h"
#include "classroom/classprotocol.h"
#include "classroom/classtally.h"
#include "classroom/tossrate.h"
#include "engine/labgenerator.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ClassJournal;
struct ClassRecord;

struct ClassSessionOptions
{
    // Where the class's files are kept.
    QString folder;
    int maxPupils = 60;
    // The port a new class asks for; a class taken up again asks for its own.
    quint16 port = 0;
    // The class's texts (the classroom's section), for what the pupils are told.
    std::function<QString(const QString &key)> text;
    // Milliseconds since 1970 in UTC; tests give their own clock.
    std::function<qint64()> now;
};

// A class at work, without a window or a socket: its code, its pupils and
// their tosses, the coin, and its files. A class that was not ended is taken
// up again when it began less than 12 hours ago.
//
// What a pupil is told goes through a reply, called once the class's file
// holds everything it depends on: a toss is on disk before its result is sent.
class ClassSession : public QObject
{
    Q_OBJECT
public:
    using Reply = std::function<void(const QString &frame)>;

    explicit ClassSession(ClassSessionOptions options, QObject *parent = nullptr);
    ~ClassSession() override;

    // False when the class's file could not be made or read: problem() says
    // why, and the class must not take tosses.
    bool isOpen() const { return m_journal != nullptr; }
    QString problem() const { return m_problem; }
    // Taken up again from its file rather than begun.
    bool isResumed() const { return m_resumed; }
    // What could not be read when it was taken up again ("" when nothing).
    QString resumeNote() const { return m_resumeNote; }

    const QString &code() const { return m_code; }
    quint64 seed() const { return m_seed; }
    ClassMode mode() const { return m_mode; }
    bool isPaused() const { return m_paused; }
    bool isEnded() const { return m_ended; }
    int maxPupils() const { return m_options.maxPupils; }
    QString filePath() const { return m_filePath; }
    // The port the class listened on before, or the one asked for.
    quint16 wantedPort() const { return m_port; }
    void setListeningPort(quint16 port);

    ClassTally &tally() { return m_tally; }
    const ClassTally &tally() const { return m_tally; }
    // The pupils that are in the class: neither removed nor over the limit.
    int pupilsIn() const;

    // The texts of what pupils are told from now on.
    void setText(std::function<QString(const QString &key)> text) { m_options.text = std::move(text); }

    // A pupil asks to join from address; returns their number, or -1 when
    // refused (the reply says why).
    int join(const JoinRequest &request, const QString &address, const Reply &reply);
    // A pupil who joined tosses.
    void toss(int pupil, const TossRequest &request, const Reply &reply);
    // What a pupil is told when refused for reason, in the class's language.
    QString refusalFrame(Refusal reason) const;
    // What a pupil is told on joining, with their counts now.
    QString welcomeOf(int pupil) const;

    void setMode(ClassMode mode);
    void setPaused(bool paused);
    void removePupil(int pupil);
    void end();

    // Tests: each answer that waited for the disk goes through hook, which
    // sends it by calling its argument, now or later.
    void setAnswerHook(std::function<void(std::function<void()> send)> hook) { m_answerHook = std::move(hook); }

signals:
    // Counts, pupils, mode or pause changed.
    void changed();
    void pupilRemoved(int pupil);
    // The pupils should hear the new mode (welcomeOf).
    void modeChanged();
    void ended();
    // A write failed: the class is paused, its counts read again from the file.
    void writeFailed(const QString &path, const QString &why);

private:
    struct Pupil
    {
        QString name;
        QString tokenDigest;
        QString token; // known once the pupil has come with it, never written
        TossRate rate;
    };
    struct Waiting
    {
        quint64 ticket;
        Reply reply;
        QString frame;
    };

    void begin();
    void takeUp(const QString &path);
    void recount(const ClassRecord &record);
    int addPupil(const QString &name, const QString &tokenDigest);
    QString text(const char *key) const;
    void refuse(const Reply &reply, Refusal reason) const;
    void afterWrites(quint64 ticket, const Reply &reply, const QString &frame);
    void send(const Reply &reply, const QString &frame);
    // The answers waiting for writes up to ticket, oldest first.
    QList<Waiting> takeWaitingThrough(quint64 ticket);
    quint64 keepState();
    void onWritten(quint64 ticket);
    void onFailed(quint64 ticket, const QString &path, const QString &why);
    CoinSide draw();

    ClassSessionOptions m_options;
    QString m_problem;
    QString m_resumeNote;
    bool m_resumed = false;

    QString m_code;
    quint64 m_seed = 0;
    Xoshiro256StarStar m_generator{Xoshiro256StarStar::State{}};
    ClassMode m_mode = ClassMode::Virtual;
    bool m_paused = false;
    bool m_ended = false;
    bool m_writeFailed = false;
    quint16 m_port = 0;
    QString m_filePath;

    ClassTally m_tally;
    QList<Pupil> m_pupils;
    QHash<QString, int> m_byDigest;
    QHash<QString, int> m_byName;
    CodeGate m_gate;

    std::unique_ptr<ClassJournal> m_journal;
    quint64 m_writtenTicket = 0;
    QList<Waiting> m_waiting;
    std::function<void(std::function<void()>)> m_answerHook;
};

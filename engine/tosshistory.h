#pragma once

// The toss history file: one line per counted toss, for the player's own
// records and for the law-of-large-numbers window. This file uses no global
// of the game, so that a separately loaded module can link it alone.
#include "engine/playedtoss.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>

inline constexpr char TossHistoryHeader[] = "time,guess,side,right\n";

// One line, "\n" included, e.g. "2026-12-13T02:30:05Z,Pile,Face,0\n".
QByteArray tossHistoryLine(const PlayedToss &toss);

// A line without its line end (a final CR is allowed). False for anything
// that the game does not write: another layout, a bad time or side, or a
// right flag that contradicts the guess and the side.
bool parseTossHistoryLine(QByteArrayView line, PlayedToss &toss);

// What hears the lines of a history file as they are read.
class TossSink
{
public:
    virtual ~TossSink() = default;
    // The file is read again from its first line (or cannot be read): forget
    // what was heard.
    virtual void restart() = 0;
    virtual void toss(const PlayedToss &toss) = 0;
    // A line that is not one the game writes (the header excepted).
    virtual void badLine() = 0;
};

// A history file followed as it grows: each follow() reads only the lines
// added since the last one, and the whole file again when it shrank, was
// replaced or rewritten. Memory stays the same whatever the file's size. The
// file is opened with openRegularFile, so that a FIFO or a device in its
// place is refused at once, as an unreadable file.
class TossHistoryFollower
{
public:
    explicit TossHistoryFollower(const QString &path) : m_path(path) {}

    enum class Read {
        Unchanged,  // as at the last read: nothing read
        Appended,   // the same file, longer: the new lines read
        FromTheTop, // read whole, after sink.restart()
        Unreadable, // missing, not a regular file or not readable, after sink.restart()
    };

    // A stop flag that is set cuts the read short at a line's end; the next
    // follow() goes on from there.
    Read follow(TossSink &sink, const std::atomic_bool *stop = nullptr);

    QString path() const { return m_path; }
    // Why the file could not be read, after Unreadable.
    QString errorString() const { return m_error; }
    // The last follow() reached the end of the file.
    bool isComplete() const { return m_complete; }
    // Bytes after the last whole line: a line being written, or one torn by
    // a crash or a full disk, not heard yet.
    quint64 unfinishedBytes() const { return m_readTo - m_offset; }

private:
    Read readFrom(int fd, bool fromTheTop, TossSink &sink, const std::atomic_bool *stop);
    bool tailStillMatches(int fd) const;

    QString m_path;
    QString m_error;
    bool m_known = false; // the fields below describe a file being followed
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;           // when the last read began
    qint64 m_modifiedNs = 0;     // likewise
    quint64 m_offset = 0;        // after the last whole line heard
    quint64 m_readTo = 0;        // how far the last read went
    QByteArray m_tail;           // the bytes just before m_offset, to tell an append from a rewrite
    bool m_complete = false;
};

// The tosses of a history file in their order. Bad lines are skipped, and so
// is a last line without its line end (torn by a crash or a full disk). A
// missing or unreadable file gives no tosses.
QList<PlayedToss> readTossHistory(const QString &path);

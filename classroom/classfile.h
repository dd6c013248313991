#pragma once

#include "classroom/classprotocol.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The class's own file, "Virolo v2 class YYYY-MM-DD HHMMSS.csv" in the
// game's folder: "#" lines that say which class it is, the header, then one
// line for each counted toss, appended and flushed to disk before the pupil
// hears the result. Later "#" lines record what the teacher changed, so that
// a class can be taken up again after a crash. UTF-8, LF line ends.

inline constexpr char ClassFileHeader[] = "time,pupil,guess,side,right,coin\n";

// A class that was not ended is taken up again within this time from its start.
inline constexpr qint64 ResumableForMs = 12 * 3600 * 1000;

struct ClassTossLine
{
    qint64 utcMs = 0;
    QString pupil;
    CoinSide guess = CoinSide::Pile;
    CoinSide side = CoinSide::Pile;
    ClassMode coin = ClassMode::Virtual;

    bool right() const { return guess == side; }
    bool operator==(const ClassTossLine &) const = default;
};

struct ClassOpening
{
    QString code;
    quint64 seed = 0;
    ClassMode mode = ClassMode::Virtual;
    qint64 startedUtcMs = 0;
};

// The file's name for a class started at that local time.
QString classFileName(const QDateTime &localStart);

// The "#" lines and the header that open a class's file.
QByteArray classFileOpening(const ClassOpening &opening);

QByteArray classTossText(const ClassTossLine &toss);
QByteArray classModeText(ClassMode mode);
QByteArray classRemovedText(const QString &pupil, qint64 utcMs);
QByteArray classEndedText(qint64 utcMs);

// A field as CSV wants it: in double quotes, its own doubled, when it holds
// the separator, a comma, a quote or a line break; as it is otherwise.
QString csvField(const QString &text, QChar separator = u',');

// "2026-12-13T02:30:05.123Z".
QString utcTimeText(qint64 utcMs);

// What a class's file says, read back line by line. Lines that cannot be
// read are passed over and counted; so is a last line without its line end,
// which a crash cut short.
struct ClassRecord
{
    bool found = false;
    ClassOpening opening; // its mode: see mode
    ClassMode mode = ClassMode::Virtual; // the last one set
    QList<ClassTossLine> tosses;
    QStringList removed;
    bool ended = false;
    int unreadLines = 0;
};

ClassRecord readClassFile(const QString &path);

// The class file in folder to take up again at nowUtcMs: the latest started
// that was not ended and began less than ResumableForMs ago; "" when none.
QString resumableClassFile(const QString &folder, qint64 nowUtcMs);

#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The class code: the one key of a class, typed by pupils from the board.

// Capitals and digits without look-alikes: no 0 or O, no 1, I or L.
inline constexpr char ClassCodeAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr int ClassCodeLength = 6;

// A new code, each character drawn evenly from the system's strong source.
QString newClassCode();

// The code as a pupil typed it, in the form it is compared in: spaces and
// dashes dropped, letters in capitals.
QString typedClassCode(const QString &typed);

// 128 random bits from the system's strong source, as 32 hexadecimal digits:
// what brings a pupil back into the class.
QString newPupilToken();

// Whether text has the form of a token.
bool isTokenShape(const QString &text);

// Keeps count of wrong codes by address. After MaxWrongCodes of them within
// WindowMs, the address is refused for LockMs, even with the right code.
// Times are milliseconds of a steady clock.
class CodeGate
{
public:
    static constexpr int MaxWrongCodes = 20;
    static constexpr qint64 WindowMs = 60'000;
    static constexpr qint64 LockMs = 60'000;
    // Beyond this many addresses, those heard of longest ago are forgotten.
    static constexpr qsizetype MostAddresses = 4096;

    bool isLocked(const QString &address, qint64 nowMs) const;
    void countWrongCode(const QString &address, qint64 nowMs);

private:
    struct Record
    {
        QList<qint64> wrongTimes; // within the window, oldest first
        qint64 lockedUntil = 0;
        qint64 lastHeard = 0;
    };
    void forgetOldest(qint64 nowMs);

    QHash<QString, Record> m_addresses;
};

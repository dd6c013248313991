#include "engine/tosshistory.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>

#include <utility>

namespace {

// Longer than any line the game writes; a longer line is bad whatever it holds.
constexpr qint64 MaxLineLength = 128;
constexpr qint64 UnixEpochJulianDay = 2440588;

QByteArray sideName(CoinSide side)
{
    return side == CoinSide::Face ? QByteArrayLiteral("Face") : QByteArrayLiteral("Pile");
}

bool parseSide(QByteArrayView text, CoinSide &side)
{
    if (text == "Face")
        side = CoinSide::Face;
    else if (text == "Pile")
        side = CoinSide::Pile;
    else
        return false;
    return true;
}

// Digits at [pos, pos + count) of text, or -1.
int digitsAt(QByteArrayView text, qsizetype pos, qsizetype count)
{
    int value = 0;
    for (qsizetype i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SSZ", nothing else.
bool parseUtcTime(QByteArrayView text, qint64 &utcSeconds)
{
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':'
        || text[16] != ':' || text[19] != 'Z')
        return false;
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
    if (digitsAt(text, 0, 4) < 0 || !date.isValid() || !time.isValid())
        return false;
    utcSeconds = (date.toJulianDay() - UnixEpochJulianDay) * 86400 + time.msecsSinceStartOfDay() / 1000;
    return true;
}

} // namespace

QByteArray tossHistoryLine(const PlayedToss &toss)
{
    const QByteArray time =
        QDateTime::fromSecsSinceEpoch(toss.utcSeconds, Qt::UTC).toString(Qt::ISODate).toLatin1();
    return time + ',' + sideName(toss.guess) + ',' + sideName(toss.side) + ',' + (toss.right ? '1' : '0')
        + '\n';
}

bool parseTossHistoryLine(QByteArrayView line, PlayedToss &toss)
{
    if (line.endsWith('\r'))
        line.chop(1);
    QByteArrayView fields[4];
    qsizetype start = 0;
    for (int i = 0; i < 4; ++i) {
        const qsizetype comma = i < 3 ? line.indexOf(',', start) : line.size();
        if (comma < 0)
            return false;
        fields[i] = line.sliced(start, comma - start);
        start = comma + 1;
    }
    if (fields[3].contains(','))
        return false;
    PlayedToss parsed;
    if (!parseUtcTime(fields[0], parsed.utcSeconds) || !parseSide(fields[1], parsed.guess)
        || !parseSide(fields[2], parsed.side) || (fields[3] != "1" && fields[3] != "0"))
        return false;
    parsed.right = fields[3] == "1";
    if (parsed.right != (parsed.guess == parsed.side))
        return false;
    toss = parsed;
    return true;
}

QList<PlayedToss> readTossHistory(const QString &path)
{
    QList<PlayedToss> tosses;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tosses;
    char buffer[MaxLineLength + 2];
    bool overlong = false; // within a line too long for the buffer: skipped to its end
    for (;;) {
        const qint64 length = file.readLine(buffer, sizeof buffer);
        if (length <= 0)
            break;
        const QByteArrayView chunk(buffer, length);
        if (!chunk.endsWith('\n')) {
            // Either the buffer is full (the line goes on) or the file ends: a torn line.
            overlong = true;
            continue;
        }
        PlayedToss toss;
        if (!std::exchange(overlong, false) && parseTossHistoryLine(chunk.chopped(1), toss))
            tosses.append(toss);
    }
    return tosses;
}

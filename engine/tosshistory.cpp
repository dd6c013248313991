#include "engine/tosshistory.h"

#include "engine/regularfile.h"

#include <QDateTime>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longer than any line the game writes; a longer line is bad whatever it holds.
constexpr qint64 MaxLineLength = 128;
// What one read takes in: about two thousand lines, between two looks at the stop flag.
constexpr qint64 ReadBlock = 64 * 1024;
// The bytes kept before the offset; more than one line.
constexpr qint64 TailLength = 2 * MaxLineLength;

QByteArray sideName(CoinSide side)
{
    return side == CoinSide::Face ? QByteArrayLiteral("Face") : QByteArrayLiteral("Pile");
}

// The game's line has one layout, "YYYY-MM-DDTHH:MM:SSZ,Side,Side,R": the
// fields sit at fixed places.
constexpr qsizetype LineLength = 32;
constexpr qsizetype GuessAt = 21;
constexpr qsizetype SideAt = 26;
constexpr qsizetype RightAt = 31;

bool parseSide(const char *text, CoinSide &side)
{
    if (std::memcmp(text, "Face", 4) == 0)
        side = CoinSide::Face;
    else if (std::memcmp(text, "Pile", 4) == 0)
        side = CoinSide::Pile;
    else
        return false;
    return true;
}

// Digits at [pos, pos + count) of text, or -1.
int digitsAt(const char *text, int pos, int count)
{
    int value = 0;
    for (int i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
qint64 daysSinceEpoch(int year, int month, int day)
{
    year -= month <= 2;
    const qint64 era = year / 400; // years from 1: never negative
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DDTHH:MM:SSZ", nothing else; a year from 1, as QDate counts them.
bool parseUtcTime(const char *text, qint64 &utcSeconds)
{
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return false;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    utcSeconds = daysSinceEpoch(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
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
    if (line.size() != LineLength)
        return false;
    const char *text = line.data();
    PlayedToss parsed;
    if (text[GuessAt - 1] != ',' || text[SideAt - 1] != ',' || text[RightAt - 1] != ','
        || !parseUtcTime(text, parsed.utcSeconds) || !parseSide(text + GuessAt, parsed.guess)
        || !parseSide(text + SideAt, parsed.side) || (text[RightAt] != '1' && text[RightAt] != '0'))
        return false;
    parsed.right = text[RightAt] == '1';
    if (parsed.right != (parsed.guess == parsed.side))
        return false;
    toss = parsed;
    return true;
}

namespace {

bool isHeader(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line == QByteArrayView(TossHistoryHeader).chopped(1);
}

qint64 modifiedNs(const struct stat &status)
{
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// Every byte asked for, unless the file ends first; -1 on an error.
qint64 readAt(int fd, char *buffer, qint64 length, quint64 offset)
{
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, size_t(length), off_t(offset));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

class TossList : public TossSink
{
public:
    void restart() override { tosses.clear(); }
    void toss(const PlayedToss &toss) override { tosses.append(toss); }
    void badLine() override {}

    QList<PlayedToss> tosses;
};

} // namespace

TossHistoryFollower::Read TossHistoryFollower::follow(TossSink &sink, const std::atomic_bool *stop)
{
    QString error;
    const int fd = openRegularFile(m_path, O_RDONLY, &error);
    struct stat status = {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        if (fd >= 0) {
            error = qt_error_string(errno);
            ::close(fd);
        }
        *this = TossHistoryFollower(m_path);
        m_error = error;
        sink.restart();
        return Read::Unreadable;
    }
    m_error.clear();
    const bool sameFile = m_known && m_device == quint64(status.st_dev) && m_inode == quint64(status.st_ino);
    const bool sameState = sameFile && m_size == status.st_size && m_modifiedNs == modifiedNs(status);
    Read read = Read::Unchanged;
    if (!sameState || !m_complete) {
        // An append only ever makes the file longer; a file that shrank, or
        // was touched without growing, may hold anything: it is read again.
        const bool goesOn = sameFile && quint64(status.st_size) >= m_offset
            && (sameState || status.st_size > m_size) && tailStillMatches(fd);
        m_known = true;
        m_device = quint64(status.st_dev);
        m_inode = quint64(status.st_ino);
        m_size = status.st_size;
        m_modifiedNs = modifiedNs(status);
        read = readFrom(fd, !goesOn, sink, stop);
    }
    ::close(fd);
    return read;
}

bool TossHistoryFollower::tailStillMatches(int fd) const
{
    QByteArray now(m_tail.size(), Qt::Uninitialized);
    return readAt(fd, now.data(), now.size(), m_offset - quint64(m_tail.size())) == m_tail.size() && now == m_tail;
}

TossHistoryFollower::Read TossHistoryFollower::readFrom(int fd, bool fromTheTop, TossSink &sink,
                                                        const std::atomic_bool *stop)
{
    if (fromTheTop) {
        m_offset = 0;
        sink.restart();
    }
    char block[ReadBlock];
    QByteArray line;       // the start of a line that goes on in the next block
    bool overlong = false; // within a line too long to be one of ours: skipped to its end
    quint64 position = m_offset;
    m_complete = false;
    for (;;) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        const qint64 got = readAt(fd, block, ReadBlock, position);
        if (got <= 0) {
            m_complete = got == 0;
            break;
        }
        qint64 start = 0;
        for (qint64 end; (end = qint64(QByteArrayView(block + start, got - start).indexOf('\n'))) >= 0;) {
            const QByteArrayView piece(block + start, end);
            const bool firstLine = m_offset == 0;
            m_offset = position + quint64(start + end + 1);
            start += end + 1;
            PlayedToss toss;
            const QByteArrayView whole = line.isEmpty() ? piece : QByteArrayView(line.append(piece.data(), piece.size()));
            if (overlong || whole.size() > MaxLineLength || !parseTossHistoryLine(whole, toss)) {
                if (!(firstLine && !overlong && isHeader(whole)))
                    sink.badLine();
            } else {
                sink.toss(toss);
            }
            line.clear();
            overlong = false;
        }
        if (!overlong) {
            line.append(block + start, got - start);
            if (line.size() > MaxLineLength) {
                overlong = true;
                line.clear();
            }
        }
        position += quint64(got);
    }
    m_readTo = position;
    const qint64 kept = std::min<qint64>(TailLength, qint64(m_offset));
    m_tail.resize(kept);
    if (readAt(fd, m_tail.data(), kept, m_offset - quint64(kept)) != kept)
        m_known = false; // no append can be told from a rewrite now: the next read starts again
    return fromTheTop ? Read::FromTheTop : Read::Appended;
}

QList<PlayedToss> readTossHistory(const QString &path)
{
    TossList list;
    TossHistoryFollower(path).follow(list);
    return list.tosses;
}

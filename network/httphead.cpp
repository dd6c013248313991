/*
 * Reads an HTTP/1.x answer's head incrementally. take cuts the incoming bytes into lines, keeps a
 * partial line in m_line between calls and counts every byte against m_maxBytes before taking it.
 * Each whole line goes to takeLine, which sends the first to the status-line check and the rest to
 * field parsing until the empty line. Refusal and completion both stop take, and its return value
 * tells the caller where the body begins. startAgain clears the per-answer fields after an interim
 * answer, while m_taken keeps counting across answers.
 */
#include "network/httphead.h"

#include "engine/numbertext.h"

#include <limits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A field's name: a token of RFC 9110, letters, digits and a few marks.
bool isFieldName(QByteArrayView name)
{
    static constexpr QByteArrayView Marks = "!#$%&'*+-.^_`|~";
    // An empty name, as in ": x", is no token.
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !isDigit(c) && !Marks.contains(c))
            return false;
    }
    return true;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// Digits only, and few enough that the number fits: anything else is no length.
std::optional<qint64> lengthOf(QByteArrayView text)
{
    const std::optional<quint64> number = wholeNumberFromText(QString::fromLatin1(text));
    // A number that fits quint64 but not qint64 is refused, so the cast below cannot turn it
    // negative.
    if (!number || *number > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(*number);
}

} // namespace

HttpHead::HttpHead(qint64 maxBytes)
    : m_maxBytes(maxBytes)
{
}

qsizetype HttpHead::take(QByteArrayView bytes)
{
    qsizetype used = 0;
    while (m_state == State::Reading && used < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', used);
        // stop includes the '\n', so each line's terminator is counted against the limit too.
        const qsizetype stop = end < 0 ? bytes.size() : end + 1;
        // The check comes before the append, so the limit also holds for a line that never ends:
        // with max 8 and 6 taken, a 4-byte piece makes 10 and is refused.
        if (m_taken + (stop - used) > m_maxBytes) {
            refuse(QStringLiteral("a head longer than %1 bytes").arg(m_maxBytes));
            return used;
        }
        m_line.append(bytes.sliced(used, stop - used));
        m_taken += stop - used;
        used = stop;
        // Without a '\n' the piece waits in m_line until the next call completes the line.
        if (end < 0)
            break;
        QByteArrayView line(m_line);
        // Drops the '\n', then a '\r' if present, so lines ended by a bare LF are accepted too.
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const bool taken = takeLine(line);
        m_line.clear();
        // False means refused or complete; the bytes after this line are left to the caller as
        // body.
        if (!taken)
            break;
    }
    return used;
}

bool HttpHead::takeLine(QByteArrayView line)
{
    if (!m_statusRead)
        return takeStatusLine(line);
    if (!line.isEmpty())
        return takeField(line);
    // The empty line ends the head; an interim answer is followed by another.
    if (m_status >= 100 && m_status <= 199) {
        startAgain();
        return true;
    }
    m_state = State::Complete;
    return false;
}

bool HttpHead::takeStatusLine(QByteArrayView line)
{
    // "HTTP/1.1 200 OK": the version, a space, three digits, then a space or nothing.
    const bool shaped = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) && line[8] == ' '
        && isDigit(line[9]) && isDigit(line[10]) && isDigit(line[11]) && (line.size() == 12 || line[12] == ' ');
    if (!shaped)
        return refuse(QStringLiteral("no HTTP status line"));
    // From "200", 2*100 + 0*10 + 0 = 200.
    m_status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    m_statusRead = true;
    return true;
}

bool HttpHead::takeField(QByteArrayView line)
{
    // A line folded onto the one before is obsolete, and never needed here.
    if (line.front() == ' ' || line.front() == '\t')
        return refuse(QStringLiteral("a folded header line"));
    const qsizetype colon = line.indexOf(':');
    if (colon < 0 || !isFieldName(line.first(colon)))
        return refuse(QStringLiteral("a header line that is no field"));
    const QByteArray name = line.first(colon).toByteArray().toLower();
    const QByteArrayView value = trimmed(line.sliced(colon + 1));
    if (name == "content-length") {
        const std::optional<qint64> length = lengthOf(value);
        // A repeated Content-Length with the same value is accepted; only a differing one refuses
        // the head.
        if (!length || (m_contentLength && *m_contentLength != *length))
            return refuse(QStringLiteral("a Content-Length that is no length"));
        m_contentLength = length;
    } else if (name == "transfer-encoding") {
        // Only its presence counts; the value is never read.
        m_transferEncoding = true;
    } else if (name == "location") {
        // Where several Location lines come, the last one wins.
        m_location = value.toByteArray();
    }
    return true;
}

bool HttpHead::refuse(const QString &reason)
{
    m_state = State::Refused;
    m_refusal = reason;
    m_line.clear();
    return false;
}

void HttpHead::startAgain()
{
    // m_taken is left as is, so an interim answer's bytes still count toward m_maxBytes.
    m_statusRead = false;
    m_status = 0;
    m_contentLength.reset();
    m_transferEncoding = false;
    m_location.clear();
}

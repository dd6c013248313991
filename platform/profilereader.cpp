#include "platform/profilereader.h"

#include "engine/regularfile.h"
#include "platform/textcodec.h"

#include <QFile>

namespace {

// Larger files are no profile that anyone wrote by hand; reading one whole at
// every lookup would cost its size several times over in memory.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Windows drops the vertical tab along with spaces and tabs.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v';
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QStringView withoutOuterQuotes(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// The next line of text starting at pos, whatever its line end (CR LF, LF, CR).
QStringView nextLine(QStringView text, qsizetype &pos)
{
    const qsizetype begin = pos;
    while (pos < text.size() && text[pos] != u'\n' && text[pos] != u'\r')
        ++pos;
    const QStringView line = text.sliced(begin, pos - begin);
    if (pos < text.size() && text[pos] == u'\r') {
        ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
    } else if (pos < text.size()) {
        ++pos; // LF
    }
    return line;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString readProfileString(const QString &path, QStringView section, QStringView key,
                          qsizetype bufferSize)
{
    QFile file(path);
    if (!openRegularFile(file, QIODevice::ReadOnly))
        return {};
    if (file.size() > MaxFileSize)
        return {};
    // One byte past the size: a file that grows meanwhile still costs no more than the cap.
    const QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > MaxFileSize)
        return {};
    const QString text = decodeText(bytes);

    bool inSection = false;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QStringView line = trimBlanks(nextLine(text, pos));
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            qsizetype close = line.indexOf(u']');
            if (close < 0)
                close = line.size();
            inSection = sameName(trimBlanks(line.sliced(1, close - 1)), section);
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !sameName(trimBlanks(line.first(equals)), key))
            continue;
        const QStringView value = withoutOuterQuotes(trimBlanks(line.sliced(equals + 1)));
        return value.first(qMin(value.size(), qMax<qsizetype>(bufferSize - 1, 0))).toString();
    }
    return {};
}

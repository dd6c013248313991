/*
 * Writes and reads back a class's file. Each text builder returns one line, or the opening block,
 * for the caller to append. readClassFile parses those lines back into a ClassRecord using the
 * same note prefixes. resumableClassFile reads the newest class file in a folder to decide whether
 * it can be taken up again. What the builders write and what the readers accept must stay in step,
 * or the reader counts the changed lines as unread.
 */
#include "classroom/classfile.h"

#include "engine/regularfile.h"
#include "product.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// These prefixes are both written and matched on reading, trailing space included.
constexpr char CodeNote[] = "# code: ";
constexpr char SeedNote[] = "# seed: ";
constexpr char ModeNote[] = "# mode: ";
constexpr char StartedNote[] = "# started: ";
constexpr char RemovedNote[] = "# removed: ";
constexpr char EndedNote[] = "# ended: ";

// The fields of a CSV line; nullopt when a quoted field is not closed or is
// followed by anything but a comma.
std::optional<QStringList> csvFields(QStringView line)
{
    QStringList fields;
    QString field;
    qsizetype i = 0;
    // For example, "a""b",c gives a"b and c. An empty line gives one empty field, a trailing comma
    // gives a last empty field, and a quote inside an unquoted field is kept as it is.
    while (true) {
        if (i < line.size() && line[i] == u'"') {
            for (++i;; ++i) {
                if (i >= line.size())
                    return std::nullopt;
                if (line[i] == u'"') {
                    if (i + 1 < line.size() && line[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            if (i < line.size() && line[i] != u',')
                return std::nullopt;
        } else {
            while (i < line.size() && line[i] != u',')
                field += line[i++];
        }
        fields.append(std::exchange(field, QString()));
        if (i >= line.size())
            return fields;
        ++i; // the comma
    }
}

std::optional<qint64> utcMsFrom(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Only texts that end in Z, as utcTimeText writes them, are accepted, so a time with any other
    // offset or with none is refused.
    if (!time.isValid() || !text.endsWith(u'Z'))
        return std::nullopt;
    return time.toMSecsSinceEpoch();
}

std::optional<ClassTossLine> tossFrom(QStringView line)
{
    const auto fields = csvFields(line);
    if (!fields || fields->size() != 6)
        return std::nullopt;
    const auto time = utcMsFrom(fields->at(0));
    const auto guess = sideFromWord(fields->at(2));
    const auto side = sideFromWord(fields->at(3));
    const auto coin = modeFromWord(fields->at(5));
    if (!time || fields->at(1).isEmpty() || !guess || !side || !coin)
        return std::nullopt;
    ClassTossLine toss{*time, fields->at(1), *guess, *side, *coin};
    // The stored right flag must agree with guess and side: a Face guess with a Pile side must
    // read "0", or the line is refused.
    if (fields->at(4) != (toss.right() ? u"1" : u"0"))
        return std::nullopt;
    return toss;
}

// A "#" line of the record; false when it is not one the file may hold.
bool readNote(const QString &line, ClassRecord &record)
{
    const auto value = [&line](const char *note) { return line.mid(qsizetype(qstrlen(note))); };
    bool ok = true;
    // A "#" line with an unknown prefix, such as the title or generator lines, leaves ok true and
    // is not counted as unread.
    if (line.startsWith(QLatin1String(CodeNote))) {
        record.opening.code = value(CodeNote);
    } else if (line.startsWith(QLatin1String(SeedNote))) {
        // A seed that does not parse sets 0 and counts the line as unread.
        record.opening.seed = value(SeedNote).toULongLong(&ok);
    } else if (line.startsWith(QLatin1String(ModeNote))) {
        const auto mode = modeFromWord(value(ModeNote));
        ok = mode.has_value();
        // Each mode note overwrites record.mode, so the last one in the file wins; opening.mode is
        // never set here.
        if (ok)
            record.mode = *mode;
    } else if (line.startsWith(QLatin1String(StartedNote))) {
        const auto started = utcMsFrom(value(StartedNote));
        ok = started.has_value();
        if (ok)
            record.opening.startedUtcMs = *started;
    } else if (line.startsWith(QLatin1String(RemovedNote))) {
        const auto fields = csvFields(value(RemovedNote));
        // The note holds the pupil and a time, as classRemovedText writes it. Only the name is
        // kept; the time is not checked.
        ok = fields && fields->size() == 2 && !fields->at(0).isEmpty();
        if (ok)
            record.removed.append(fields->at(0));
    } else if (line.startsWith(QLatin1String(EndedNote))) {
        // Whatever follows the ended prefix is not read.
        record.ended = true;
    }
    return ok;
}

} // namespace

QString classFileName(const QDateTime &localStart)
{
    // The zero-padded date and time make the names sort in the order the classes started, which
    // resumableClassFile relies on.
    return QStringLiteral("Virolo v2 class ") + localStart.toString(QStringLiteral("yyyy-MM-dd HHmmss"))
        + QStringLiteral(".csv");
}

QString utcTimeText(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

QString csvField(const QString &text, QChar separator)
{
    const auto needsQuotes = [separator](QChar c) {
        return c == separator || c == u',' || c == u'"' || c == u'\n' || c == u'\r';
    };
    if (std::none_of(text.cbegin(), text.cend(), needsQuotes))
        return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QByteArray classFileOpening(const ClassOpening &opening)
{
    QByteArray text = QByteArray("# ") + Product::Title + ' ' + Product::versionText().toUtf8() + " class\n";
    text += CodeNote + opening.code.toUtf8() + '\n';
    text += SeedNote + QByteArray::number(opening.seed) + '\n';
    // The opening's mode is written as a mode note, so reading the file back sets record.mode from
    // it.
    text += classModeText(opening.mode);
    text += StartedNote + utcTimeText(opening.startedUtcMs).toUtf8() + '\n';
    // Without a "," or a ";", at which a spreadsheet would split them.
    text += "# generator: xoshiro256** (64-bit) whose four state words are four successive SplitMix64 outputs"
            " from the seed\n";
    text += "# toss: each simulated toss (coin virtual) in the order of the lines takes the next output x:"
            " u = (x >> 11) * 2^-53 and Face when u < 0.5 (else Pile)\n";
    text += ClassFileHeader;
    return text;
}

QByteArray classTossText(const ClassTossLine &toss)
{
    return (utcTimeText(toss.utcMs) + u',' + csvField(toss.pupil) + u',' + sideWord(toss.guess) + u','
            + sideWord(toss.side) + u',' + (toss.right() ? u'1' : u'0') + u',' + modeWord(toss.coin) + u'\n')
        .toUtf8();
}

QByteArray classModeText(ClassMode mode)
{
    return ModeNote + modeWord(mode).toUtf8() + '\n';
}

QByteArray classRemovedText(const QString &pupil, qint64 utcMs)
{
    return RemovedNote + (csvField(pupil) + u',' + utcTimeText(utcMs)).toUtf8() + '\n';
}

QByteArray classEndedText(qint64 utcMs)
{
    return EndedNote + utcTimeText(utcMs).toUtf8() + '\n';
}

ClassRecord readClassFile(const QString &path)
{
    ClassRecord record;
    QFile file(path);
    // A file that cannot be opened yields found false and an otherwise empty record.
    if (!openRegularFile(file, QIODevice::ReadOnly))
        return record;
    record.found = true;
    bool headerSeen = false;
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine();
        if (!bytes.endsWith('\n')) {
            ++record.unreadLines; // cut short by a crash
            break;
        }
        // CRLF line ends are accepted too, though the file is written with LF.
        const QString line = QString::fromUtf8(bytes.chopped(bytes.endsWith("\r\n") ? 2 : 1));
        if (line.startsWith(u'#')) {
            if (!readNote(line, record))
                ++record.unreadLines;
        } else if (!headerSeen && line + u'\n' == QLatin1String(ClassFileHeader)) {
            headerSeen = true;
        } else if (const auto toss = tossFrom(line)) {
            record.tosses.append(*toss);
        } else {
            ++record.unreadLines;
        }
    }
    return record;
}

QString resumableClassFile(const QString &folder, qint64 nowUtcMs)
{
    // The names sort as the classes started; the latest one decides.
    static const QRegularExpression named(QStringLiteral("^Virolo v2 class \\d{4}-\\d{2}-\\d{2} \\d{6}\\.csv$"));
    QStringList names = QDir(folder).entryList({QStringLiteral("Virolo v2 class *.csv")}, QDir::Files,
                                               QDir::Name | QDir::Reversed);
    // The pattern drops names that the wildcard lets through but that lack the full date and time.
    names.removeIf([](const QString &name) { return !named.match(name).hasMatch(); });
    if (names.isEmpty())
        return {};
    // Only the newest file is considered: if it was ended, "" is returned even when an older class
    // was not ended.
    const QString path = QDir(folder).filePath(names.constFirst());
    const ClassRecord record = readClassFile(path);
    const qint64 age = nowUtcMs - record.opening.startedUtcMs;
    // Example: a class started at 10:00 UTC is resumable at 21:59:59.999 but not from 22:00. A
    // start in the future, or a missing started note that leaves 0, is refused too.
    if (!record.found || record.ended || record.opening.code.isEmpty() || age < 0 || age >= ResumableForMs)
        return {};
    return path;
}

/*
 * Reads a small "key=value" file into the caller's fields: each line is trimmed, blank, comment
 * and section lines are skipped, and the text after the first "=" goes to every field with that
 * key. A missing file leaves found false and nothing else changed.
 */
#include "engine/keyvaluefile.h"

#include "engine/regularfile.h"

#include <QFile>

KeyValueReading readKeyValueFile(const QString &path, qint64 maxBytes, const std::vector<KeyValueField> &fields)
{
    KeyValueReading reading;
    QFile file(path);
    if (!QFile::exists(path))
        return reading;
    reading.found = true;
    // A refused file reads nothing, so every field keeps its default and is listed in badKeys.
    if (!openRegularFile(file, QIODevice::ReadOnly, &reading.error) || file.size() > maxBytes) {
        if (reading.error.isEmpty())
            reading.error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        reading.readWhole = false;
        for (const KeyValueField &field : fields)
            reading.badKeys.append(field.key);
        return reading;
    }
    const QByteArray content = file.read(maxBytes + 1);
    for (const QByteArray &rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.startsWith(u'['))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // With no "=", equals is −1 and left(−1) returns the whole line, so a known key standing
        // alone is reported bad rather than ignored.
        const QString key = line.left(equals).trimmed();
        const QString value = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        for (const KeyValueField &field : fields) {
            if (field.key != key)
                continue;
            // A key repeated on later lines is read again each time, but badKeys lists it only
            // once.
            if ((equals < 0 || !field.read(value)) && !reading.badKeys.contains(key))
                reading.badKeys.append(key);
        }
    }
    return reading;
}

// The profile reader on any file: the first line of the input names the
// section and key to look up, the rest is the file.
#include "platform/profilereader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\n');
    const QByteArray names = split < 0 ? QByteArray() : input.left(split);
    const QString section = QString::fromUtf8(names).section(u'|', 0, 0);
    const QString key = QString::fromUtf8(names).section(u'|', 1, 1);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(split < 0 ? input : input.mid(split + 1));
    }
    const QString value = readProfileString(path, section, key, 1024);
    if (value.size() > 1023)
        __builtin_trap();
    return 0;
}

#pragma once

#include <QDir>
#include <QFile>
#include <QTest>

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The languages that the build lays beside the game: its language files'
// names without ".lng".
inline QStringList shippedLanguages()
{
    const QDir folder(qEnvironmentVariable("VIROLO_APP_DIR") + QStringLiteral("/Langues"));
    QStringList names = folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (QString &name : names)
        name.chop(4);
    return names;
}

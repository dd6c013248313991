#pragma once

#include "core/gameconfig.h"
#include "platform/appfolder.h"
#include "settings/language.h"
#include "settings/settingsfile.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

// A private application folder (with the shipped language files) and a
// private per-user folder, so that a test never touches the player's files.
class GameFixture
{
public:
    GameFixture()
    {
        QDir().mkpath(appDir.filePath(QStringLiteral("Langues")));
        const QDir shipped(qEnvironmentVariable("VIROLO_APP_DIR") + QStringLiteral("/Langues"));
        for (const QString &name : shipped.entryList({QStringLiteral("*.lng")}, QDir::Files))
            QFile::copy(shipped.filePath(name), appDir.filePath(QStringLiteral("Langues/")) + name);
        setApplicationFolder(appDir.path());
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
        gameConfig = GameConfig();
        LangFile.clear();
    }
    ~GameFixture() { setApplicationFolder({}); }

    void writeSettings(const QByteArray &content) { writeBytes(settingsFilePath(), content); }
    QByteArray savedSettings() const { return readBytes(settingsFilePath()); }
    void useLanguage(const QString &language)
    {
        gameConfig.Langue = language;
        LangFile = languageFilePath(language);
    }

    QTemporaryDir appDir;
    QTemporaryDir configHome;
};

inline QByteArray settingsWith(const char *langue, const char *statsAtStart, int total = 0, int bon = 0,
                               int face = 0, const char *updateAtStart = "False")
{
    return QByteArray("[Kasto - Virolo v2.0 - Config]\r\nLangue=") + langue + "\r\nStatsAtStart="
        + statsAtStart + "\r\nUpdateAtStart=" + updateAtStart + "\r\n[Kasto - Virolo v2.0 - Stats]\r\n"
        + "TirageTotal=" + QByteArray::number(total) + "\r\nTirageDeBon=" + QByteArray::number(bon)
        + "\r\nTirageDeFace=" + QByteArray::number(face) + "\r\n";
}

// Deletes every window a test left open; one that another's deletion took
// with it is passed over.
inline void deleteWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        windows.append(widget);
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
}

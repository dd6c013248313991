// LoadSettings on any bytes in the settings file: a value is read or the load
// ends with a failure, never a crash.
#include "core/failure.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir home;
    static const bool ready = [] {
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        return QDir().mkpath(home.filePath(QStringLiteral("Kasto Interactives")));
    }();
    if (!ready)
        return 0;
    {
        QFile file(settingsFilePath());
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    gameConfig = GameConfig();
    try {
        LoadSettings();
    } catch (const Failure &) {
    }
    return 0;
}

#include "settings/settingsreset.h"

#include "core/failure.h"
#include "engine/durablefile.h"
#include "engine/keyvaluefile.h"
#include "engine/regularfile.h"
#include "engine/wholefile.h"
#include "platform/filehelpers.h"
#include "settings/settingsbackup.h"
#include "settings/settingsrecord.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A marker is a few lines; anything larger was not written by a reset.
constexpr qint64 MaxMarkerBytes = 4096;
constexpr int MaxAsideAttempts = 99;

std::function<void(int)> &stepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

QString markerPath()
{
    return settingsFolder() + QLatin1String(ResetMarkerFileName);
}

// Only a regular file is a marker: the reset never makes anything else, and
// whatever else lies under that name is left alone.
bool isRegularEntry(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isAsideName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^Virolo v2 tosses \\d{4}-\\d{2}-\\d{2} \\d{6}( \\(\\d{1,2}\\))?\\.csv$"));
    return pattern.match(name).hasMatch();
}

bool isTaken(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// The set-aside name that the marker names; a marker that cannot be read
// (it was not written whole, or by hand) gets a fresh one.
QString asideNameOfMarker()
{
    QString aside;
    const std::vector<KeyValueField> fields = {{QStringLiteral("Aside"), [&aside](const QString &value) {
                                                    if (!isAsideName(value))
                                                        return false;
                                                    aside = value;
                                                    return true;
                                                }}};
    readKeyValueFile(markerPath(), MaxMarkerBytes, fields);
    return aside.isEmpty() ? freeAsideName(QDateTime::currentDateTime()) : aside;
}

} // namespace

QString historyAsideName(const QDateTime &now, int attempt)
{
    QString name = QStringLiteral("Virolo v2 tosses ") + now.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    if (attempt > 1)
        name += QStringLiteral(" (%1)").arg(attempt);
    return name + QStringLiteral(".csv");
}

QString freeAsideName(const QDateTime &now)
{
    for (int attempt = 1; attempt <= MaxAsideAttempts; ++attempt) {
        const QString name = historyAsideName(now, attempt);
        if (!isTaken(settingsFolder() + name))
            return name;
    }
    raiseFailure(FailureNumber::PathFileAccess);
}

void writeResetMarker(const QString &aside)
{
    const QByteArray text = "[Virolo v2 - Reset]\n"
                            "; A reset of the statistics in progress: the game ends it at its next start or save.\n"
                            "Aside="
        + aside.toUtf8() + "\n";
    if (!writeWholeFile(markerPath(), text))
        raiseFailure(FailureNumber::PathFileAccess);
}

void setHistoryAside(const QString &aside)
{
    const QString history = tossHistoryPath();
    if (!FileIsPresent(history) && !QFileInfo(history).isSymLink())
        return;
    if (!renameWithoutReplacing(history, settingsFolder() + aside))
        raiseFailure(FailureNumber::PathFileAccess);
    if (!syncFolder(settingsFolder()))
        raiseFailure(FailureNumber::DeviceIO);
}

void removeResetMarker()
{
    if (::unlink(QFile::encodeName(markerPath()).constData()) != 0)
        raiseFailure(FailureNumber::PathFileAccess);
    syncFolder(settingsFolder());
}

bool resetWasCutShort()
{
    return isRegularEntry(markerPath());
}

bool finishCutShortReset()
{
    removeLeftTemporaries(markerPath());
    if (!resetWasCutShort())
        return false;
    // A history under the set-aside name means step 3 happened: a history
    // under the usual name is then a new one, of tosses made after it.
    const QString aside = asideNameOfMarker();
    if (!isTaken(settingsFolder() + aside))
        setHistoryAside(aside);
    // No other writer has saved since the reset began: each saves only after
    // finishing it. Zero counts written again are the same zero counts.
    const QString path = settingsFilePath();
    std::optional<GameConfig> current;
    if (FileIsPresent(path) && !(current = readWholeSettings(path)))
        keepSettingsBackup(path);
    writeSettingsFile(withZeroCounts(current.value_or(GameConfig::defaults())));
    removeResetMarker();
    return true;
}

void resetStepDone(int step)
{
    if (stepHook())
        stepHook()(step);
}

void setResetStepHook(std::function<void(int step)> hook)
{
    stepHook() = std::move(hook);
}

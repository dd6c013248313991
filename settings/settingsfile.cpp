#include "settings/settingsfile.h"

#include "core/failure.h"
#include "engine/durablefile.h"
#include "engine/wholefile.h"
#include "platform/filehelpers.h"
#include "platform/filelock.h"
#include "product.h"
#include "settings/language.h"
#include "settings/profile.h"
#include "settings/settingsbackup.h"
#include "settings/settingsreset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <cmath>

GameConfig settingsBaseline;

namespace {

const QString SettingsConfigSection = QStringLiteral("Kasto - Virolo v2.0 - Config");
const QString SettingsStatsSection = QStringLiteral("Kasto - Virolo v2.0 - Stats");

// How long a save waits for another running copy to finish its own save.
constexpr int SaveLockTimeoutMs = 2000;
// How long start-up waits for a save in progress before it gives up on the
// file. A save holds its lock for a few milliseconds; every toss saves.
constexpr int LoadLockWaitMs = 500;
// The file is a few hundred bytes; a larger one is not ours to read whole.
constexpr qint64 MaxSettingsFileSize = 1024 * 1024;

QString backupKeptAtLoad;
bool resetFinishedAtLoad = false;

QString readValue(const QString &path, const QString &section, const QString &key)
{
    return expandLineBreaks(ReadProfileText(path, section, key));
}

QString flagText(qint16 flag)
{
    return flag != FlagFalse ? QStringLiteral("True") : QStringLiteral("False");
}

bool isOversize(const QString &path)
{
    return QFileInfo(path).size() > MaxSettingsFileSize;
}

// The six values in their order, each stored as soon as it has converted.
void readSettingsInto(const QString &path, GameConfig &config)
{
    config.Langue = readValue(path, SettingsConfigSection, QStringLiteral("Langue"));
    config.StatsAtStart = textToFlag(readValue(path, SettingsConfigSection, QStringLiteral("StatsAtStart")));
    config.UpdateAtStart = textToFlag(readValue(path, SettingsConfigSection, QStringLiteral("UpdateAtStart")));
    config.TirageTotal = textToInt16(readValue(path, SettingsStatsSection, QStringLiteral("TirageTotal")));
    config.TirageDeBon = textToInt16(readValue(path, SettingsStatsSection, QStringLiteral("TirageDeBon")));
    config.TirageDeFace = textToInt16(readValue(path, SettingsStatsSection, QStringLiteral("TirageDeFace")));
}

bool lockedLongerThan(const QString &path, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (FileIsLocked(path)) {
        if (waited.elapsed() >= timeoutMs)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// At start-up the backup is a courtesy: when it fails, the first save, which
// meets the same unreadable file, makes it again and reports a failure.
void keepBackupAtLoad(const QString &path)
{
    try {
        backupKeptAtLoad = keepSettingsBackup(path);
    } catch (...) {
    }
}

// A reset that a kill or a power cut stopped is finished at start-up when no
// other program holds the file; otherwise the first save finishes it. Its
// failure is the first save's to report.
void finishResetAtLoad(const QString &path)
{
    if (!resetWasCutShort())
        return;
    FileLock fileLock;
    if (!fileLock.lock(path, LoadLockWaitMs))
        return;
    try {
        resetFinishedAtLoad = finishCutShortReset();
    } catch (...) {
    }
}

qint16 addCounts(qint16 file, qint16 baseline, qint16 mine, bool &overflow)
{
    const int sum = int(file) + int(mine) - int(baseline);
    if (sum > 32767 || sum < -32768) {
        overflow = true;
        return sum > 0 ? 32767 : -32768;
    }
    return qint16(sum);
}

} // namespace

QString settingsFolder()
{
    return SpecialFolderPath(AppDataFolderId) + QLatin1String(SettingsDir);
}

QString settingsFilePath()
{
    return settingsFolder() + QLatin1String(SettingsFileName);
}

QString tossHistoryPath()
{
    return settingsFolder() + QLatin1String(TossHistoryFileName);
}

qint16 textToFlag(const QString &text)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return FlagTrue;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return FlagFalse;
    bool isNumber = false;
    const double number = QLocale::c().toDouble(text, &isNumber);
    if (!isNumber || !std::isfinite(number))
        raiseFailure(FailureNumber::TypeMismatch);
    return toFlag(number != 0);
}

qint16 textToInt16(const QString &text)
{
    qsizetype digits = 0;
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        digits = 1;
    if (digits == text.size())
        raiseFailure(FailureNumber::TypeMismatch);
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            raiseFailure(FailureNumber::TypeMismatch);
    }
    bool fits = false;
    const int number = text.toInt(&fits);
    if (!fits || number < -32768 || number > 32767)
        raiseFailure(FailureNumber::Overflow);
    return qint16(number);
}

void LoadSettings()
{
    backupKeptAtLoad.clear();
    resetFinishedAtLoad = false;
    const QString path = settingsFilePath();
    // Waiting for the writers' lock lets a save in progress end, and keeps the
    // six values from coming from two different saves. Past the wait, read anyway.
    FileLock writers;
    if (writers.lock(settingsFolder(), LoadLockWaitMs))
        finishResetAtLoad(path);

    if (!FileIsPresent(path)) {
        gameConfig = GameConfig::defaults();
        settingsBaseline = gameConfig;
        return;
    }
    const bool oversize = isOversize(path);
    if (oversize || lockedLongerThan(path, LoadLockWaitMs)) {
        gameConfig = GameConfig::defaults();
        settingsBaseline = gameConfig;
        keepBackupAtLoad(path);
        if (oversize)
            raiseFailure(FailureNumber::OutOfMemory);
        return;
    }
    try {
        readSettingsInto(path, gameConfig);
    } catch (...) {
        settingsBaseline = gameConfig;
        keepBackupAtLoad(path);
        throw;
    }
    settingsBaseline = gameConfig;
}

QString settingsBackupKeptAtLoad()
{
    return backupKeptAtLoad;
}

bool settingsResetFinishedAtLoad()
{
    return resetFinishedAtLoad;
}

GameConfig mergedSettings(const GameConfig &file, const GameConfig &baseline, const GameConfig &mine,
                          bool &overflow)
{
    GameConfig merged;
    merged.Langue = mine.Langue != baseline.Langue ? mine.Langue : file.Langue;
    merged.StatsAtStart = mine.StatsAtStart != baseline.StatsAtStart ? mine.StatsAtStart : file.StatsAtStart;
    merged.UpdateAtStart = mine.UpdateAtStart != baseline.UpdateAtStart ? mine.UpdateAtStart : file.UpdateAtStart;
    merged.TirageTotal = addCounts(file.TirageTotal, baseline.TirageTotal, mine.TirageTotal, overflow);
    merged.TirageDeBon = addCounts(file.TirageDeBon, baseline.TirageDeBon, mine.TirageDeBon, overflow);
    merged.TirageDeFace = addCounts(file.TirageDeFace, baseline.TirageDeFace, mine.TirageDeFace, overflow);
    return merged;
}

QByteArray settingsFileText(const GameConfig &config)
{
    // A line break read from "%CRLF%" goes back as the marker, so the file keeps its lines.
    QString langue = config.Langue;
    langue.replace(QStringLiteral("\r\n"), QStringLiteral("%CRLF%"));

    const QStringList lines = {
        QStringLiteral("# Virolo v2. Configuration & Stat File"),
        QStringLiteral("# ") + QString::fromUtf8(Product::Copyright),
        QStringLiteral("# ") + QString::fromUtf8(Product::WebSite),
        QStringLiteral("#"),
        QStringLiteral("# please do not edit."),
        QString(),
        QStringLiteral("[") + SettingsConfigSection + QStringLiteral("]"),
        QString(),
        QStringLiteral("Langue=") + langue,
        QStringLiteral("StatsAtStart=") + flagText(config.StatsAtStart),
        QStringLiteral("UpdateAtStart=") + flagText(config.UpdateAtStart),
        QString(),
        QStringLiteral("[") + SettingsStatsSection + QStringLiteral("]"),
        QStringLiteral("TirageTotal=") + QString::number(config.TirageTotal),
        QStringLiteral("TirageDeBon=") + QString::number(config.TirageDeBon),
        QStringLiteral("TirageDeFace=") + QString::number(config.TirageDeFace),
    };
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// What the file holds now, or nothing when it cannot be read whole.
std::optional<GameConfig> readWholeSettings(const QString &path)
{
    if (isOversize(path))
        return std::nullopt;
    GameConfig config;
    try {
        readSettingsInto(path, config);
    } catch (const Failure &) {
        return std::nullopt;
    }
    return config;
}

// Every save holds two locks. The folder's keeps the writers of all running
// copies apart: each save replaces the file, so a lock on the file alone would
// not stop a copy that opens the new file while another still reads the old
// one. The file's own lock is what start-up tests, as before.
void underWritersLock(const std::function<void()> &steps)
{
    const QString path = settingsFilePath();
    const QString folder = settingsFolder();
    if (!FileIsPresent(path) && (SpecialFolderPath(AppDataFolderId).isEmpty() || !makeFolderDurably(folder)))
        raiseFailure(FailureNumber::PathNotFound);

    FileLock folderLock;
    FileLock fileLock;
    if (!folderLock.lock(folder, SaveLockTimeoutMs) || !fileLock.lock(path, SaveLockTimeoutMs))
        raiseFailure(FailureNumber::PathFileAccess);
    // Only the writers' own temporaries, which no one can take for a file of
    // theirs. Earlier builds named theirs "Virolo v2.ini." and six random
    // letters, which a player's own copy ("Virolo v2.ini.MyCopy") may be
    // named too: those are left alone.
    removeLeftTemporaries(path);
    removeLeftTemporaries(settingsBackupName(path, 1));
    finishCutShortReset();
    steps();
}

GameConfig recordToSave(bool &overflow)
{
    const QString path = settingsFilePath();
    if (!FileIsPresent(path))
        return gameConfig;
    const std::optional<GameConfig> current = readWholeSettings(path);
    if (!current) {
        keepSettingsBackup(path);
        return gameConfig;
    }
    return mergedSettings(*current, settingsBaseline, gameConfig, overflow);
}

void writeSettingsFile(const GameConfig &record)
{
    WholeFileWriter file(settingsFilePath());
    if (!file.open())
        raiseFailure(FailureNumber::PathFileAccess);
    // A write that did not reach the disk whole: the old file stays.
    if (!file.write(settingsFileText(record)) || !file.commit())
        raiseFailure(FailureNumber::DeviceIO);
}

void SaveSettings()
{
    underWritersLock([] {
        bool overflow = false;
        const GameConfig record = recordToSave(overflow);
        writeSettingsFile(record);
        gameConfig = record;
        settingsBaseline = record;
        if (overflow)
            raiseFailure(FailureNumber::Overflow);
    });
}

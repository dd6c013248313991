#include "settings/settingsfile.h"

#include "core/failure.h"
#include "engine/durablefile.h"
#include "engine/wholefile.h"
#include "platform/filehelpers.h"
#include "platform/filelock.h"
#include "settings/settingsbackup.h"
#include "settings/settingsreset.h"

#include <QElapsedTimer>
#include <QThread>

#include <functional>

GameConfig settingsBaseline;

namespace {

// How long a save waits for another running copy to finish its own save.
constexpr int SaveLockTimeoutMs = 2000;
// How long start-up waits for a save in progress before it gives up on the
// file. A save holds its lock for a few milliseconds; every toss saves.
constexpr int LoadLockWaitMs = 500;

QString backupKeptAtLoad;
bool resetFinishedAtLoad = false;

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

// Runs steps while this copy holds the writers' locks, once the temporaries of
// killed writers are cleared and a reset that was cut short is finished; makes
// the folder on a first run. Every save holds two locks. The folder's keeps
// the writers of all running copies apart: each save replaces the file, so a
// lock on the file alone would not stop a copy that opens the new file while
// another still reads the old one. The file's own lock is what start-up
// tests, as before.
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

// The record that a save writes now: gameConfig merged with the file (see
// SaveSettings), or gameConfig alone when there is no file or when it cannot
// be read whole (it is then kept as a copy first).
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

} // namespace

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

void resetStatistics(const QDateTime &now)
{
    underWritersLock([&] {
        const QString path = settingsFilePath();
        if (FileIsPresent(path))
            keepSettingsBackup(path);
        resetStepDone(1);
        // The options as a save would write them; the counts start over.
        bool overflow = false;
        const GameConfig record = withZeroCounts(recordToSave(overflow));
        const QString aside = freeAsideName(now);
        writeResetMarker(aside);
        resetStepDone(2);
        setHistoryAside(aside);
        resetStepDone(3);
        writeSettingsFile(record);
        gameConfig = record;
        settingsBaseline = record;
        resetStepDone(4);
        removeResetMarker();
        resetStepDone(5);
    });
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

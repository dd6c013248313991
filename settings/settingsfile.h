#pragma once

#include "core/gameconfig.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The maker's folder in the per-user application data folder.
inline constexpr char SettingsDir[] = "Kasto Interactives/";
inline constexpr char SettingsFileName[] = "Virolo v2.ini";
inline constexpr char TossHistoryFileName[] = "Virolo v2 tosses.csv";

// The folder of the settings file and of the files kept beside it, ending in "/".
QString settingsFolder();

QString settingsFilePath();

// The toss history, beside the settings file.
QString tossHistoryPath();

// Fills gameConfig from the settings file, or with the first-run defaults when
// there is no usable file. A value that does not convert raises a failure:
// the fields read before it keep their new values, the others their old ones.
// A file that cannot be read whole (a bad value, over 1 MiB, or held locked by
// another process for longer than a save takes) is first kept as a copy
// (settings/settingsbackup.h). A file over 1 MiB gives the defaults and a
// failure. A reset that a kill or a power cut stopped halfway is finished
// first (settings/settingsreset.h).
void LoadSettings();

// The copy that this run's LoadSettings kept, so that the player can be
// told where the old counts are; "" when it kept none.
QString settingsBackupKeptAtLoad();

// Whether this run's LoadSettings finished a reset that had been cut short.
bool settingsResetFinishedAtLoad();

// Writes gameConfig to the settings file, merged with what the file holds now:
// the counts that this copy made since its last load or save are added to the
// file's (another running copy may have saved meanwhile), and an option that
// this copy did not change keeps the file's value. gameConfig then holds what
// was written. A sum past 32767 is written as 32767 and then raises an
// overflow failure. A file whose values cannot be read is first kept as a
// copy and replaced with gameConfig. The previous file stays whole when the
// write fails.
void SaveSettings();

// What this copy last read from the settings file or wrote to it: its own
// changes are counted from there. Tests swap it with gameConfig to play two
// copies in one process.
extern GameConfig settingsBaseline;

// The record that a save writes: file holds what the file has now, baseline
// and mine as above. Sets overflow when a count had to stop at a 16-bit limit.
GameConfig mergedSettings(const GameConfig &file, const GameConfig &baseline, const GameConfig &mine,
                          bool &overflow);

// The exact text of the settings file for a record.
QByteArray settingsFileText(const GameConfig &config);

// Conversions of settings values; a failure for any other text.
qint16 textToFlag(const QString &text);
qint16 textToInt16(const QString &text);

// The steps of a save, for the reset (settings/settingsreset.cpp) as for
// SaveSettings.

// Runs steps while this copy holds the writers' locks, once the temporaries
// of killed writers are cleared and a reset that was cut short is finished.
// Makes the folder on a first run. Raises a failure when it cannot.
void underWritersLock(const std::function<void()> &steps);

// What the file at path holds now, or nothing when it cannot be read whole.
std::optional<GameConfig> readWholeSettings(const QString &path);

// The record that a save writes now: gameConfig merged with the file (see
// SaveSettings), or gameConfig alone when there is no file or when it cannot
// be read whole (it is then kept as a copy first).
GameConfig recordToSave(bool &overflow);

// Replaces the settings file whole with record; a failure when it cannot.
void writeSettingsFile(const GameConfig &record);

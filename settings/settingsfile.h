#pragma once

#include "core/gameconfig.h"
#include "settings/settingsrecord.h"

#include <QDateTime>
#include <QString>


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

// Starts the statistics over: keeps the settings file as a copy, renames the
// toss history to "Virolo v2 tosses YYYY-MM-DD HHMMSS.csv" (local time of
// now; " (2)", " (3)"... before ".csv" when that name is taken), and saves
// zero counts without adding the file's counts back; in steps that a kill
// cannot leave halfway (settings/settingsreset.h). Another running copy then
// adds only the tosses that it makes later.
void resetStatistics(const QDateTime &now = QDateTime::currentDateTime());

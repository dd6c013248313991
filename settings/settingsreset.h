#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Starting the statistics over, in steps that a kill or a power cut cannot
// leave halfway as the player sees it: a later start finds either the state
// before the reset or the state after it. Each step is on disk before the
// next begins:
//   1. the settings file is kept as a copy (settings/settingsbackup.h);
//   2. a marker of the reset in progress is written, "Virolo v2 reset.ini",
//      naming the history's set-aside name;
//   3. the toss history is renamed to that name;
//   4. zero counts are saved;
//   5. the marker is removed.
// A marker found under the writers' lock (at start-up or by any save of any
// running copy) means steps 3 to 5 may not all have happened: they are done
// then, each only where it has not been, so the reset ends as asked.
inline constexpr char ResetMarkerFileName[] = "Virolo v2 reset.ini";

// Keeps the settings file as a copy, renames the toss history to
// "Virolo v2 tosses YYYY-MM-DD HHMMSS.csv" (local time of now; " (2)",
// " (3)"... before ".csv" when that name is taken), and saves zero counts
// without adding the file's counts back. Another running copy then adds only
// the tosses that it makes later.
void resetStatistics(const QDateTime &now = QDateTime::currentDateTime());

// The name under which a reset at that local time sets the history aside.
QString historyAsideName(const QDateTime &now, int attempt = 1);

// Whether a marker of a reset in progress lies beside the settings file.
bool resetWasCutShort();

// Only under the writers' lock: finishes a reset that was cut short (steps
// 3 to 5 where they have not happened). True when there was one. Raises a
// failure when a step cannot be done; the marker then stays for the next try.
bool finishCutShortReset();

// For the kill test: called after each file step of a reset (1 to 5 above),
// so that a test driver can end the process there. Null removes it.
void setResetStepHook(std::function<void(int step)> hook);

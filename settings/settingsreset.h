#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The steps of a reset of the statistics (resetStatistics, in
// settings/settingsfile.h), made so that a kill or a power cut cannot leave
// it halfway as the player sees it: a later start finds either the state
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

// The name under which a reset at that local time sets the history aside.
QString historyAsideName(const QDateTime &now, int attempt = 1);

// The first set-aside name for now that no entry holds (" (2)", " (3)"...
// before ".csv" when the plain one is taken). A failure past 99.
QString freeAsideName(const QDateTime &now);

// Step 2: the marker, naming the set-aside name; a failure when it cannot.
void writeResetMarker(const QString &aside);

// Step 3: the history renamed, never over an existing file, and the new
// name made durable. Nothing when there is no history.
void setHistoryAside(const QString &aside);

// Step 5: the marker removed, durably.
void removeResetMarker();

// Whether a marker of a reset in progress lies beside the settings file.
bool resetWasCutShort();

// Only under the writers' lock: finishes a reset that was cut short (steps
// 3 to 5 where they have not happened). True when there was one. Raises a
// failure when a step cannot be done; the marker then stays for the next try.
bool finishCutShortReset();

// Called after each file step of a reset (1 to 5 above).
void resetStepDone(int step);

// For the kill test: called after each file step of a reset, so that a test
// driver can end the process there. Null removes it.
void setResetStepHook(std::function<void(int step)> hook);

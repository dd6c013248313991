#pragma once

#include "interfaces/networkmodule.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>

// True when the version on the maker's server is higher than the installed one.
// Every failure inside is reported (update check) and gives false.
bool CheckForUpdate();

// Runs the check and, when a newer version exists and the player agrees,
// does what the Update command does (startUpdate); when that starts the
// updater, the process ends at once, without saving.
void OfferUpdate();

// The Update command: starts "Update.exe" from the application folder when it
// lies there, and then the game must close (true). Without it, as on a copy
// installed by the system's package manager, opens the product page with the
// desktop's handler instead, and the game goes on (false). A page that cannot
// be opened is a failure.
bool startUpdate();

// The largest remote version file that is fetched: it holds a line or two.
inline constexpr qint64 VersionFileLimit = 64 * KiB;

// The number of a dotted version after its label: "Ver=2.0.10" gives 2010.
// The comparison is between these numbers, as the maker's files expect.
qint16 versionNumber(const QString &text, int labelLength);

// The lines of a text as a line-by-line reader gives them: a final line
// break makes no empty last line.
QStringList textLines(const QString &text);

// The last line of a text as textLines would give it, read block by block
// so that only that line is ever held in memory. Bytes, not yet decoded.
QByteArray lastLineOf(QIODevice &device);

// The number of the remote version file from its last line: up to the first ";".
qint16 remoteVersionNumber(const QString &lastLine);

// How the process ends after the updater starts; tests replace it.
void setProcessEnd(std::function<void()> end);

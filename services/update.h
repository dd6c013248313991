#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// True when the version on the maker's server is higher than the installed one.
// Every failure inside is reported (update check) and gives false.
bool CheckForUpdate();

// Runs the check and, when a newer version exists and the player agrees,
// starts "Update.exe" and ends the process at once, without saving.
void OfferUpdate();

// The number of a dotted version after its label: "Ver=2.0.10" gives 2010.
// The comparison is between these numbers, as the maker's files expect.
qint16 versionNumber(const QString &text, int labelLength);

// The lines of a text as a line-by-line reader gives them: a final line
// break makes no empty last line.
QStringList textLines(const QString &text);

// The number of the remote version file: its last line, up to the first ";".
qint16 remoteVersionNumber(const QStringList &lines);

// How the process ends after the updater starts; tests replace it.
void setProcessEnd(std::function<void()> end);

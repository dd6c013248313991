#pragma once

#include <QString>

// Copies of the settings file, kept before the game replaces a file that it
// could not read whole and before a reset. A copy never replaces any file:
// the first is "Virolo v2.ini.bak", later ones "Virolo v2.ini (2).bak",
// "Virolo v2.ini (3).bak"..., so that a copy the player was told about, the
// only one of the true counts, stays.

// The name of the attempt-th copy of the file at path (from 1).
QString settingsBackupName(const QString &path, int attempt);

// Copies the file at path, whole and flushed to disk, under the first free
// name, and returns that name. A copy before it that holds the same bytes
// already (the file has not changed since it was kept) is named instead of
// making another. Raises a failure when it cannot.
QString keepSettingsBackup(const QString &path);

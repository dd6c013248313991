#pragma once

#include "core/gameconfig.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The settings file as a record: where it lies, its exact text, and reading
// or writing it whole. The life around it (load, save, reset) is
// settings/settingsfile.h's.

// The maker's folder in the per-user application data folder.
inline constexpr char SettingsDir[] = "Kasto Interactives/";
inline constexpr char SettingsFileName[] = "Virolo v2.ini";
inline constexpr char TossHistoryFileName[] = "Virolo v2 tosses.csv";

// The folder of the settings file and of the files kept beside it, ending in "/".
QString settingsFolder();

QString settingsFilePath();

// The toss history, beside the settings file.
QString tossHistoryPath();

// The file is a few hundred bytes; a larger one is not ours to read whole.
inline constexpr qint64 MaxSettingsFileSize = 1024 * 1024;
bool isOversize(const QString &path);

// The six values in their order, each stored in config as soon as it has
// converted; a value that does not convert raises a failure.
void readSettingsInto(const QString &path, GameConfig &config);

// What the file at path holds now, or nothing when it cannot be read whole.
std::optional<GameConfig> readWholeSettings(const QString &path);

// The exact text of the settings file for a record.
QByteArray settingsFileText(const GameConfig &config);

// The record with its counts at zero, as a reset leaves it.
GameConfig withZeroCounts(GameConfig record);

// Replaces the settings file whole with record; a failure when it cannot
// (the previous file then stays whole).
void writeSettingsFile(const GameConfig &record);

// Conversions of settings values; a failure for any other text.
qint16 textToFlag(const QString &text);
qint16 textToInt16(const QString &text);

#pragma once

#include "core/gameconfig.h"

#include <QByteArray>
#include <QString>

// The maker's folder in the per-user application data folder.
inline constexpr char SettingsDir[] = "Kasto Interactives/";
inline constexpr char SettingsFileName[] = "Virolo v2.ini";

QString settingsFilePath();

// Fills gameConfig from the settings file, or with the first-run defaults when
// there is no usable file. A value that does not convert raises a failure:
// the fields read before it keep their new values, the others their old ones.
void LoadSettings();

// Writes gameConfig to the settings file. The previous file stays whole when
// the save fails; when the record did not come whole from the file, the old
// file is first kept beside it as "Virolo v2.ini.bak".
void SaveSettings();

// The exact text of the settings file for a record.
QByteArray settingsFileText(const GameConfig &config);

// Conversions of settings values; a failure for any other text.
qint16 textToFlag(const QString &text);
qint16 textToInt16(const QString &text);

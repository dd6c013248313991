#pragma once

#include <QString>
#include <QtGlobal>

// Booleans are kept as 16-bit values, as in the settings file of older versions.
inline constexpr qint16 True = -1;
inline constexpr qint16 False = 0;

inline constexpr qint16 toFlag(bool value) { return value ? True : False; }

// The options and running counts: one record for the whole process.
struct GameConfig
{
    QString Langue;
    qint16 StatsAtStart = False;
    qint16 UpdateAtStart = False;
    qint16 TirageTotal = 0;
    qint16 TirageDeBon = 0;
    qint16 TirageDeFace = 0;

    // What a first run starts from when there is no settings file.
    static GameConfig defaults();

    bool operator==(const GameConfig &) const = default;
};

extern GameConfig gameConfig;

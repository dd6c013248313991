#pragma once

#include "core/gameconfig.h"
#include "core/toss.h"
#include "settings/settingsfile.h"

#include <QByteArray>
#include <QStringList>

// The settings tests' pieces: a settings file's text, and running copies of
// the game played in one process.

// A settings file of the six values in their order: Langue, StatsAtStart,
// UpdateAtStart, TirageTotal, TirageDeBon, TirageDeFace.
inline QByteArray settingsText(const QStringList &values)
{
    QString text = QStringLiteral("[Kasto - Virolo v2.0 - Config]\r\n"
                                  "Langue=%1\r\nStatsAtStart=%2\r\nUpdateAtStart=%3\r\n"
                                  "[Kasto - Virolo v2.0 - Stats]\r\n"
                                  "TirageTotal=%4\r\nTirageDeBon=%5\r\nTirageDeFace=%6\r\n");
    for (const QString &value : values)
        text = text.arg(value);
    return text.toUtf8();
}

// One running copy of the game: its record and what it last read or wrote.
struct Copy
{
    GameConfig record;
    GameConfig baseline;

    // Makes this copy the one that the settings functions act on, for one step.
    template <typename Step>
    void run(Step step)
    {
        gameConfig = record;
        settingsBaseline = baseline;
        step();
        record = gameConfig;
        baseline = settingsBaseline;
    }
};

inline void toss(bool right, bool face)
{
    RecordToss(TossOutcome{face ? CoinSide::Face : CoinSide::Pile, right});
}

#pragma once

#include "core/gameconfig.h"
#include "core/toss.h"
#include "settings/settingsfile.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The settings tests' pieces: a private settings folder, a settings file's
// text, and running copies of the game played in one process.

// A private per-user folder ($XDG_CONFIG_HOME) for this test process and the
// copies of the game that it starts.
class SettingsHome
{
public:
    SettingsHome() { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // The game's folder in it.
    QString folder() const { return filePath(QStringLiteral("Kasto Interactives")); }

    // Empties it and forgets this process's record: before each test.
    void clear() const
    {
        QDir(folder()).removeRecursively();
        gameConfig = GameConfig();
        settingsBaseline = GameConfig();
    }

    // Starts a program that plays in this folder: the toss driver, or a tracer of it.
    void start(QProcess &process, const QString &program, const QStringList &arguments) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path());
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
    }

private:
    QTemporaryDir m_dir;
};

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

#include "ui/game.h"

#include "core/failure.h"
#include "core/gameconfig.h"
#include "services/dialogs.h"
#include "services/update.h"
#include "settings/language.h"
#include "settings/settingsfile.h"

#include <QCoreApplication>
#include <QDir>

Game::Game()
    : m_window(std::make_unique<MainWindow>())
{
    connect(m_window.get(), &MainWindow::closing, this, &Game::shutDown);
}

void Game::start()
{
    guard(FailureId::StartUp, [this] {
        LoadSettings();
        LangFile = languageFilePath(gameConfig.Langue);
        if (gameConfig.UpdateAtStart == FlagTrue) {
            m_window->markUpdateAtStart(true);
            OfferUpdate();
        }
        if (gameConfig.StatsAtStart == FlagTrue) {
            m_window->showStatistics();
            m_window->markStatsAtStart(true);
        }
        m_window->langues();
    });
    tellAboutBackup();
    tellAboutFinishedReset();
    m_started = true;
    // A request to end that came during the start-up is carried out now that
    // it is over, so that the shutdown saves what the start-up read.
    if (m_terminated)
        m_window->close();
}

// The start-up could not read the settings whole and kept the old file: the
// player learns where the counts are, after the failure report.
void Game::tellAboutBackup()
{
    const QString backup = settingsBackupKeptAtLoad();
    if (backup.isEmpty())
        return;
    Dialogs::inform(Dialogs::Icon::Information, LangTextOrEnglish(MainSection, QStringLiteral("BackupTitre")),
                    LangTextOrEnglish(MainSection, QStringLiteral("BackupMess")) + QStringLiteral("\r\n")
                        + QDir::toNativeSeparators(backup));
}

// A reset that the last run began but could not end has been ended now: the
// player asked for it, and learns that it is done.
void Game::tellAboutFinishedReset()
{
    if (!settingsResetFinishedAtLoad())
        return;
    Dialogs::inform(Dialogs::Icon::Information, LangTextOrEnglish(MainSection, QStringLiteral("ResetTitre")),
                    LangTextOrEnglish(MainSection, QStringLiteral("ResetFiniMess")));
}

void Game::shutDown()
{
    // Closing can be asked more than once (title bar, Quit, a signal): save once.
    if (std::exchange(m_shutDown, true))
        return;
    guard(FailureId::Shutdown, [this] {
        m_window->closeOtherWindows();
        SaveSettings();
    });
}

void Game::terminate()
{
    m_terminated = true;
    if (m_started)
        m_window->close();
    QCoreApplication::exit(0);
}

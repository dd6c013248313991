#pragma once

#include "ui/mainwindow.h"

#include <QObject>

#include <memory>

// The life of the program: the start-up that runs before the main window
// appears, and the shutdown that runs when it closes. main() drives it; the
// window only builds its widgets and runs its commands.
class Game : public QObject
{
    Q_OBJECT
public:
    Game();

    MainWindow &window() { return *m_window; }

    // Settings, language, the update check and the statistics at start, then
    // the window's captions. A failure ends the start-up where it happened.
    void start();

    // Closes every window and saves the settings; runs once, whatever asks.
    void shutDown();

    // A logout or kill: closes the game as the Quit command does, from any
    // running loop (a message box, a download), and leaves those loops.
    void terminate();
    bool isTerminated() const { return m_terminated; }

private:
    void tellAboutBackup();
    void tellAboutFinishedReset();

    // Made by the game and gone with it, after its shutdown has run.
    std::unique_ptr<MainWindow> m_window;
    bool m_started = false;
    bool m_shutDown = false;
    bool m_terminated = false;
};

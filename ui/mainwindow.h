#pragma once

#include "core/commandline.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;
class QPushButton;
class QRadioButton;
class AboutWindow;
class LanguageWindow;
class StatsWindow;

// "Main": the game's table, its menus and commands. Closing it ends the game.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    // Sets every caption of the window from the active language.
    void langues();

    // The statistics window, created (hidden, loaded) when it does not exist.
    StatsWindow *statisticsWindow();

    void toss();

    // Shows the statistics window, bringing it to the front if it is open.
    void showStatistics();

    // The check marks of the two start-up options.
    void markUpdateAtStart(bool on);
    void markStatsAtStart(bool on);

    // Opens the law-of-large-numbers window, or brings it to the front.
    void showLab();

    // Opens the classroom as launch asks (the menu's defaults, or the command
    // line's), or brings an open one to the front.
    void showClassroom(const ClassroomLaunch &launch = {});

    // Closes the statistics window (also when hidden), the language chooser,
    // the About window, the law-of-large-numbers window and the classroom.
    void closeOtherWindows();

signals:
    // The window is closing: the game shuts down.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createTable();
    void createMenus();
    void fitTable();

    void askOption(qint16 &flag, QAction *item, const char *questionKey);
    void resetStatisticsAsked();
    void reloadStatistics();
    void showLanguages();
    void showAbout();
    void donate();
    void runUpdater();

    QRadioButton *m_pile = nullptr;
    QRadioButton *m_face = nullptr;
    QPushButton *m_toss = nullptr;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_optionMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_quit = nullptr;
    QAction *m_language = nullptr;
    QAction *m_updateAtStart = nullptr;
    QAction *m_statistics = nullptr;
    QAction *m_statsAtStart = nullptr;
    QAction *m_lab = nullptr;
    QAction *m_classroom = nullptr;
    QAction *m_resetStatistics = nullptr;
    QAction *m_donate = nullptr;
    QAction *m_update = nullptr;
    QAction *m_about = nullptr;

    QPointer<StatsWindow> m_statsWindow;
    QPointer<LanguageWindow> m_languageWindow;
    QPointer<AboutWindow> m_aboutWindow;
    QPointer<QWidget> m_labWindow;
    QPointer<QWidget> m_classroomWindow;
};

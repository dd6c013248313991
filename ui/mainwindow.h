#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QMenu;
class QPushButton;
class QRadioButton;
class AboutWindow;
class LanguageWindow;
class StatsWindow;

// "Main": the game's table. Creating it runs the start-up, closing it the shutdown.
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createTable();
    void createMenus();
    void startUp();
    void shutDown();

    void askOption(qint16 &flag, QAction *item, const char *questionKey);
    void showStatistics();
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
    QAction *m_donate = nullptr;
    QAction *m_update = nullptr;
    QAction *m_about = nullptr;

    QPointer<StatsWindow> m_statsWindow;
    QPointer<LanguageWindow> m_languageWindow;
    QPointer<AboutWindow> m_aboutWindow;
    bool m_shutDown = false;
};

#include "ui/mainwindow.h"

#include "core/failure.h"
#include "core/gameconfig.h"
#include "core/toss.h"
#include "platform/appfolder.h"
#include "platform/filehelpers.h"
#include "platform/launcher.h"
#include "product.h"
#include "services/dialogs.h"
#include "services/tossplay.h"
#include "services/update.h"
#include "settings/language.h"
#include "settings/settingsfile.h"
#include "ui/aboutwindow.h"
#include "ui/classroomopener.h"
#include "ui/labopener.h"
#include "ui/languagewindow.h"
#include "ui/look.h"
#include "ui/statswindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString mainText(const char *key)
{
    return LangText(MainSection, QLatin1String(key));
}

QAction *makeItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

void addSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

// The table and its controls where they were drawn, in twips.
constexpr QSize TableTwips(2040, 945);
constexpr QRect PileTwips(233, 120, 735, 255);
constexpr QRect FaceTwips(1073, 120, 735, 255);
constexpr QRect TossTwips(263, 480, 1455, 375);

QRect inPixels(const QRect &twipsGeometry)
{
    return twipsRect(twipsGeometry.x(), twipsGeometry.y(), twipsGeometry.width(), twipsGeometry.height());
}

// Shows a window that may be hidden or behind others, without loading it again.
void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Virolo"));
    makeFixedWindow(this, false);
    createTable();
    createMenus();
    // The menu bar's height is known only now: the table keeps its size below it.
    setFixedSize(sizeHint());
    centreOnScreen(this);
}

void MainWindow::createTable()
{
    auto *table = new QWidget(this);
    table->setObjectName(QStringLiteral("table"));
    table->setFixedSize(twipsSize(TableTwips.width(), TableTwips.height()));
    paintGreen(table);
    setCentralWidget(table);

    m_pile = new QRadioButton(QStringLiteral("&Pile"), table);
    m_pile->setObjectName(QStringLiteral("Pile"));
    m_pile->setGeometry(inPixels(PileTwips));
    m_pile->setChecked(true);
    m_face = new QRadioButton(QStringLiteral("&Face"), table);
    m_face->setObjectName(QStringLiteral("Face"));
    m_face->setGeometry(inPixels(FaceTwips));
    for (QRadioButton *choice : {m_pile, m_face})
        paintGreen(choice);

    m_toss = new QPushButton(QStringLiteral("&Lancer la Pi\u00E8ce"), table);
    m_toss->setObjectName(QStringLiteral("lancer"));
    m_toss->setGeometry(inPixels(TossTwips));
    m_toss->setDefault(true);

    setTabOrder(m_pile, m_face);
    setTabOrder(m_face, m_toss);
    connect(m_toss, &QPushButton::clicked, this, &MainWindow::toss);
    showFocusMarks(table);
}

void MainWindow::createMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&Fichier"));
    m_fileMenu->setObjectName(QStringLiteral("fichier"));
    m_quit = makeItem(m_fileMenu, "Exit1", QStringLiteral("&Quitter"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));

    m_optionMenu = menuBar()->addMenu(QStringLiteral("&Option"));
    m_optionMenu->setObjectName(QStringLiteral("option1"));
    m_language = makeItem(m_optionMenu, "langue", QStringLiteral("&Langue"));
    m_updateAtStart = makeItem(m_optionMenu, "updatstart", QStringLiteral("&Update"));
    addSeparator(m_optionMenu, "trait2");
    m_statistics = makeItem(m_optionMenu, "stat", QStringLiteral("&Statistique"));
    // Beyond the original menu: the law-of-large-numbers window.
    m_lab = makeItem(m_optionMenu, "labo", QStringLiteral("Loi des grands nombres\u2026"));
    m_lab->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // And the classroom, where pupils join from their browsers.
    m_classroom = makeItem(m_optionMenu, "classe", QStringLiteral("Classe\u2026"));
    m_classroom->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_statsAtStart = makeItem(m_optionMenu, "statdem", QStringLiteral("Stats au &d\u00E9marage"));
    m_resetStatistics = makeItem(m_optionMenu, "statraz", QStringLiteral("&Remettre \u00E0 z\u00E9ro\u2026"));

    m_helpMenu = menuBar()->addMenu(QStringLiteral("&Aide"));
    m_helpMenu->setObjectName(QStringLiteral("Aide"));
    m_donate = makeItem(m_helpMenu, "mnu_don", QStringLiteral("Faire un don"));
    addSeparator(m_helpMenu, "traitx");
    m_update = makeItem(m_helpMenu, "update", QStringLiteral("&Update"));
    addSeparator(m_helpMenu, "trait");
    m_about = makeItem(m_helpMenu, "apropos", QStringLiteral("A &propos"));

    for (QAction *option : {m_updateAtStart, m_statsAtStart})
        option->setCheckable(true);

    // Each command runs under its own guard: a failure is reported, never passed on.
    auto command = [this](QAction *item, qint16 id, std::function<void()> run) {
        connect(item, &QAction::triggered, this, [id, run] { guard(id, run); });
    };
    command(m_quit, FailureId::QuitCommand, [this] { close(); });
    command(m_language, FailureId::LanguageCommand, [this] { showLanguages(); });
    command(m_updateAtStart, FailureId::UpdateAtStartCommand,
            [this] { askOption(gameConfig.UpdateAtStart, m_updateAtStart, "OptUpd"); });
    command(m_statistics, FailureId::StatisticsCommand, [this] { showStatistics(); });
    command(m_statsAtStart, FailureId::StatsAtStartCommand,
            [this] { askOption(gameConfig.StatsAtStart, m_statsAtStart, "OptStat"); });
    command(m_resetStatistics, FailureId::ResetCommand, [this] { resetStatisticsAsked(); });
    command(m_donate, FailureId::DonateCommand, [] { OpenAddress(QString::fromUtf8(Product::DonatePage)); });
    command(m_update, FailureId::UpdateCommand, [this] { runUpdater(); });
    command(m_about, FailureId::AboutCommand, [this] { showAbout(); });
    command(m_lab, FailureId::LabCommand, [this] { showLab(); });
    command(m_classroom, FailureId::ClassroomCommand, [this] { showClassroom(); });
}

void MainWindow::langues()
{
    guard(FailureId::MainCaptions, [this] {
        const QList<QPair<QMenu *, const char *>> menus = {
            {m_fileMenu, "Fichier"}, {m_optionMenu, "Options"}, {m_helpMenu, "Aide"}};
        for (const auto &[menu, key] : menus)
            menu->setTitle(mainText(key));
        const QList<QPair<QAction *, const char *>> items = {
            {m_quit, "Quitter"}, {m_language, "Langues"}, {m_updateAtStart, "UpdateAtStart"},
            {m_statistics, "Stats"}, {m_statsAtStart, "StatAtStart"}, {m_donate, "Don"},
            {m_update, "Update"}, {m_about, "About"}};
        for (const auto &[item, key] : items)
            item->setText(mainText(key));
        m_resetStatistics->setText(LangTextOrEnglish(MainSection, QStringLiteral("Reset")));
        // A later addition: a language file made before it shows the English text.
        m_lab->setText(LangTextOrEnglish(MainSection, QStringLiteral("Labo")));
        m_classroom->setText(LangTextOrEnglish(MainSection, QStringLiteral("Classe")));
        for (QWidget *window : {m_labWindow.data(), m_classroomWindow.data()}) {
            QEvent changed(QEvent::LanguageChange);
            if (window)
                QCoreApplication::sendEvent(window, &changed);
        }
        m_toss->setText(mainText("Lancer"));
        m_pile->setText(mainText("Pile"));
        m_face->setText(mainText("Face"));
        fitTable();
        for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_toss),
                                        static_cast<QAbstractButton *>(m_pile),
                                        static_cast<QAbstractButton *>(m_face)})
            nameForAssistiveTools(button, button->text());
    });
}

// Captions longer than the French ones get the room they need: a side's
// caption widens into the space beside it, and menu titles wider than the
// table widen the window, with the table's controls kept in its middle.
void MainWindow::fitTable()
{
    const int drawnWidth = twips(TableTwips.width());
    const int width = qMax(drawnWidth, menuTitlesWidth(menuBar()));
    const int shift = (width - drawnWidth) / 2;
    centralWidget()->setFixedWidth(width);
    m_pile->setGeometry(inPixels(PileTwips).translated(shift, 0));
    m_face->setGeometry(inPixels(FaceTwips).translated(shift, 0));
    m_toss->setGeometry(inPixels(TossTwips).translated(shift, 0));
    widenToFit(m_pile, m_pile->width(), m_face->x());
    widenToFit(m_face, m_face->width(), width);
    setFixedSize(sizeHint());
    if (!isVisible())
        centreOnScreen(this);
}

void MainWindow::toss()
{
    const CoinSide guess = m_face->isChecked() ? CoinSide::Face : CoinSide::Pile;
    playToss(guess, [this] { statisticsWindow()->calcul(); });
}

StatsWindow *MainWindow::statisticsWindow()
{
    if (!m_statsWindow)
        m_statsWindow = new StatsWindow;
    return m_statsWindow;
}

void MainWindow::askOption(qint16 &flag, QAction *item, const char *questionKey)
{
    const bool yes = Dialogs::ask(Dialogs::Icon::None, mainText("OptionsTitre"), mainText(questionKey));
    flag = toFlag(yes);
    item->setChecked(yes);
}

void MainWindow::resetStatisticsAsked()
{
    const bool yes = Dialogs::ask(Dialogs::Icon::Exclamation,
                                  LangTextOrEnglish(MainSection, QStringLiteral("ResetTitre")),
                                  LangTextOrEnglish(MainSection, QStringLiteral("ResetMess")),
                                  Dialogs::DefaultAnswer::No);
    if (!yes)
        return;
    resetStatistics();
    reloadStatistics();
}

// A window that keeps its cells when there are no figures must be made anew
// to show empty ones; an open one comes back where it was.
void MainWindow::reloadStatistics()
{
    if (!m_statsWindow)
        return;
    const bool shown = m_statsWindow->isVisible();
    const QPoint place = m_statsWindow->pos();
    m_statsWindow->close();
    m_statsWindow = nullptr;
    if (!shown)
        return;
    StatsWindow *window = statisticsWindow();
    window->move(place);
    bringToFront(window);
}

void MainWindow::showStatistics()
{
    StatsWindow *window = statisticsWindow();
    if (!window->isVisible())
        centreOnScreen(window);
    bringToFront(window);
}

void MainWindow::showLanguages()
{
    if (!m_languageWindow) {
        m_languageWindow = new LanguageWindow;
        connect(m_languageWindow, &LanguageWindow::languageChanged, this, &MainWindow::langues);
        centreOnScreen(m_languageWindow);
    }
    bringToFront(m_languageWindow);
}

void MainWindow::showAbout()
{
    if (!m_aboutWindow) {
        m_aboutWindow = new AboutWindow;
        centreOnScreen(m_aboutWindow);
    }
    bringToFront(m_aboutWindow);
}

void MainWindow::showLab()
{
    if (!m_labWindow)
        m_labWindow = openLabWindow();
    if (m_labWindow)
        bringToFront(m_labWindow);
}

void MainWindow::showClassroom(const ClassroomLaunch &launch)
{
    if (!m_classroomWindow)
        m_classroomWindow = openClassroomWindow(launch);
    if (m_classroomWindow)
        bringToFront(m_classroomWindow);
}

void MainWindow::runUpdater()
{
    if (startUpdate())
        close();
}

void MainWindow::markUpdateAtStart(bool on)
{
    m_updateAtStart->setChecked(on);
}

void MainWindow::markStatsAtStart(bool on)
{
    m_statsAtStart->setChecked(on);
}

void MainWindow::closeOtherWindows()
{
    for (QWidget *window : {static_cast<QWidget *>(m_statsWindow.data()),
                            static_cast<QWidget *>(m_languageWindow.data()),
                            static_cast<QWidget *>(m_aboutWindow.data()), m_labWindow.data(),
                            m_classroomWindow.data()}) {
        if (window)
            window->close();
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    emit closing();
    event->accept();
}

// Enter tosses from anywhere on the table, as a dialog's default button would;
// the choices pass the key on to here.
void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool onTable = centralWidget()->isAncestorOf(focusWidget());
    if (enter && onTable && !(event->modifiers() & ~Qt::KeypadModifier))
        m_toss->click();
    else
        QMainWindow::keyPressEvent(event);
}

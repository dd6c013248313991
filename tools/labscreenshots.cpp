// Opens the law-of-large-numbers window in one language through the game's
// Options menu, and saves pictures of it: a billion tosses, the same in
// projector mode, the player's own tosses, and a thousand samples of a
// thousand tosses, in the window and on the projector; with "projector"
// after the folder and prefix, the projector alone (the tour at double
// scale). Run under Xvfb by scripts/screenshots.sh.
#include "lab/labhelp.h"
#include "lab/labwindow.h"
#include "ui/game.h"
#include "ui/labopener.h"
#include "shooting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

using namespace Shooting;

void waitIdle(LabWindow *lab)
{
    settle(100);
    while (lab->isBusy() || lab->isDrawing())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
}

void press(LabWindow *lab, Qt::Key key)
{
    QApplication::setActiveWindow(lab);
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : lab;
    QTest::keyClick(target, key);
    QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!setUp(argc, argv, "virolo_labscreenshots"))
        return 2;

    useLinkedLab([](const LabHost &host) -> QWidget * { return new LabWindow(host); });

    Game game;
    game.start();
    MainWindow &main = game.window();
    main.show();
    main.findChild<QAction *>(QStringLiteral("labo"))->trigger();
    LabWindow *lab = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<LabWindow *>(window))
            lab = found;
    }
    lab->resize(1100, 740);
    lab->move(20, 20);

    const bool projectorOnly = argc > 3 && QByteArray(argv[3]) == "projector";
    auto *seed = lab->findChild<QLineEdit *>(QStringLiteral("seed"));
    seed->setText(QStringLiteral("2026"));
    emit seed->editingFinished();
    press(lab, Qt::Key_7);
    press(lab, Qt::Key_Space);
    waitIdle(lab);
    if (!projectorOnly)
        shootWindow(lab, QStringLiteral("lab"));

    press(lab, Qt::Key_F11);
    // As a desktop's window manager would, which Xvfb has none of.
    lab->setGeometry(lab->screen()->geometry());
    settle(800);
    shootWindow(lab, QStringLiteral("lab-projector"));
    press(lab, Qt::Key_Escape);
    if (projectorOnly)
        return 0;
    settle();

    press(lab, Qt::Key_M);
    waitIdle(lab);
    shootWindow(lab, QStringLiteral("lab-my-tosses"));

    // A thousand samples of a thousand tosses, from the seed of the billion.
    press(lab, Qt::Key_E);
    waitIdle(lab);
    for (int more = 0; more < 3; ++more) // from 100 to 200, 500, 1 000
        press(lab, Qt::Key_K);
    waitIdle(lab);
    shootWindow(lab, QStringLiteral("lab-samples"));
    press(lab, Qt::Key_F11);
    lab->setGeometry(lab->screen()->geometry());
    settle(800);
    shootWindow(lab, QStringLiteral("lab-samples-projector"));
    press(lab, Qt::Key_Escape);
    settle();

    // The help, over the window.
    press(lab, Qt::Key_S);
    waitIdle(lab);
    press(lab, Qt::Key_F1);
    settle(500);
    shootWindow(lab->help(), QStringLiteral("lab-help"));
    lab->help()->close();
    settle();

    // A lesson's opening on the projector: a new run, one toss a second.
    press(lab, Qt::Key_F11);
    lab->setGeometry(lab->screen()->geometry());
    press(lab, Qt::Key_N);
    waitIdle(lab);
    press(lab, Qt::Key_T);
    QElapsedTimer slow;
    slow.start();
    while (lab->lastView().run.n() < 6 && slow.elapsed() < 15000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(600);
    shootWindow(lab, QStringLiteral("lab-slow"));
    press(lab, Qt::Key_T);
    return 0;
}

#include "core/commandline.h"
#include "core/failure.h"
#include "platform/termination.h"
#include "ui/application.h"
#include "ui/game.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The modes without a window never touch the display.
    if (commandModeOf(argumentList(argc, argv)) == CommandMode::CommandLine) {
        QCoreApplication app(argc, argv);
        return runCommandLine(QCoreApplication::arguments(), stdout, stderr);
    }

    QApplication app(argc, argv);
    setUpApplication();

    Game game;
    // A logout or kill closes the game like the Quit command: the counts are
    // saved. It may come during start-up, while the update check waits.
    onTerminationRequest([&game] { game.terminate(); });
    game.start();
    if (game.isTerminated())
        return 0;
    game.window().show();
    if (const auto classroom = classroomLaunchOf(QCoreApplication::arguments()))
        guard(FailureId::ClassroomCommand, [&] { game.window().showClassroom(*classroom); });
    return app.exec();
}

#include "platform/termination.h"
#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    // A logout or kill closes the game like the Quit command: the counts are
    // saved. It may come during start-up, while the update check waits.
    bool terminated = false;
    QPointer<MainWindow> mainWindow;
    onTerminationRequest([&] {
        terminated = true;
        if (mainWindow)
            mainWindow->close();
        // Leaves every running loop (a message box, a download in progress).
        QApplication::exit(0);
    });

    MainWindow window;
    mainWindow = &window;
    if (terminated) {
        window.close();
        return 0;
    }
    window.show();
    return app.exec();
}

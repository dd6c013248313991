#include "platform/termination.h"
#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    MainWindow window;
    // A logout or kill closes the game like the Quit command: the counts are saved.
    onTerminationRequest([&window] { window.close(); });
    window.show();
    return app.exec();
}

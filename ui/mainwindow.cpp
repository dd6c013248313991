#include "ui/mainwindow.h"

#include "core/failure.h"
#include "settings/settingsfile.h"

#include <QCloseEvent>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Virolo"));
    guard(FailureId::StartUp, [] { LoadSettings(); });
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    guard(FailureId::Shutdown, [] { SaveSettings(); });
    event->accept();
}

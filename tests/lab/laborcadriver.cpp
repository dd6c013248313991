// Opens the lab window on private files in one language, for a screen
// reader to listen to: check_orca.sh presses its keys as a player would and
// reads what Orca says from its debug log. Each sentence the window says is
// printed too, so that the script can compare.
#include "interfaces/labmodule.h"
#include "lab/labaccessible.h"
#include "lab/labwindow.h"
#include "platform/appfolder.h"
#include "settings/language.h"
#include "ui/application.h"
#include "ui/labopener.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    setApplicationFolder(QStringLiteral(VIROLO_APP_DIR));
    setUpApplication();
    LangFile = languageFilePath(QString::fromLocal8Bit(argv[1]));

    QTemporaryDir dir;
    LabHost host = gameLabHost();
    host.statePath = dir.filePath(QStringLiteral("lab.ini"));
    host.historyPath = dir.filePath(QStringLiteral("tosses.csv"));
    host.inform = [](const QString &, const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    QFile state(host.statePath);
    state.open(QIODevice::WriteOnly);
    state.write("[Virolo v2 - Lab]\nSeed=2026\nBatch=1000\n");
    state.close();

    auto *window = new LabWindow(host);
    QObject::connect(window->announcer(), &LabAnnouncer::said, [](const QString &sentence) {
        std::printf("said: %s\n", qUtf8Printable(sentence));
        std::fflush(stdout);
    });
    QObject::connect(window, &QObject::destroyed, &app, &QApplication::quit);
    window->show();
    return app.exec();
}

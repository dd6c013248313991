#pragma once

// What the two screenshot tours share: where the pictures go, and how a window
// is waited for and taken. Run under Xvfb by scripts/screenshots.sh.
#include "platform/appfolder.h"
#include "ui/application.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace Shooting {

inline QString outputFolder;
inline QString prefix;
// The pictures to save, by name; empty for all of them.
inline QStringList wanted;

// Lets the windows draw and the window manager frame them.
inline void settle(int ms = 300)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Saves that part of the screen as OUTPUT_FOLDER/PREFIX-name.png.
inline void shoot(const QRect &area, const QString &name)
{
    if (!wanted.isEmpty() && !wanted.contains(name))
        return;
    settle();
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect onScreen = area.intersected(screen->geometry());
    const QPixmap picture = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
    const QString path = outputFolder + u'/' + prefix + u'-' + name + QStringLiteral(".png");
    picture.save(path);
    std::printf("%s\n", qPrintable(path));
}

// A window with its frame and a little of what lies around it.
inline void shootWindow(QWidget *window, const QString &name)
{
    settle();
    shoot(window->frameGeometry().adjusted(-4, -4, 4, 4), name);
}

// The top-level window of that class, once a menu item has opened it.
template <typename Window>
Window *openedWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<Window *>(window))
            return found;
    }
    return nullptr;
}

// Reads OUTPUT_FOLDER PREFIX [NAME,NAME...] and sets the game up on the build
// tree's own files. False, with the usage printed, when the arguments are missing.
inline bool setUp(int argc, char *argv[], const char *program)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER PREFIX [PICTURE,PICTURE...]\n", program);
        return false;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    prefix = QString::fromLocal8Bit(argv[2]);
    if (argc > 3)
        wanted = QString::fromLocal8Bit(argv[3]).split(u',', Qt::SkipEmptyParts);
    QDir().mkpath(outputFolder);
    setApplicationFolder(QStringLiteral(VIROLO_APP_DIR));
    setUpApplication();
    return true;
}

} // namespace Shooting

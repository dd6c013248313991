#pragma once

// What the tests of the game's window modules (the lab, the classroom) check
// the same way: a module missing, a file that is no such module, and the
// libraries a process has loaded.
#include "failurerecorder.h"
#include "scripteddialogs.h"
#include "testfiles.h"
#include "ui/game.h"
#include "ui/gamefixture.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Whether the library is mapped into this process.
inline bool libraryLoaded(const char *name)
{
    return readBytes(QStringLiteral("/proc/self/maps")).contains(name);
}

inline QAction *menuItem(MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// The visible top-level window of that object name, or nullptr.
inline QWidget *shownWindow(const char *objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(objectName) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Without its module file, the menu item says so each time, with the file's
// path, as an exclamation titled title, and the game plays on.
inline void checkMissingModuleIsSaidEachTime(const char *item, const QString &title, const QString &modulePath)
{
    QVERIFY(!QFileInfo::exists(modulePath));
    GameFixture fixture;
    fixture.writeSettings(settingsWith("English", "False"));
    ScriptedDialogs dialogs;
    Game game;
    game.start();
    for (int time = 1; time <= 2; ++time) {
        menuItem(game.window(), item)->trigger();
        QCOMPARE(dialogs.messages.size(), time);
    }
    const auto &message = dialogs.messages.first();
    QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(message.title, title);
    QVERIFY2(message.text.endsWith(QStringLiteral("\r\n") + modulePath), qPrintable(message.text));
}

// A module file that cannot be used is refused at load, with a reason:
// missing, not a library, or a library without the entry (notModule).
using ModuleLoader = std::function<bool(const QString &path, QString &problem)>;

inline void unusableModuleRows()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("missing.so");
    QTest::newRow("not a library") << QStringLiteral("text.so");
}

inline void checkUnusableModule(const QString &name, const ModuleLoader &load)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("text.so")), "not an ELF file\n");
    QString problem;
    QVERIFY(!load(QFileInfo(name).isAbsolute() ? name : dir.filePath(name), problem));
    QVERIFY(!problem.isEmpty());
}

// A language file made before the module shows its menu item's English caption.
inline void checkOlderLanguageFileShowsEnglish(const char *item, const QString &english)
{
    GameFixture fixture;
    writeBytes(fixture.appDir.filePath(QStringLiteral("Langues/Ancien.lng")),
               "[Kasto - Virolo - Main]\nStats=&Statistiques\n");
    fixture.writeSettings(settingsWith("Ancien", "False"));
    ScriptedDialogs dialogs;
    Game game;
    game.start();
    QCOMPARE(menuItem(game.window(), item)->text(), english);
}

struct ModuleWindowCheck
{
    const char *item;
    const char *objectName;
    QString englishTitle;
    QString frenchTitle;
};

// The module's window, through its menu item in a game with 5 tosses
// counted: a window of its own, not above the others, the same one when
// asked again, in the language chosen; quitting closes it with the other
// windows and saves the game's counts as they were. afterQuit then checks
// what the module keeps.
inline void checkModuleWindowThroughTheMenu(const ModuleWindowCheck &check, const std::function<void()> &afterQuit)
{
    GameFixture fixture;
    fixture.writeSettings(settingsWith("English", "False", 5, 3, 2));
    ScriptedDialogs dialogs;
    FailureRecorder failures;
    Game game;
    game.start();
    MainWindow &main = game.window();
    main.show();
    menuItem(main, check.item)->trigger();
    QWidget *window = shownWindow(check.objectName);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), check.englishTitle);
    QVERIFY(window->isWindow());
    QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));

    // Asked again, the same window comes to the front.
    menuItem(main, check.item)->trigger();
    int shown = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        shown += widget->objectName() == QLatin1String(check.objectName) ? 1 : 0;
    QCOMPARE(shown, 1);

    // It follows the language chooser.
    fixture.useLanguage(QStringLiteral("Francais"));
    main.langues();
    QCOMPARE(window->windowTitle(), check.frenchTitle);

    QPointer<QWidget> guard(window);
    menuItem(main, "Exit1")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    afterQuit();
    QVERIFY(fixture.savedSettings().contains("TirageTotal=5\r\n"));
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(failures.reports.isEmpty());
}

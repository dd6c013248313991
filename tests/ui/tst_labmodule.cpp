#include "failurerecorder.h"
#include "scripteddialogs.h"
#include "ui/gamefixture.h"
#include "ui/game.h"
#include "ui/labopener.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

// Whether Qt Charts is mapped into this process.
bool chartsLoaded()
{
    return readBytes(QStringLiteral("/proc/self/maps")).contains("libQt6Charts");
}

QAction *item(MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

QWidget *labWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"Labo" && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// The game's way to its law-of-large-numbers window: the module built beside
// the game, loaded when the player first opens the lab. This test links
// neither the window nor Qt Charts, and its executable has no module beside it.
class TestLabModule : public QObject
{
    Q_OBJECT

private slots:
    void init() { useLinkedLab(nullptr); }

    void cleanup() { deleteWindows(); }

    // First, while nothing has loaded the module yet.
    void startingTheGameLoadsNoCharts()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        game.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window()));
        for (const char *name : {"stat", "langue", "apropos"})
            item(game.window(), name)->trigger();
        QVERIFY(!chartsLoaded());
    }

    void theItemFollowsStatistics()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        QAction *lab = item(game.window(), "labo");
        QCOMPARE(lab->text(), QStringLiteral("Loi des grands nombres\u2026")); // before the captions
        game.start();
        const QList<QAction *> options = game.window().findChild<QMenu *>(QStringLiteral("option1"))->actions();
        QCOMPARE(options.indexOf(lab), options.indexOf(item(game.window(), "stat")) + 1);
        QCOMPARE(lab->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        QCOMPARE(lab->text(), LangText(MainSection, QStringLiteral("Labo")));
        QCOMPARE(lab->text(), QStringLiteral("Loi des &grands nombres\u2026"));
    }

    // A language file made before the lab shows the English caption.
    void anOlderLanguageFileShowsTheEnglishCaption()
    {
        GameFixture fixture;
        writeBytes(fixture.appDir.filePath(QStringLiteral("Langues/Ancien.lng")),
                   "[Kasto - Virolo - Main]\nStats=&Statistiques\n");
        fixture.writeSettings(settingsWith("Ancien", "False"));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        QCOMPARE(item(game.window(), "labo")->text(), QStringLiteral("Law of large &numbers\u2026"));
    }

    void aMissingModuleIsSaidEachTime()
    {
        QVERIFY(!QFileInfo::exists(labModulePath()));
        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "False"));
        ScriptedDialogs dialogs;
        FailureRecorder failures;
        Game game;
        game.start();
        for (int time = 1; time <= 2; ++time) {
            item(game.window(), "labo")->trigger();
            QCOMPARE(dialogs.messages.size(), time);
        }
        const auto &message = dialogs.messages.first();
        QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
        QCOMPARE(message.title, QStringLiteral("Law of large numbers"));
        QVERIFY2(message.text.endsWith(QStringLiteral("\r\n") + labModulePath()), qPrintable(message.text));
        QVERIFY(failures.reports.isEmpty());
        QVERIFY(!labWindow());
        QVERIFY(!chartsLoaded());
    }

    void theBuiltModuleOpensTheLab()
    {
        QString problem;
        const LabEntry entry = loadLabModule(QStringLiteral(LAB_MODULE), problem);
        QVERIFY2(entry, qPrintable(problem));
        QVERIFY(chartsLoaded());
        useLinkedLab(entry);

        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "False", 5, 3, 2));
        ScriptedDialogs dialogs;
        FailureRecorder failures;
        Game game;
        game.start();
        MainWindow &main = game.window();
        main.show();
        item(main, "labo")->trigger();
        QWidget *lab = labWindow();
        QVERIFY(lab);
        QCOMPARE(lab->windowTitle(), QStringLiteral("Law of large numbers"));
        QVERIFY(lab->isWindow());
        QVERIFY(!(lab->windowFlags() & Qt::WindowStaysOnTopHint));

        // Asked again, the same window comes to the front.
        item(main, "labo")->trigger();
        int shown = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            shown += widget->objectName() == u"Labo" ? 1 : 0;
        QCOMPARE(shown, 1);

        // It follows the language chooser.
        fixture.useLanguage(QStringLiteral("Francais"));
        main.langues();
        QCOMPARE(lab->windowTitle(), QStringLiteral("Loi des grands nombres"));

        // Quitting closes it with the other windows; it keeps its own state
        // beside the settings, which keep theirs.
        QPointer<QWidget> guard(lab);
        item(main, "Exit1")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        QVERIFY(readBytes(labStatePath()).startsWith("[Virolo v2 - Lab]\n"));
        QCOMPARE(QFileInfo(labStatePath()).absolutePath(), QFileInfo(settingsFilePath()).absolutePath());
        QVERIFY(fixture.savedSettings().contains("TirageTotal=5\r\n"));
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(failures.reports.isEmpty());
    }

    void unusableModules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.so");
        QTest::newRow("not a library") << QStringLiteral("text.so");
        QTest::newRow("a library without the entry") << QStringLiteral(NOT_LAB_MODULE);
    }

    void unusableModules()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("text.so")), "not an ELF file\n");
        QString problem;
        QVERIFY(!loadLabModule(QFileInfo(name).isAbsolute() ? name : dir.filePath(name), problem));
        QVERIFY(!problem.isEmpty());
    }
};

QTEST_MAIN(TestLabModule)
#include "tst_labmodule.moc"

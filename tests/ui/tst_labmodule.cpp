#include "failurerecorder.h"
#include "ui/labopener.h"
#include "ui/moduletests.h"

#include <QMenu>

namespace {

// Whether Qt Charts is mapped into this process.
bool chartsLoaded()
{
    return libraryLoaded("libQt6Charts");
}

QAction *item(MainWindow &window, const char *name)
{
    return menuItem(window, name);
}

QWidget *labWindow()
{
    return shownWindow("Labo");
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
        checkOlderLanguageFileShowsEnglish("labo", QStringLiteral("Law of large &numbers\u2026"));
    }

    void aMissingModuleIsSaidEachTime()
    {
        FailureRecorder failures;
        checkMissingModuleIsSaidEachTime("labo", QStringLiteral("Law of large numbers"), labModulePath());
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

        // It keeps its own state beside the settings, which keep theirs.
        checkModuleWindowThroughTheMenu({"labo", "Labo", QStringLiteral("Law of large numbers"),
                                         QStringLiteral("Loi des grands nombres")}, [] {
            QVERIFY(readBytes(labStatePath()).startsWith("[Virolo v2 - Lab]\n"));
            QCOMPARE(QFileInfo(labStatePath()).absolutePath(), QFileInfo(settingsFilePath()).absolutePath());
        });
    }

    void unusableModules_data()
    {
        unusableModuleRows();
        QTest::newRow("a library without the entry") << QStringLiteral(NOT_LAB_MODULE);
    }

    void unusableModules()
    {
        QFETCH(QString, name);
        checkUnusableModule(name, [](const QString &path, QString &problem) {
            return loadLabModule(path, problem) != nullptr;
        });
    }
};

QTEST_MAIN(TestLabModule)
#include "tst_labmodule.moc"

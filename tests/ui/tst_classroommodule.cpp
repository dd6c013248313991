#include "failurerecorder.h"
#include "ui/classroomopener.h"
#include "ui/labopener.h"
#include "ui/moduletests.h"

#include <QMenu>

namespace {

// The libraries that only the classroom brings.
bool classroomLibrariesLoaded()
{
    return libraryLoaded("libQt6WebSockets") || libraryLoaded("libqrencode");
}

QAction *item(MainWindow &window, const char *name)
{
    return menuItem(window, name);
}

QWidget *classroomWindow()
{
    return shownWindow("Classe");
}

} // namespace

// The game's way to its classroom: the module built beside the game, loaded
// when the teacher first opens it. This test links neither the window nor
// Qt WebSockets, and its executable has no module beside it.
class TestClassroomModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("VIROLO_CLASSROOM_LOOPBACK", "1"); }
    void init() { useLinkedClassroom(nullptr); }

    void cleanup() { deleteWindows(); }

    // First, while nothing has loaded the module yet.
    void neitherTheGameNorTheLabLoadItsLibraries()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        game.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&game.window()));
        for (const char *name : {"stat", "langue", "apropos"})
            item(game.window(), name)->trigger();
        QString problem;
        const LabEntry lab = loadLabModule(QStringLiteral(LAB_MODULE), problem);
        QVERIFY2(lab, qPrintable(problem));
        useLinkedLab(lab);
        item(game.window(), "labo")->trigger();
        QVERIFY(libraryLoaded("libQt6Charts"));
        QVERIFY(!classroomLibrariesLoaded());
        useLinkedLab(nullptr);
    }

    void theItemFollowsTheLab()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        QAction *classroom = item(game.window(), "classe");
        QCOMPARE(classroom->text(), QStringLiteral("Classe\u2026")); // before the captions
        game.start();
        const QList<QAction *> options = game.window().findChild<QMenu *>(QStringLiteral("option1"))->actions();
        QCOMPARE(options.indexOf(classroom), options.indexOf(item(game.window(), "labo")) + 1);
        QCOMPARE(classroom->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        QCOMPARE(classroom->text(), QStringLiteral("&Classe\u2026"));
        fixture.useLanguage(QStringLiteral("English"));
        game.window().langues();
        QCOMPARE(classroom->text(), QStringLiteral("Classr&oom\u2026"));
    }

    // A language file made before the classroom shows the English caption.
    void anOlderLanguageFileShowsTheEnglishCaption()
    {
        checkOlderLanguageFileShowsEnglish("classe", QStringLiteral("Classr&oom\u2026"));
    }

    void aMissingModuleIsSaidEachTime()
    {
        FailureRecorder failures;
        checkMissingModuleIsSaidEachTime("classe", QStringLiteral("Classroom"), classroomModulePath());
        QVERIFY(failures.reports.isEmpty());
        QVERIFY(!classroomWindow());
        QVERIFY(!classroomLibrariesLoaded());
    }

    void theBuiltModuleOpensTheClassroom()
    {
        QString problem;
        const ClassroomEntry entry = loadClassroomModule(QStringLiteral(CLASSROOM_MODULE), problem);
        QVERIFY2(entry, qPrintable(problem));
        QVERIFY(classroomLibrariesLoaded());
        useLinkedClassroom(entry);

        // The class keeps its own file beside the settings, which keep theirs.
        checkModuleWindowThroughTheMenu({"classe", "Classe", QStringLiteral("Classroom"), QStringLiteral("Classe")}, [] {
            const QStringList classes = QDir(QFileInfo(settingsFilePath()).absolutePath())
                                            .entryList({QStringLiteral("Virolo v2 class *.csv")});
            QCOMPARE(classes.size(), 1);
        });
    }

    void unusableModules_data()
    {
        unusableModuleRows();
        QTest::newRow("a library without the entry") << QStringLiteral(NOT_CLASSROOM_MODULE);
    }

    void unusableModules()
    {
        QFETCH(QString, name);
        checkUnusableModule(name, [](const QString &path, QString &problem) {
            return loadClassroomModule(path, problem) != nullptr;
        });
    }
};

QTEST_MAIN(TestClassroomModule)
#include "tst_classroommodule.moc"

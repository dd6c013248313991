#include "failurerecorder.h"
#include "scripteddialogs.h"
#include "ui/classroomopener.h"
#include "ui/game.h"
#include "ui/gamefixture.h"
#include "ui/labopener.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

QByteArray mapped()
{
    return readBytes(QStringLiteral("/proc/self/maps"));
}

// The libraries that only the classroom brings.
bool classroomLibrariesLoaded()
{
    const QByteArray maps = mapped();
    return maps.contains("libQt6WebSockets") || maps.contains("libqrencode");
}

QAction *item(MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

QWidget *classroomWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"Classe" && widget->isVisible())
            return widget;
    }
    return nullptr;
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

    void cleanup()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            windows.append(widget);
        for (const QPointer<QWidget> &window : std::as_const(windows))
            delete window.data();
    }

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
        QVERIFY(mapped().contains("libQt6Charts"));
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
        GameFixture fixture;
        writeBytes(fixture.appDir.filePath(QStringLiteral("Langues/Ancien.lng")),
                   "[Kasto - Virolo - Main]\nStats=&Statistiques\n");
        fixture.writeSettings(settingsWith("Ancien", "False"));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        QCOMPARE(item(game.window(), "classe")->text(), QStringLiteral("Classr&oom\u2026"));
    }

    void aMissingModuleIsSaidEachTime()
    {
        QVERIFY(!QFileInfo::exists(classroomModulePath()));
        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "False"));
        ScriptedDialogs dialogs;
        FailureRecorder failures;
        Game game;
        game.start();
        for (int time = 1; time <= 2; ++time) {
            item(game.window(), "classe")->trigger();
            QCOMPARE(dialogs.messages.size(), time);
        }
        const auto &message = dialogs.messages.first();
        QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
        QCOMPARE(message.title, QStringLiteral("Classroom"));
        QVERIFY2(message.text.endsWith(QStringLiteral("\r\n") + classroomModulePath()), qPrintable(message.text));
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

        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "False", 5, 3, 2));
        ScriptedDialogs dialogs;
        FailureRecorder failures;
        Game game;
        game.start();
        MainWindow &main = game.window();
        main.show();
        item(main, "classe")->trigger();
        QWidget *classroom = classroomWindow();
        QVERIFY(classroom);
        QCOMPARE(classroom->windowTitle(), QStringLiteral("Classroom"));
        QVERIFY(!(classroom->windowFlags() & Qt::WindowStaysOnTopHint));
        item(main, "classe")->trigger();
        int shown = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            shown += widget->objectName() == u"Classe" ? 1 : 0;
        QCOMPARE(shown, 1);

        fixture.useLanguage(QStringLiteral("Francais"));
        main.langues();
        QCOMPARE(classroom->windowTitle(), QStringLiteral("Classe"));

        // Quitting closes it with the other windows; the class keeps its own
        // file beside the settings, which keep theirs.
        QPointer<QWidget> guard(classroom);
        item(main, "Exit1")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        const QStringList classes = QDir(QFileInfo(settingsFilePath()).absolutePath())
                                        .entryList({QStringLiteral("Virolo v2 class *.csv")});
        QCOMPARE(classes.size(), 1);
        QVERIFY(fixture.savedSettings().contains("TirageTotal=5\r\n"));
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(failures.reports.isEmpty());
    }

    void unusableModules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.so");
        QTest::newRow("not a library") << QStringLiteral("text.so");
        QTest::newRow("a library without the entry") << QStringLiteral(NOT_CLASSROOM_MODULE);
    }

    void unusableModules()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeBytes(dir.filePath(QStringLiteral("text.so")), "not an ELF file\n");
        QString problem;
        QVERIFY(!loadClassroomModule(QFileInfo(name).isAbsolute() ? name : dir.filePath(name), problem));
        QVERIFY(!problem.isEmpty());
    }
};

QTEST_MAIN(TestClassroomModule)
#include "tst_classroommodule.moc"

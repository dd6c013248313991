/*
 * Drives the game's main window through Qt Test, checking accessibility names, keyboard order,
 * captions from language files, the start-up options, shutdown saving, the update item, quitting
 * during a bug report and the language chooser. Every test slot sets up a GameFixture and
 * ScriptedDialogs before constructing Game and calling start(), and only then reads game.window().
 * The checks read the window's widgets, the messages and answers of ScriptedDialogs, the global
 * gameConfig and LangFile, or the settings file as the fixture saved it. Data functions feed rows
 * to their slots, and cleanup runs after each one so no window carries over.
 */
#include "core/toss.h"
#include "failurerecorder.h"
#include "gamefixture.h"
#include "platform/launcher.h"
#include "product.h"
#include "scripteddialogs.h"
#include "scriptedserver.h"
#include "services/failurereport.h"
#include "ui/languagewindow.h"
#include "settings/settingsfile.h"
#include "ui/game.h"
#include "ui/statswindow.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

// Registers CoinSide with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(CoinSide)

#include "mainwindowhelpers.h"

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so top-level windows left by one test are
    // not scanned by the next.
    void cleanup() { closeWindowsAndFreeTheCoin(); }

    void everyControlIsNamedForAssistiveTools_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::newRow("French") << QByteArray("Francais");
        QTest::newRow("English") << QByteArray("English");
    }

    void everyControlIsNamedForAssistiveTools()
    {
        QFETCH(QByteArray, language);
        GameFixture fixture;
        // The settings are written before Game is constructed so that start() reads them.
        fixture.writeSettings(settingsWith(language.constData(), "False", 3, 2, 1));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        // Opens the windows these items lead to, so their controls are among the top-level widgets
        // scanned below.
        for (const char *name : {"stat", "langue", "apropos"})
            item(window, name)->trigger();

        int checked = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (QWidget *control : top->findChildren<QWidget *>()) {
                // Line edits and progress bars are checked even when they take no Tab focus; any
                // other control is checked only if Tab can reach it.
                const bool readable = qobject_cast<QLineEdit *>(control) || qobject_cast<QProgressBar *>(control);
                if (!readable && !(control->focusPolicy() & Qt::TabFocus))
                    continue;
                // Menus, scroll bars and the scroll area's viewport belong to Qt itself and carry
                // no names of the game's.
                if (qobject_cast<QMenu *>(top) || control->inherits("QScrollBar")
                    || control->objectName() == u"qt_scrollarea_viewport")
                    continue;
                ++checked;
                // The object name in the failure message tells which control lacks a name.
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
                QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
            }
        }
        // Keeps the test from passing with nothing checked, as it would if the extra windows
        // failed to open.
        QVERIFY(checked >= 20);
    }

    void keyboardOrderFollowsTheTable()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        auto *pile = window.findChild<QRadioButton *>(QStringLiteral("Pile"));
        auto *face = window.findChild<QRadioButton *>(QStringLiteral("Face"));
        auto *toss = window.findChild<QPushButton *>(QStringLiteral("lancer"));
        QCOMPARE(pile->nextInFocusChain(), face);
        QCOMPARE(face->nextInFocusChain(), toss);
        QVERIFY(toss->isDefault()); // Enter tosses
    }

    // Enter tosses from anywhere on the table, as a default button does: once.
    void enterTosses_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        for (const char *control : {"Pile", "Face", "lancer"}) {
            // Six rows in all: each of the three controls with Return and with keypad Enter.
            QTest::addRow("%s, Return", control) << control << int(Qt::Key_Return);
            QTest::addRow("%s, Enter", control) << control << int(Qt::Key_Enter);
        }
    }

    void enterTosses()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        window.show();
        // Waits for activation so the key event reaches the focused control.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *control = window.findChild<QWidget *>(focus);
        control->setFocus();
        // Face's state is read before the key so a key that also changed the choice is caught.
        const bool faceChosen = window.findChild<QRadioButton *>(QStringLiteral("Face"))->isChecked();
        // Keypad Enter arrives with KeypadModifier, while Return is sent with no modifier.
        QTest::keyClick(control, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // One message and a total of 1 mean exactly one toss, not a default-button press plus a
        // second one.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(gameConfig.TirageTotal, 1);
        // The key chose nothing on its way.
        QCOMPARE(window.findChild<QRadioButton *>(QStringLiteral("Face"))->isChecked(), faceChosen);
    }

    void startsInFrenchWithPileSelected()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        // With no settings written, the configuration equals the defaults.
        QCOMPARE(gameConfig, GameConfig::defaults());
        QVERIFY(window.findChild<QRadioButton *>(QStringLiteral("Pile"))->isChecked());
        // The lower-case "pièce" differs from the built-in caption checked in
        // malformedSettingsKeepTheBuiltInCaptions, so this shows the French file was read.
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("lancer"))->text(), QStringLiteral("&Lancer la pièce"));
        QCOMPARE(window.findChild<QMenu *>(QStringLiteral("option1"))->title(), QStringLiteral("&Options"));
        QCOMPARE(item(window, "Exit1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
        QCOMPARE(window.windowTitle(), QStringLiteral("Virolo"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    // Each item takes the text of its own key from the language file.
    void captionsComeFromTheirKeys_data()
    {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("key");
        // Each pair is an action's object name and its key in MainSection.
        const QList<QPair<const char *, const char *>> items = {
            {"Exit1", "Quitter"}, {"langue", "Langues"}, {"updatstart", "UpdateAtStart"},
            {"stat", "Stats"}, {"statdem", "StatAtStart"}, {"mnu_don", "Don"},
            {"update", "Update"}, {"apropos", "About"}, {"statraz", "Reset"}, {"labo", "Labo"}};
        for (const auto &[name, key] : items)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(key);
    }

    void captionsComeFromTheirKeys()
    {
        QFETCH(QString, itemName);
        QFETCH(QString, key);
        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "False"));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        const QString caption = LangText(MainSection, key);
        // Without this, an empty lookup would match an empty caption and pass.
        QVERIFY(!caption.isEmpty());
        QCOMPARE(item(game.window(), itemName.toLatin1().constData())->text(), caption);
    }

    void options_data()
    {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");

        QTest::newRow("statistics at start: yes") << "statdem" << false << true << "OptStat";
        QTest::newRow("statistics at start: no, was on") << "statdem" << true << false << "OptStat";
        // Answering no when the option was already off must still leave it off and ask once.
        QTest::newRow("statistics at start: no, was off") << "statdem" << false << false << "OptStat";
        QTest::newRow("update at start: yes") << "updatstart" << false << true << "OptUpd";
        QTest::newRow("update at start: no, was on") << "updatstart" << true << false << "OptUpd";
    }

    void options()
    {
        QFETCH(QString, itemName);
        QFETCH(bool, before);
        QFETCH(bool, answer);
        QFETCH(QString, question);

        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        // A reference to whichever global field the row's item controls, so the test sets and then
        // reads that same field.
        qint16 &flag = itemName == u"statdem" ? gameConfig.StatsAtStart : gameConfig.UpdateAtStart;
        QAction *option = window.findChild<QAction *>(itemName);
        // The flag and the check mark are both set to the starting state, since the item's handler
        // may go by either.
        flag = toFlag(before);
        option->setChecked(before);
        // One scripted answer for the single question the item asks.
        dialogs.answers = {answer};

        option->trigger();

        QCOMPARE(dialogs.messages.size(), 1);
        // The question carries no icon, the options title, and the row's question text.
        QCOMPARE(dialogs.messages.first().icon, Dialogs::Icon::None);
        QCOMPARE(dialogs.messages.first().title, LangText(MainSection, QStringLiteral("OptionsTitre")));
        QCOMPARE(dialogs.messages.first().text, LangText(MainSection, question));
        QCOMPARE(flag, toFlag(answer));
        QCOMPARE(option->isChecked(), answer);
    }

    void startUpWithStatisticsAtStart()
    {
        GameFixture fixture;
        fixture.writeSettings(settingsWith("English", "True", 4, 2, 1));
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        // With statistics at start on, the stats window is already shown while the main window is
        // still hidden.
        StatsWindow *stats = openStatsWindow();
        QVERIFY(stats && stats->isVisible());
        QVERIFY(!window.isVisible()); // before the main window appears
        QVERIFY(item(window, "statdem")->isChecked());
        QVERIFY(!item(window, "updatstart")->isChecked());
        QCOMPARE(cell(stats, "Text4"), QStringLiteral("4"));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("lancer"))->text(), QStringLiteral("Toss the &coin"));
    }

    void malformedSettingsKeepTheBuiltInCaptions()
    {
        GameFixture fixture;
        // "perhaps" is neither True nor False, so start-up records one StartUp failure, leaves
        // LangFile empty and keeps the built-in French captions.
        fixture.writeSettings(settingsWith("English", "perhaps"));
        ScriptedDialogs dialogs;
        FailureRecorder recorder;
        Game game;
        game.start();
        MainWindow &window = game.window();
        QCOMPARE(recorder.ids(), QList<qint16>{FailureId::StartUp});
        QCOMPARE(LangFile, QString());
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("lancer"))->text(), QStringLiteral("&Lancer la Pièce"));
        QCOMPARE(window.findChild<QMenu *>(QStringLiteral("option1"))->title(), QStringLiteral("&Option"));
        QCOMPARE(item(window, "statdem")->text(), QStringLiteral("Stats au &démarage"));
    }

    void missingLanguageFileEmptiesTheCaptions()
    {
        GameFixture fixture;
        // A missing language file is not a failure: nothing is reported, and the captions become
        // empty rather than built-in.
        fixture.writeSettings(settingsWith("Klingon", "False"));
        ScriptedDialogs dialogs;
        FailureRecorder recorder;
        Game game;
        game.start();
        MainWindow &window = game.window();
        QVERIFY(recorder.reports.isEmpty());
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("lancer"))->text(), QString());
        QCOMPARE(window.findChild<QRadioButton *>(QStringLiteral("Face"))->text(), QString());
        QCOMPARE(window.findChild<QMenu *>(QStringLiteral("fichier"))->title(), QString());
        QCOMPARE(item(window, "apropos")->text(), QString());
    }

    void shutdownClosesEveryWindowAndSavesOnce()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        window.show();
        // Creates the statistics window without showing it, so shutdown must also close a hidden
        // one.
        window.statisticsWindow(); // hidden
        item(window, "langue")->trigger();
        item(window, "apropos")->trigger();
        gameConfig.TirageTotal = 5;
        gameConfig.TirageDeFace = 2;

        item(window, "Exit1")->trigger();

        QVERIFY(!window.isVisible());
        // Flushes deferred deletions so windows removed with deleteLater leave the top-level list
        // before it is scanned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(widget == &window || !widget->isVisible() || widget->inherits("QMenu"), widget->metaObject()->className());
        QVERIFY(!openStatsWindow());
        const QByteArray saved = fixture.savedSettings();
        // Lines of the saved settings end with CR LF.
        QVERIFY(saved.contains("TirageTotal=5\r\n"));

        // A second close (title bar after Quit, a signal) writes nothing more.
        gameConfig.TirageTotal = 6;
        // A second close must not save again: the file stays as it was with the first total of 5.
        window.close();
        QCOMPARE(fixture.savedSettings(), saved);
    }

    void updateWithoutUpdaterOpensTheProductPage()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        FailureRecorder recorder;
        QStringList opened;
        // Records each address it is asked to open and reports success, in place of launching a
        // browser.
        setAddressOpener([&](const QString &address) {
            opened.append(address);
            return true;
        });
        Game game;
        game.start();
        MainWindow &window = game.window();
        window.show();
        item(window, "update")->trigger();
        // Reset before the checks, since a failing QCOMPARE returns early and would leave the
        // recorder installed for later tests.
        setAddressOpener({});
        QCOMPARE(opened, QStringList{QString::fromUtf8(Product::ProductPage)});
        QVERIFY(window.isVisible());
        QVERIFY(dialogs.messages.isEmpty());
        QVERIFY(recorder.reports.isEmpty());
    }

    void updateStartsTheUpdaterAndCloses()
    {
        GameFixture fixture;
        // The updater is a shell script that creates updater-ran beside itself; only its owner may
        // run it.
        const QString updater = fixture.appDir.filePath(QStringLiteral("Update.exe"));
        writeBytes(updater, "#!/bin/sh\ntouch \"$(dirname \"$0\")/updater-ran\"\n");
        QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        window.show();
        gameConfig.TirageTotal = 9;
        item(window, "update")->trigger();
        QVERIFY(!window.isVisible());
        // The settings are on disk by the time the window has closed for the update.
        QVERIFY(fixture.savedSettings().contains("TirageTotal=9\r\n"));
        // Polls, as the updater runs as a separate process.
        QTRY_VERIFY(QFileInfo::exists(fixture.appDir.filePath(QStringLiteral("updater-ran"))));
    }

    void closingWhileABugReportIsSent()
    {
        GameFixture fixture;
        ScriptedServer server;
        // The server holds requests to this path unanswered until answerWaiting is called.
        server.silent(QStringLiteral("/bug.php"));
        writeBytes(fixture.appDir.filePath(QStringLiteral("Report.cfg")),
                   "[Report]\r\nAddress=" + server.url(QStringLiteral("/bug.php")).toUtf8() + "\r\nAccess=rido\r\n");
        ScriptedDialogs dialogs;
        dialogs.answers = {true}; // send the report of the overflow below
        installFailureReporter();
        Game game;
        game.start();
        MainWindow &window = game.window();
        window.show();
        // At 32767, the top of a signed 16-bit count, the toss below overflows and raises the
        // report.
        gameConfig.TirageTotal = 32767;

        // While the report waits for the server, the player uses the windows and quits.
        QTimer::singleShot(100, &window, [&] {
            item(window, "stat")->trigger();
            item(window, "apropos")->trigger();
            window.close();
            // The reply comes last, after the window is closed, so the report finishes on a closed
            // game.
            server.answerWaiting(ScriptedServer::response(200, "merci"));
        });
        window.toss();
        setFailurePresenter({});

        QCOMPARE(server.targets.size(), 1);
        QVERIFY(!window.isVisible());
        QVERIFY(fixture.savedSettings().contains("TirageTotal=32767\r\n"));
        // The server's reply body is written to erreur.txt.
        QCOMPARE(readBytes(fixture.appDir.filePath(QStringLiteral("erreur.txt"))), QByteArray("merci"));
    }

    void languageChooserSwitchesTheCaptions()
    {
        GameFixture fixture;
        ScriptedDialogs dialogs;
        Game game;
        game.start();
        MainWindow &window = game.window();
        item(window, "langue")->trigger();
        auto *chooser = qobject_cast<LanguageWindow *>(QApplication::activeWindow());
        // The chooser may not be the active window, so the top-level widgets are scanned for the
        // first LanguageWindow.
        if (!chooser) {
            for (QWidget *widget : QApplication::topLevelWidgets())
                chooser = chooser ? chooser : qobject_cast<LanguageWindow *>(widget);
        }
        QVERIFY(chooser);
        auto *list = chooser->findChild<QListWidget *>(QStringLiteral("List1"));
        const auto english = list->findItems(QStringLiteral("English"), Qt::MatchExactly);
        QCOMPARE(english.size(), 1);
        // Becomes null if the chooser is deleted after the click, so the last check never touches
        // a freed widget.
        QPointer<LanguageWindow> guardChooser(chooser);

        // Emits the click signal directly instead of sending a mouse event.
        emit list->itemClicked(english.first());

        QCOMPARE(gameConfig.Langue, QStringLiteral("English"));
        QVERIFY(LangFile.endsWith(QStringLiteral("/Langues/English.lng")));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("lancer"))->text(), QStringLiteral("Toss the &coin"));
        QCOMPARE(window.findChild<QMenu *>(QStringLiteral("Aide"))->title(), QStringLiteral("&Help"));
        // Polls, as the chooser may be closed or deleted only after later events run.
        QTRY_VERIFY(!guardChooser || !guardChooser->isVisible());
    }
};

// Creates the application object and runs each private slot in order; the moc include follows
// because the class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

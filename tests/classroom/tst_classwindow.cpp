// The teacher's window as the game opens it, on private files, listening on
// 127.0.0.1, with pupils played by real WebSocket clients.
#include "charts/labcharts.h"
#include "charts/pupilscatter.h"
#include "classroom/classfile.h"
#include "classroom/classwindow.h"
#include "classroom/liveclass.h"
#include "classroom/joinbox.h"
#include "classroom/pupillist.h"
#include "scripteddialogs.h"
#include "scriptedpupils.h"
#include "ui/accessibility.h"
#include "ui/classroomopener.h"
#include "ui/gamefixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>

namespace {

// Gathers what the window needs from the game: a language, dialogs that answer as scripted, and
// paths queued for the save dialogs.
class WindowFixture
{
public:
    // The language is set before any window opens, so the window starts in it.
    explicit WindowFixture(const char *language = "English") { game.useLanguage(QString::fromLatin1(language)); }

    ClassroomHost host(quint16 port = 0)
    {
        // The game's own host settings for the given port, where 0 leaves the choice of port to
        // the class.
        ClassroomHost host = gameClassroomHost({port, 60});
        host.loopbackOnly = true;
        // Each save dialog records the name it suggested and answers with the next queued path, or
        // an empty string once the queue is empty.
        host.askSavePath = [this](const QString &, const QString &suggested, const QString &) {
            suggestions.append(suggested);
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        };
        return host;
    }

    ClassWindow *open(quint16 port = 0)
    {
        // Not parented to anything; cleanup() deletes every window after each test.
        auto *window = new ClassWindow(host(port));
        window->show();
        QApplication::setActiveWindow(window);
        // Key presses go to the active window, so a window that never became active makes the key
        // tests fail later; here it only warns.
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the classroom window did not become active");
        return window;
    }

    GameFixture game;
    ScriptedDialogs dialogs;
    QStringList saveAnswers;
    QStringList suggestions;
};

void press(ClassWindow *window, QKeyCombination key)
{
    // Sent to the focused widget when there is one, else to the window, so the window's shortcuts
    // catch the key either way.
    QApplication::setActiveWindow(window);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key.key(),
                    key.keyboardModifiers());
}

// Pupils who joined the window's class by name and tossed, each as many times as given.
std::unique_ptr<ScriptedPupils> pupilsIn(ClassWindow *window, const QList<QPair<QString, int>> &pupils)
{
    // Each scripted pupil connects to the WebSocket address derived from the join URL and uses the
    // class's code.
    auto scripted = std::make_unique<ScriptedPupils>(ScriptedPupils::webSocketUrl(QUrl(window->joinUrl())),
                                                     window->liveClass().start().code);
    QStringList names;
    for (const auto &[name, tosses] : pupils)
        names.append(name);
    scripted->join(names);
    // QVERIFY returns from its function on failure, so it runs inside a void lambda; the pupils
    // get up to five seconds to all be welcomed.
    [&] { QVERIFY(QTest::qWaitFor([&] { return scripted->joined() == pupils.size(); }, 5000)); }();
    qint64 sent = 0;
    // Pupil k tosses as many times as its pair says; sent counts all tosses across pupils.
    for (int k = 0; k < pupils.size(); ++k) {
        for (int i = 0; i < pupils.at(k).second; ++i, ++sent)
            scripted->toss(k);
    }
    [&] {
        // Every toss sent has been answered, with a result or a refusal.
        QVERIFY(QTest::qWaitFor([&] { return scripted->results() + scripted->refusals() == sent; }, 5000));
        // The window shows the class at its next refresh after the class's next view.
        QVERIFY(QTest::qWaitFor([&] { return window->shownView().pupils.size() == pupils.size()
                                             && window->shownView().connected == pupils.size(); }, 5000));
        // The pooled count shown equals the results received, so refused tosses are not shown.
        QVERIFY(QTest::qWaitFor([&] { return window->shownView().pooled.n() == quint64(scripted->results()); }, 5000));
    }();
    return scripted;
}

} // namespace

class TestClassWindow : public QObject
{
    Q_OBJECT

private slots:
    // As the game's first window does.
    void initTestCase() { installAccessibleRoles(); }

    // Every window from a test is deleted before the next one opens its own.
    void cleanup() { deleteWindows(); }

    void itListensAndShowsHowToJoin()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        QVERIFY(window->isListening());
        // A loopback address, a port, and a code of six characters from ClassCodeAlphabet, the
        // code following "?code=".
        static const QRegularExpression url(QStringLiteral("^http://127\\.0\\.0\\.1:(\\d+)/\\?code=([%1]{6})$")
                                                .arg(QLatin1String(ClassCodeAlphabet)));
        const QRegularExpressionMatch match = url.match(window->joinUrl());
        QVERIFY2(match.hasMatch(), qPrintable(window->joinUrl()));
        // The port in the URL is the one the class actually listens on.
        QCOMPARE(match.captured(1).toInt(), int(window->liveClass().start().port));
        auto *box = window->findChild<JoinBox *>();
        QCOMPARE(box->code(), window->liveClass().start().code);
        // The box shows the address without the code, which it shows separately.
        QCOMPARE(box->address(), QStringLiteral("http://127.0.0.1:%1/").arg(window->liveClass().start().port));
        // Version 3 or more, with its quiet zone: a square of 37 modules or more.
        QVERIFY(box->qrCode().width() >= 37);
        QCOMPARE(box->qrCode().width(), box->qrCode().height());
        QCOMPARE(window->windowTitle(), QStringLiteral("Classroom"));
        // A normal opening leaves no status message.
        QVERIFY(window->status().isEmpty());
    }

    void aBusyPortGivesWayToAFreeOne()
    {
        // The holder keeps a port busy for the window to be asked for.
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        WindowFixture fixture;
        ClassWindow *window = fixture.open(holder.serverPort());
        QVERIFY(window->isListening());
        // The class moved to another port and says which one was busy.
        QVERIFY(window->liveClass().start().port != holder.serverPort());
        QVERIFY2(window->status().contains(QStringLiteral("Port %1 was busy").arg(holder.serverPort())),
                 qPrintable(window->status()));
    }

    void everyKeyHasAButtonWithATooltip_data()
    {
        // The button's object name and the key that must trigger the same action.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("pause") << "pause" << QKeyCombination(Qt::Key_P);
        QTest::newRow("remove") << "remove" << QKeyCombination(Qt::Key_Delete);
        QTest::newRow("end") << "end" << QKeyCombination(Qt::CTRL | Qt::Key_End);
        QTest::newRow("csv") << "csv" << QKeyCombination(Qt::CTRL | Qt::Key_E);
        QTest::newRow("spreadsheet") << "spreadsheet" << QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
        QTest::newRow("names") << "names" << QKeyCombination(Qt::Key_N);
        QTest::newRow("joining box") << "joinbox" << QKeyCombination(Qt::Key_J);
        QTest::newRow("projector") << "projector" << QKeyCombination(Qt::Key_F11);
    }

    void everyKeyHasAButtonWithATooltip()
    {
        QFETCH(QString, button);
        QFETCH(QKeyCombination, key);
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        auto *pushButton = window->findChild<QPushButton *>(button);
        QVERIFY(pushButton);
        QVERIFY(!pushButton->toolTip().isEmpty());
        QVERIFY(!pushButton->accessibleName().contains(u'&'));
        // Each button has an action named after it with "Key" appended, and that action carries
        // the shortcut.
        auto *action = window->findChild<QAction *>(button + QStringLiteral("Key"));
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(key));
        const QString keyText = QKeySequence(key).toString(QKeySequence::NativeText);
        // The button's text shows the last part of the key's native text, e.g. "E" for
        // Ctrl+Shift+E.
        QVERIFY2(pushButton->text().contains(keyText.section(u'+', -1)), qPrintable(pushButton->text()));
    }

    void theKeysWork()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        // R switches to real coins and S back to the simulated coin; QTRY, since the shown view
        // changes only at a refresh.
        press(window, Qt::Key_R);
        QTRY_COMPARE(window->shownView().mode, ClassMode::Real);
        press(window, Qt::Key_S);
        QTRY_COMPARE(window->shownView().mode, ClassMode::Virtual);
        press(window, Qt::Key_P);
        QTRY_VERIFY(window->shownView().paused);
        QVERIFY(window->status().contains(QStringLiteral("paused")));
        // Once paused, the pause button offers to resume and names its key.
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("pause"))->text(), QStringLiteral("Resume (P)"));
        press(window, Qt::Key_P);
        QTRY_VERIFY(!window->shownView().paused);
        press(window, Qt::Key_J);
        // J hides the joining box, and a second J shows it again.
        QVERIFY(window->findChild<JoinBox *>()->isHidden());
        press(window, Qt::Key_J);
        QVERIFY(!window->findChild<JoinBox *>()->isHidden());
        QVERIFY(window->scatter()->namesShown());
        // Names start shown on the scatter, and N hides them.
        press(window, Qt::Key_N);
        QVERIFY(!window->scatter()->namesShown());
    }

    void pupilsShowOnEveryView()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        // Zoé joins but never tosses.
        const auto pupils = pupilsIn(window, {{QStringLiteral("Léa"), 4}, {QStringLiteral("Tom"), 6},
                                              {QStringLiteral("<b>Zoé</b>"), 0}});
        QCOMPARE(window->shownView().pooled.n(), 10u);
        QCOMPARE(window->pupils()->count(), 3);
        // Rows show the name and the toss count.
        QCOMPARE(window->pupils()->item(0)->text(), QStringLiteral("Léa — 4 tosses"));
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("counts"))->text().startsWith(
            QStringLiteral("3 pupils connected · 10 tosses in all · 10 in the last minute")));
        // Zoé, with no toss, has no point on the scatter.
        QCOMPARE(window->scatter()->shownNames(), (QStringList{QStringLiteral("Léa"), QStringLiteral("Tom")}));
        QVERIFY(window->summary().startsWith(QStringLiteral("n = 10 · heads ")));
        QTRY_VERIFY(window->verdict().startsWith(QStringLiteral("Right guesses: ")));
        QTRY_VERIFY(!window->charts()->isDrawing());
        // The third chart is hidden in a class.
        QCOMPARE(window->charts()->views().at(2)->isVisible(), false); // no runs chart for a class
    }

    // A name is shown as the pupil typed it, whatever it holds: never markup.
    void namesAreAlwaysText()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        const QString markup = QStringLiteral("<b>Zoé</b>");
        const auto pupils = pupilsIn(window, {{markup, 2}});
        QListWidgetItem *item = window->pupils()->item(0);
        // The list shows the name's characters as typed.
        QVERIFY(item->text().startsWith(markup));
        // The tooltip carries the name escaped, so markup in it shows as text.
        QVERIFY2(item->toolTip().contains(QStringLiteral("&lt;b&gt;Zoé&lt;/b&gt;")), qPrintable(item->toolTip()));
        QCOMPARE(window->scatter()->shownNames(), QStringList{markup});
    }

    void removingAPupilAsksFirst()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        const auto pupils = pupilsIn(window, {{QStringLiteral("Léa"), 1}, {QStringLiteral("Tom"), 1}});
        // Selects Tom, the second row.
        window->pupils()->setCurrentRow(1);
        // The confirmation is answered No, so nothing must change.
        fixture.dialogs.answers = {false};
        press(window, Qt::Key_Delete);
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QVERIFY(fixture.dialogs.messages.first().text.contains(QStringLiteral("Remove Tom from the class?")));
        // Gives the window time to show a removal that must not happen.
        QTest::qWait(200);
        QCOMPARE(window->shownView().pupils.size(), 2);
        fixture.dialogs.answers = {true};
        press(window, Qt::Key_Delete);
        QTRY_COMPARE(window->shownView().pupils.size(), 1);
        // The removed pupil's connection hears a refusal with "removed".
        QTRY_COMPARE(pupils->pupil(1).last.value("reason").toString(), QStringLiteral("removed"));
        QCOMPARE(window->pupils()->count(), 1);
        // Tom's toss no longer counts in the pooled total.
        QCOMPARE(window->shownView().pooled.n(), 1u);
    }

    void endingTheClassStopsTheServer()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        const quint16 port = window->liveClass().start().port;
        // Confirms the end when asked.
        fixture.dialogs.answers = {true};
        press(window, QKeyCombination(Qt::CTRL | Qt::Key_End));
        QTRY_VERIFY(window->shownView().ended);
        // The status names the class file, in the platform's path form.
        QVERIFY(window->status().contains(QDir::toNativeSeparators(window->liveClass().start().filePath)));
        QVERIFY(readClassFile(window->liveClass().start().filePath).ended);
        QTcpSocket late;
        late.connectToHost(QHostAddress::LocalHost, port);
        // Nothing accepts a connection on the old port once the class has ended.
        QVERIFY(!late.waitForConnected(1000));
        QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("pause"))->isEnabled());
        // Pausing no longer applies, but exporting still works.
        QVERIFY(window->findChild<QPushButton *>(QStringLiteral("csv"))->isEnabled());
    }

    void exportsInBothForms()
    {
        WindowFixture fixture;
        // French, so the spreadsheet form uses its separators and the export is checked outside
        // English.
        fixture.game.useLanguage(QStringLiteral("Francais"));
        ClassWindow *window = fixture.open();
        const auto pupils = pupilsIn(window, {{QStringLiteral("Léa"), 3}});
        QTemporaryDir out;
        // Two queued answers: the first for the plain export, the second for the spreadsheet one.
        fixture.saveAnswers = {out.filePath(QStringLiteral("plain.csv")), out.filePath(QStringLiteral("sheet.csv"))};
        press(window, QKeyCombination(Qt::CTRL | Qt::Key_E));
        press(window, QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        // The suggested file name holds the class code.
        QVERIFY(fixture.suggestions.value(0).endsWith(QStringLiteral("virolo-class-%1.csv").arg(window->liveClass().start().code)));
        const QByteArray plain = readBytes(out.filePath(QStringLiteral("plain.csv")));
        const QByteArray sheet = readBytes(out.filePath(QStringLiteral("sheet.csv")));
        QVERIFY(plain.startsWith("# class "));
        QVERIFY(plain.contains("\nn,time,pupil,"));
        // Two header lines, the column line, and one line for each of the three tosses.
        QCOMPARE(plain.count('\n'), 2 + 1 + 3);
        // The spreadsheet form starts with the UTF-8 byte order mark and separates columns with
        // semicolons.
        QVERIFY(sheet.startsWith("\xEF\xBB\xBF# class "));
        QVERIFY(sheet.contains("\nn;time;pupil;"));
        QCOMPARE(sheet.count('\n'), 2 + 1 + 3);
    }

    void theProjectorIsLargeAndF11OrEscapeLeavesIt()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        press(window, Qt::Key_F11);
        QVERIFY(window->isProjector());
        QVERIFY(window->font().pointSizeF() >= 20);
        // Entering the projector hides the names, and N can still show them.
        QVERIFY(!window->scatter()->namesShown());
        QVERIFY(window->scatter()->isProjector());
        QVERIFY(window->charts()->isProjector());
        // The side panel is hidden, while the joining box stays in view.
        QVERIFY(window->findChild<QWidget *>(QStringLiteral("side"))->isHidden());
        QVERIFY(window->findChild<JoinBox *>()->isVisible());
        press(window, Qt::Key_N);
        QVERIFY(window->scatter()->namesShown());
        // Escape leaves the projector as F11 does.
        press(window, Qt::Key_Escape);
        QVERIFY(!window->isProjector());
        // Escape never closes the window, and the class with it.
        press(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QVERIFY(window->isListening());
    }

    void screenReadersHearTheViews()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        const auto pupils = pupilsIn(window, {{QStringLiteral("Léa"), 5}});
        // The verdict must be shown before the description that repeats it is checked.
        QTRY_VERIFY(window->verdict().startsWith(QStringLiteral("Right guesses")));
        // Within a second of the last toss, also when the class has gone quiet since.
        QTRY_VERIFY(window->findChild<QLabel *>(QStringLiteral("summary"))->accessibleDescription().contains(
            QStringLiteral("Right guesses")));
        // Reads each widget's role from the accessible interface Qt builds for it, which relies on
        // the roles installed in initTestCase.
        const auto role = [](QWidget *widget) { return QAccessible::queryAccessibleInterface(widget)->role(); };
        QCOMPARE(role(window), QAccessible::Window);
        QCOMPARE(role(window->findChild<QPushButton *>(QStringLiteral("pause"))), QAccessible::Button);
        QCOMPARE(role(window->pupils()), QAccessible::List);
        QCOMPARE(role(window->findChild<QLabel *>(QStringLiteral("summary"))), QAccessible::StaticText);
        // The charts and the scatter both describe their content in words: toss count and
        // connected pupils.
        QVERIFY(window->charts()->accessibleDescription().contains(QStringLiteral("n = 5")));
        QVERIFY(window->scatter()->accessibleDescription().contains(QStringLiteral("1 pupil connected")));
        // Every widget reached by Tab and visible in the window needs an accessible name, except
        // children of scroll areas; a failure names the widget and its class.
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(window)
                && !qobject_cast<QAbstractScrollArea *>(control->parentWidget()))
                QVERIFY2(!control->accessibleName().isEmpty(),
                         qPrintable(control->objectName() + u' ' + control->metaObject()->className()));
        }
    }

    void itFollowsTheLanguage()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        // Changing the game's language alone does not touch the open window; the LanguageChange
        // event makes it translate its texts again.
        fixture.game.useLanguage(QStringLiteral("Francais"));
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &changed);
        QCOMPARE(window->windowTitle(), QStringLiteral("Classe"));
        // Buttons name their key in the new language too.
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("end"))->text(),
                 QStringLiteral("Terminer la classe… (Ctrl+Fin)"));
    }

    // Closing the window stops listening; the class is not ended and the
    // next opening takes it up again.
    void closingLeavesTheClassToBeTakenUp()
    {
        WindowFixture fixture;
        ClassWindow *window = fixture.open();
        const QString code = window->liveClass().start().code;
        const auto pupils = pupilsIn(window, {{QStringLiteral("Léa"), 2}});
        // Closing stops listening without ending the class.
        window->close();
        // Pending deletions are run now, so a window queued for deletion by closing is gone before
        // the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClassWindow *again = fixture.open();
        // The second window takes up the same class, with its code.
        QCOMPARE(again->liveClass().start().code, code);
        // The counts come back from the class's file.
        QTRY_COMPARE(again->shownView().pooled.n(), 2u);
        QVERIFY(again->status().contains(QStringLiteral("taken up again")));
    }
};

// Widgets need a full QApplication.
QTEST_MAIN(TestClassWindow)
#include "tst_classwindow.moc"

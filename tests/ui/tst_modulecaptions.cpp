// No text of the lab's or the classroom's windows is cut, in any shipped
// language, at 1× on a 1280 × 800 screen (tests/CMakeLists.txt): captions,
// labels, fields, list lines and the charts' labels, legends and titles, in
// the window at the size it opens at and on the projector, for each of the
// lab's sources and its help. A language file that lacks a text shows the
// English one, which is checked in its place.
#include "captioncheck.h"
#include "classroom/classwindow.h"
#include "engine/tosshistory.h"
#include "lab/labfixture.h"
#include "lab/labhelp.h"
#include "ui/application.h"
#include "ui/classroomopener.h"

namespace {

// A history of 40 tosses, for "My tosses" to have words to say.
void writeHistory()
{
    QByteArray history = TossHistoryHeader;
    for (int i = 0; i < 40; ++i)
        history += tossHistoryLine({1000 + i, i % 3 ? CoinSide::Face : CoinSide::Pile,
                                    i % 2 ? CoinSide::Face : CoinSide::Pile, i % 3 == i % 2});
    writeBytes(tossHistoryPath(), history);
}

// The lab as a pupil sees it in one view: "window", "my tosses", "samples",
// "help", and each again on the projector ("projector, …"), where the
// controls are called too.
QStringList cutInLab(const QString &view, LabFixture &lab)
{
    const bool projector = view.startsWith(u"projector");
    writeHistory();
    lab.writeState(QByteArray("[Virolo v2 - Lab]\nSeed=2026\nBatch=1000000\nSamples=1000\nSampleSize=1000\n")
                   + (projector ? "Projector=true\n" : ""));
    LabWindow *window = lab.open();
    if (view.endsWith(u"my tosses"))
        pressAndWait(window, Qt::Key_M);
    else if (view.endsWith(u"samples"))
        pressAndWait(window, Qt::Key_E);
    else
        pressAndWait(window, Qt::Key_Space);
    QTest::qWait(100); // the charts lay their axes out again after the last view
    QStringList cut = cutCaptions(window);
    if (projector) {
        press(window, Qt::Key_C);
        QTest::qWait(50);
        cut << cutCaptions(window);
    }
    if (view.endsWith(u"help")) {
        press(window, Qt::Key_F1);
        if (!QTest::qWaitForWindowExposed(window->help()))
            return {QStringLiteral("the help did not open")};
        cut << cutCaptions(window->help());
    }
    return cut;
}

QStringList cutInClassroom(bool projector)
{
    ClassroomHost host = gameClassroomHost({0, 60});
    host.loopbackOnly = true;
    auto *window = new ClassWindow(host);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return {QStringLiteral("the classroom was not shown")};
    if (projector)
        window->setProjector(true);
    QTest::qWait(200);
    return cutCaptions(window);
}

} // namespace

class TestModuleCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(shippedLanguages().size() >= 6);
        setUpApplication(); // the game's font
    }

    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

    void labTextsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("view");
        for (const QString &language : shippedLanguages()) {
            for (const char *view : {"window", "my tosses", "samples", "help", "projector", "projector, my tosses",
                                     "projector, samples"})
                QTest::addRow("%s, %s", qPrintable(language), view) << language << QString::fromLatin1(view);
        }
    }

    void labTextsFit()
    {
        QFETCH(QString, language);
        QFETCH(QString, view);
        LabFixture lab(qPrintable(language));
        const QStringList cut = cutInLab(view, lab);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void classroomTextsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("projector");
        for (const QString &language : shippedLanguages()) {
            QTest::addRow("%s, window", qPrintable(language)) << language << false;
            QTest::addRow("%s, projector", qPrintable(language)) << language << true;
        }
    }

    void classroomTextsFit()
    {
        QFETCH(QString, language);
        QFETCH(bool, projector);
        GameFixture game;
        game.useLanguage(language);
        const QStringList cut = cutInClassroom(projector);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }
};

QTEST_MAIN(TestModuleCaptions)
#include "tst_modulecaptions.moc"

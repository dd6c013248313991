// The lab window from one opening to the next: the same run comes back,
// and a state file that cannot be read whole, or a size from a larger screen,
// is told in a few words, or brought within the screen.
#include "labfixture.h"

#include "engine/labrun.h"

#include <QScreen>

namespace {

QByteArray geometryOf(const QRect &rect)
{
    QWidget widget;
    widget.setGeometry(rect);
    return widget.saveGeometry();
}

QSize sizeIn(const QByteArray &geometry)
{
    QWidget widget;
    widget.restoreGeometry(geometry);
    return widget.size();
}

QByteArray savedValue(const QByteArray &state, const QByteArray &key)
{
    for (const QByteArray &line : state.split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

} // namespace

class TestLabOpening : public QObject
{
    Q_OBJECT

private slots:
    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

    void theStateComesBackOnTheNextOpening()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=12345678901234567890\n");
        LabWindow *window = lab.open();
        press(window, Qt::Key_3);
        pressAndWait(window, Qt::Key_PageDown);
        pressAndWait(window, Qt::Key_Space);
        // Within the offscreen screen (800 × 600), which a restored window is kept in.
        window->setGeometry(QRect(30, 40, 640, 480));
        QTest::qWait(50);
        const QRect where = window->geometry();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QByteArray saved = lab.savedState();
        QVERIFY2(saved.contains("\nSeed=12345678901234567890\n"), saved);
        QVERIFY2(saved.contains("\nProbability=0.49\n"), saved);
        QVERIFY2(saved.contains("\nBatch=100\n"), saved);
        QVERIFY2(saved.contains("\nProjector=false\n"), saved);
        QVERIFY2(saved.contains("\nTosses=100\n"), saved);

        window = lab.open();
        QCOMPARE(window->state().seed, std::optional<quint64>(12345678901234567890ULL));
        QCOMPARE(window->state().percentFace, 49);
        QCOMPARE(window->state().batchSize, quint64(100));
        QCOMPARE(window->geometry(), where);
        // The same run, tossed again from its seed.
        LabRun expected(12345678901234567890ULL, 49);
        expected.toss(100);
        QCOMPARE(window->lastView().run.seed(), 12345678901234567890ULL);
        QCOMPARE(window->lastView().run.percentFace(), 49);
        QCOMPARE(window->lastView().run.now(), expected.now());

        // The projector too, and the size outside it.
        window->setProjector(true);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(lab.savedState().contains("\nProjector=true\n"));
        window = lab.open();
        QVERIFY(window->isProjector());
        window->setProjector(false);
        QTRY_COMPARE(window->geometry(), where);
        QVERIFY(lab.dialogs.messages.isEmpty());
        // The game's own settings file is never touched.
        QVERIFY(!QFileInfo::exists(settingsFilePath()));
    }

    void anUnreadableStateIsSaidAndReplaced()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=-4\nProbability=1.5\nBatch=7\nProjector=maybe\nGeometry=%%%\n");
        LabWindow *window = lab.open();
        QTRY_COMPARE(lab.dialogs.messages.size(), 1);
        const QString text = lab.dialogs.messages.first().text;
        for (const char *key : {"Seed", "Probability", "Batch", "Projector", "Geometry"})
            QVERIFY2(text.contains(QLatin1String(key)), qPrintable(text));
        QVERIFY(text.contains(labStatePath()));
        QCOMPARE(window->state().percentFace, 50);
        QCOMPARE(window->state().batchSize, quint64(1000));
        QVERIFY(!window->isProjector());
        window->close();
        QVERIFY(lab.savedState().contains("\nProbability=0.5\n"));
    }


    // A window closed while it tosses its run again keeps the whole run.
    void aRunClosedWhileItComesBackIsKeptWhole()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=6\nTosses=1000000000\n");
        auto *window = new LabWindow(lab.host());
        window->show();
        QTRY_VERIFY(window->lastView().busy);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(savedValue(lab.savedState(), "Tosses"), QByteArray("1000000000"));
    }

    // 20 000 lines without a key and bytes of no text make a file larger
    // than any the lab writes: it is refused whole, and the message names
    // five of the keys the lab knows and how many more, never the bytes.
    void aFileOfJunkIsToldInAFewWords()
    {
        LabFixture lab;
        QByteArray junk;
        for (int line = 0; line < 20000; ++line)
            junk += "\xff\xfe junk line " + QByteArray::number(line) + " \x01\x02\n";
        lab.writeState(junk);
        LabWindow *window = lab.open();
        QTRY_COMPARE(lab.dialogs.messages.size(), 1);
        const QString text = lab.dialogs.messages.first().text;
        QVERIFY2(text.size() < 400, qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("junk")));
        QVERIFY(!text.contains(QChar(0xFFFD)));
        int named = 0;
        for (const char *key : {"Seed", "Probability", "Batch", "Tosses", "Projector", "Geometry"})
            named += text.contains(QLatin1String(key));
        QCOMPARE(named, 5);
        QVERIFY2(text.endsWith(QStringLiteral("and 3 others")), qPrintable(text));
        QCOMPARE(window->state().percentFace, 50);
    }

    void keysToNameStopAtFive_data()
    {
        QTest::addColumn<QStringList>("bad");
        QTest::addColumn<int>("named");
        QTest::addColumn<int>("others");
        QTest::newRow("one") << QStringList{QStringLiteral("Seed")} << 1 << 0;
        QTest::newRow("five") << QStringList(5, QStringLiteral("k")) << 5 << 0;
        QTest::newRow("seven") << QStringList(7, QStringLiteral("k")) << 5 << 2;
    }

    void keysToNameStopAtFive()
    {
        QFETCH(QStringList, bad);
        QFETCH(int, named);
        QFETCH(int, others);
        const NamedKeys keys = keysToName(bad);
        QCOMPARE(keys.keys.size(), named);
        QCOMPARE(keys.others, others);
    }

    // A size saved on a larger screen, or an absurd one, opens within this
    // screen, and the size it opened at is the one saved.
    void anAbsurdSizeIsBroughtWithinTheScreen()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nGeometry=" + geometryOf(QRect(-50000, 40, 200000, 200000)).toBase64()
                       + "\n");
        LabWindow *window = lab.open();
        const QRect available = window->screen()->availableGeometry();
        QTRY_VERIFY(available.contains(window->frameGeometry()));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QSize saved = sizeIn(QByteArray::fromBase64(savedValue(lab.savedState(), "Geometry")));
        QVERIFY(saved.width() <= available.width());
        QVERIFY(saved.height() <= available.height());
        QVERIFY(lab.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestLabOpening)
#include "tst_labopening.moc"

// The lab window's keys as players' keyboards send them: the tosses per
// press by the key's place whatever the layout, the keys that change p where
// no layout puts a digit, a way back from every key that replaces the run,
// Space and Enter on the focused control, and the order of the keyboard.
#include "labfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest/qtestkeyboard.h>

namespace {

// A key as X11 sends it: tried against the window's shortcuts first, as Qt
// does, then pressed and released on the focused widget with its keycode.
void pressKeyAt(LabWindow *window, int key, Qt::KeyboardModifiers modifiers, quint32 keycode, const QString &text)
{
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    if (qt_sendShortcutOverrideEvent(focus, 0, key, modifiers, text))
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, keycode, 0, 0, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, keycode, 0, 0, text);
    QApplication::sendEvent(focus, &release);
}

// XKB keycodes of the top row's keys marked 1 to 7.
constexpr quint32 KeyMarkedOne = 10;

} // namespace

class TestLabKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

    // The keys marked 1 to 7 choose the tosses per press and nothing else,
    // with or without Shift, whatever they type in the layout.
    void topRowKeysChooseTheTossesPerPress_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("text");
        QTest::newRow("French AZERTY, 6 types a minus") << int(Qt::Key_Minus) << 0 << 6 << QStringLiteral("-");
        QTest::newRow("French AZERTY, 2 types é") << int(Qt::Key_Eacute) << 0 << 2 << QStringLiteral("é");
        QTest::newRow("French AZERTY, Shift and 7") << int(Qt::Key_7) << int(Qt::ShiftModifier) << 7
                                                    << QStringLiteral("7");
        QTest::newRow("Belgian AZERTY, 6 types §") << int(Qt::Key_section) << 0 << 6 << QStringLiteral("§");
        QTest::newRow("German QWERTZ, Shift and 7 types a slash")
            << int(Qt::Key_Slash) << int(Qt::ShiftModifier) << 7 << QStringLiteral("/");
        QTest::newRow("Swiss QWERTZ, Shift and 1 types a plus")
            << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 1 << QStringLiteral("+");
        QTest::newRow("US QWERTY, 3") << int(Qt::Key_3) << 0 << 3 << QStringLiteral("3");
        QTest::newRow("US QWERTY, Shift and 5") << int(Qt::Key_Percent) << int(Qt::ShiftModifier) << 5
                                                << QStringLiteral("%");
    }

    void topRowKeysChooseTheTossesPerPress()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, marked);
        QFETCH(QString, text);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=8\nProbability=0.52\nBatch=1000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        pressKeyAt(window, key, Qt::KeyboardModifiers(modifiers), KeyMarkedOne + quint32(marked - 1), text);
        LabFixture::waitIdle(window);
        QCOMPARE(window->state().batchSize, LabBatchSizes.at(marked - 1));
        // The run goes on as it was: same seed, same p, same tosses.
        QCOMPARE(window->state().percentFace, 52);
        QCOMPARE(window->lastView().run.n(), quint64(1000));
        QCOMPARE(window->lastView().run.seed(), quint64(8));
        QCOMPARE(child<QComboBox>(window, "batch")->currentIndex(), marked - 1);
    }

    void keypadDigitsToo_data()
    {
        QTest::addColumn<int>("digit");
        for (int digit = 1; digit <= 7; ++digit)
            QTest::addRow("keypad %d", digit) << digit;
    }

    void keypadDigitsToo()
    {
        QFETCH(int, digit);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nBatch=1\n");
        LabWindow *window = lab.open();
        press(window, Qt::Key_0 + digit, Qt::KeypadModifier);
        QCOMPARE(window->state().batchSize, LabBatchSizes.at(digit - 1));
    }

    // The keys that change p stand where no layout has a digit, and the
    // field's caption says which they are.
    void pageKeysAndTheKeypadChangeP_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("step");
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 1;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << -1;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("keypad −") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << -1;
    }

    void pageKeysAndTheKeypadChangeP()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, step);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nProbability=0.50\n");
        LabWindow *window = lab.open();
        pressAndWait(window, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window->state().percentFace, 50 + step);
        QCOMPARE(window->lastView().run.percentFace(), 50 + step);
        QCOMPARE(child<QDoubleSpinBox>(window, "probability")->value(), (50 + step) / 100.0);
        QVERIFY(labText("Proba").contains(QStringLiteral("PgUp PgDn")));
    }

    void pAtItsEndsStaysThere()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nProbability=0.99\n");
        LabWindow *window = lab.open();
        press(window, Qt::Key_PageUp);
        QCOMPARE(window->state().percentFace, 99);
    }

    // Ctrl+Z brings back the run the last key replaced, exactly, one key at a time.
    void ctrlZBringsBackTheRunAKeyReplaced_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("N, a new seed") << int(Qt::Key_N);
        QTest::newRow("Page Up, a higher p") << int(Qt::Key_PageUp);
        QTest::newRow("Page Down, a lower p") << int(Qt::Key_PageDown);
    }

    void ctrlZBringsBackTheRunAKeyReplaced()
    {
        QFETCH(int, key);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=31\nProbability=0.52\nBatch=10000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_Space);
        const LabCheckpoint before = window->lastView().run.now();
        pressAndWait(window, key);
        QCOMPARE(window->lastView().run.n(), quint64(0));
        pressAndWait(window, Qt::Key_Space);

        pressAndWait(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->state().seed, std::optional<quint64>(31));
        QCOMPARE(window->state().percentFace, 52);
        QCOMPARE(window->lastView().run.seed(), quint64(31));
        QCOMPARE(window->lastView().run.percentFace(), 52);
        QCOMPARE(window->lastView().run.now(), before);
        QCOMPARE(child<QDoubleSpinBox>(window, "probability")->value(), 0.52);
        QTRY_VERIFY(window->announcer()->lastSaid().startsWith(QStringLiteral("Back to the previous tosses. 20000 tosses.")));

        // Nothing more to bring back: said, and the run stays.
        press(window, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(window->announcer()->lastSaid(), labText("OralRienARetablir"));
        QCOMPARE(window->lastView().run.now(), before);
    }

    void ctrlZGoesBackKeyByKey()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=31\nProbability=0.50\nBatch=100\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_PageUp);
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_N);
        pressAndWait(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->lastView().run.percentFace(), 51);
        QCOMPARE(window->lastView().run.n(), quint64(200));
        pressAndWait(window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->lastView().run.percentFace(), 50);
        QCOMPARE(window->lastView().run.n(), quint64(100));
        QCOMPARE(window->lastView().run.seed(), quint64(31));
    }

    // Space and Enter press the focused control, as everywhere on the desktop.
    void spaceAndEnterPressTheFocusedControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void spaceAndEnterPressTheFocusedControl()
    {
        QFETCH(int, key);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=3\nBatch=10\n");
        LabWindow *window = lab.open();
        pressAndWait(window, key); // the toss button
        QCOMPARE(window->lastView().run.n(), quint64(10));

        child<QRadioButton>(window, "mytosses")->setFocus();
        pressAndWait(window, key);
        QVERIFY(window->showsOwnTosses());
        child<QRadioButton>(window, "simulated")->setFocus();
        pressAndWait(window, key);
        QVERIFY(!window->showsOwnTosses());
        QCOMPARE(window->lastView().run.n(), quint64(10));

        child<QAbstractButton>(window, "projector")->setFocus();
        press(window, key);
        QVERIFY(window->isProjector());
    }

    void spaceOnAChartTosses()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=3\nBatch=100\n");
        LabWindow *window = lab.open();
        for (QWidget *chart : window->charts()->chartWidgets()) {
            chart->setFocus();
            pressAndWait(window, Qt::Key_Space);
        }
        QCOMPARE(window->lastView().run.n(), quint64(300));
    }

    // The focus is drawn from the opening on, on the toss button, and the
    // keyboard goes through the controls as they stand on screen, then the
    // charts from the top, then the text under them.
    void focusIsSeenAndFollowsTheScreen()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        auto *toss = child<QAbstractButton>(window, "toss");
        QCOMPARE(QApplication::focusWidget(), toss);
        QStyleOptionButton option;
        option.initFrom(toss);
        QVERIFY(option.state & QStyle::State_HasFocus);
        QVERIFY(option.state & QStyle::State_KeyboardFocusChange);

        QList<QWidget *> visited;
        for (int step = 0; step < 40 && !visited.contains(QApplication::focusWidget()); ++step) {
            visited.append(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        const auto place = [window](QWidget *widget) { return widget->mapTo(window, QPoint(0, 0)); };
        const qsizetype charts = visited.indexOf(window->charts()->chartWidgets().first());
        QVERIFY(charts > 5);
        for (qsizetype i = 1; i < charts; ++i) {
            const QPoint before = place(visited.at(i - 1));
            const QPoint now = place(visited.at(i));
            // Left to right on a line, and line after line.
            const bool sameLine = std::abs(now.y() - before.y()) < visited.at(i)->height();
            QVERIFY2(sameLine ? now.x() > before.x() : now.y() > before.y(),
                     qPrintable(visited.at(i)->objectName() + QStringLiteral(" after ") + visited.at(i - 1)->objectName()));
        }
        QCOMPARE(visited.mid(charts, 3), window->charts()->chartWidgets());
        QCOMPARE(visited.constLast(), child<QWidget>(window, "summary"));
    }
};

QTEST_MAIN(TestLabKeyboard)
#include "tst_labkeyboard.moc"

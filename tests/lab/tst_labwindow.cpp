#include "engine/labcsv.h"
#include "ui/gamefixture.h"
#include "charts/labcharts.h"
#include "lab/labwindow.h"
#include "engine/tosshistory.h"
#include "scripteddialogs.h"
#include "ui/labopener.h"
#include "ui/look.h"

#include <QAbstractSeries>
#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QCategoryAxis>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>

namespace {

// The lab window as the game opens it, on private files, with its save
// dialog answered from a list.
class LabFixture
{
public:
    explicit LabFixture(const char *language = "English")
    {
        game.useLanguage(QString::fromLatin1(language));
    }

    LabHost host()
    {
        LabHost host = gameLabHost();
        host.askSavePath = [this](const QString &title, const QString &suggested, const QString &) {
            saveRequests.append({title, suggested});
            return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
        };
        return host;
    }

    LabWindow *open()
    {
        auto *window = new LabWindow(host());
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the lab window did not become active");
        waitIdle(window);
        return window;
    }

    void writeState(const QByteArray &text) { writeBytes(labStatePath(), text); }
    QByteArray savedState() const { return readBytes(labStatePath()); }

    static void waitIdle(LabWindow *window)
    {
        // A request is answered by at least one view, and the last one ends it.
        QSignalSpy shown(window, &LabWindow::viewShown);
        if (window->viewsShown() == 0 || window->isBusy())
            QVERIFY(shown.wait(20000));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isBusy() && !window->isDrawing(), 60000);
    }

    GameFixture game;
    ScriptedDialogs dialogs;
    QStringList saveAnswers;
    QList<QPair<QString, QString>> saveRequests;
};

void press(LabWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

// Sends a key, then waits for the window to have answered it.
void pressAndWait(LabWindow *window, Qt::Key key)
{
    const quint64 before = window->viewsShown();
    press(window, key);
    QTRY_VERIFY(window->viewsShown() > before);
    LabFixture::waitIdle(window);
}

template <typename T>
T *child(LabWindow *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

template <typename T = QLineSeries>
T *series(LabWindow *window, const char *name)
{
    for (QChart *chart : window->charts()->charts()) {
        for (QAbstractSeries *series : chart->series()) {
            if (series->objectName() == QLatin1String(name))
                return qobject_cast<T *>(series);
        }
    }
    qWarning("no series %s", name);
    return nullptr;
}

// The summary's words in the active language file.
Wording summaryWords(const QLocale &locale)
{
    return Wording([](const QString &key) { return LangText(QString::fromLatin1(LabSection), key); }, locale);
}

} // namespace

class TestLabWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void cleanup()
    {
        // A window's own pop-ups are top-level too, and go with it.
        QList<QPointer<QWidget>> windows;
        for (QWidget *widget : QApplication::topLevelWidgets())
            windows.append(widget);
        for (const QPointer<QWidget> &window : std::as_const(windows))
            delete window.data();
        QLocale::setDefault(QLocale::system());
    }

    void aMillionTossesAndTheirSummary_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("start");
        QTest::newRow("English") << QByteArray("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << QStringLiteral("n = 1,000,000 · heads ");
        QTest::newRow("French") << QByteArray("Francais") << QLocale(QLocale::French, QLocale::France)
                                << QStringLiteral("n = 1\u202F000\u202F000 · Face ");
    }

    void aMillionTossesAndTheirSummary()
    {
        QFETCH(QByteArray, language);
        QFETCH(QLocale, locale);
        QFETCH(QString, start);
        QLocale::setDefault(locale);
        LabFixture lab(language.constData());
        lab.writeState("[Virolo v2 - Lab]\nSeed=1\nBatch=1000000\n");
        LabWindow *window = lab.open();
        QCOMPARE(window->summary(), QStringLiteral("n = 0"));

        pressAndWait(window, Qt::Key_Space);

        LabRun expected(1, 50);
        expected.toss(1000000);
        QCOMPARE(window->lastView().run.now(), expected.now());
        QVERIFY2(window->summary().startsWith(start), qPrintable(window->summary()));
        QCOMPARE(window->summary(), labSummary(expected, summaryWords(locale)));
        // A screen reader reads the charts as the summary says them.
        QCOMPARE(window->charts()->accessibleDescription(), window->summary());
        for (QChartView *chart : window->charts()->views())
            QCOMPARE(chart->accessibleDescription(), window->summary());
        QVERIFY(child<QLabel>(window, "summary")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(lab.dialogs.messages.isEmpty());
    }

    void digitKeysChooseTheBatch_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint64>("batch");
        const QList<quint64> sizes = {1, 10, 100, 1000, 10000, 1000000, 1000000000};
        for (int i = 0; i < sizes.size(); ++i)
            QTest::newRow(qPrintable(QString::number(i + 1))) << int(Qt::Key_1 + i) << sizes.at(i);
    }

    void digitKeysChooseTheBatch()
    {
        QFETCH(int, key);
        QFETCH(quint64, batch);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nBatch=1\n");
        LabWindow *window = lab.open();
        press(window, Qt::Key(key));
        QCOMPARE(window->state().batchSize, batch);
        QCOMPARE(child<QComboBox>(window, "batch")->currentText(), QLocale().toString(batch));
    }

    void spaceTossesTheChosenBatch()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=7\nBatch=1\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        QCOMPARE(window->lastView().run.n(), quint64(1));
        press(window, Qt::Key_3);
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_Space);
        QCOMPARE(window->lastView().run.n(), quint64(201));
        QCOMPARE(window->state().seed, std::optional<quint64>(7));
    }

    // Space and R stop what runs; a stopped billion is a part of one.
    void spaceAndRStopTheirRuns_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::newRow("a billion, stopped by Space") << int(Qt::Key_Space) << int(Qt::Key_Space);
        QTest::newRow("a billion, stopped by R") << int(Qt::Key_Space) << int(Qt::Key_R);
        QTest::newRow("a continuous run, stopped by R") << int(Qt::Key_R) << int(Qt::Key_R);
        QTest::newRow("a continuous run, stopped by Space") << int(Qt::Key_R) << int(Qt::Key_Space);
    }

    void spaceAndRStopTheirRuns()
    {
        QFETCH(int, start);
        QFETCH(int, stop);
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=3\nBatch=1000000000\n");
        LabWindow *window = lab.open();
        press(window, Qt::Key(start));
        QVERIFY(window->isBusy());
        QTRY_VERIFY(window->lastView().busy && window->lastView().run.n() > 0);
        press(window, Qt::Key(stop));
        LabFixture::waitIdle(window);
        const quint64 stoppedAt = window->lastView().run.n();
        QVERIFY(stoppedAt > 0);
        QVERIFY(stoppedAt < 1000000000);
        QCOMPARE(child<QPushButton>(window, "toss")->text(), QStringLiteral("Toss (Space)"));
        QCOMPARE(child<QPushButton>(window, "run")->text(), QStringLiteral("Run (R)"));
        // It is stopped, not paused: nothing more comes.
        QTest::qWait(100);
        QCOMPARE(window->lastView().run.n(), stoppedAt);
    }

    void nStartsAFreshRun()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nBatch=100\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_N);
        QCOMPARE(window->lastView().run.n(), quint64(0));
        QVERIFY(window->state().seed != std::optional<quint64>(5));
        QCOMPARE(window->lastView().run.seed(), *window->state().seed);
        QCOMPARE(child<QLineEdit>(window, "seed")->text(), QString::number(*window->state().seed));
    }

    void plusAndMinusSetTheProbability()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nProbability=0.98\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Plus);
        press(window, Qt::Key_Plus); // already at the top
        QCOMPARE(window->state().percentFace, 99);
        pressAndWait(window, Qt::Key_Minus);
        QCOMPARE(window->state().percentFace, 98);
        QCOMPARE(window->lastView().run.percentFace(), 98);
        QCOMPARE(child<QDoubleSpinBox>(window, "probability")->value(), 0.98);
    }

    void focusStartsOnTheTossControl()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window, "toss"));
    }

    void enteringASeedRestartsTheRunWithIt()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nBatch=10\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        auto *seed = child<QLineEdit>(window, "seed");
        seed->setFocus();
        seed->selectAll();
        // Digits and a space go into the field, not to the window's keys.
        QTest::keyClicks(seed, QStringLiteral("42 1"));
        QCOMPARE(window->state().batchSize, quint64(10));
        QCOMPARE(seed->text(), QStringLiteral("421"));
        QCOMPARE(window->lastView().run.n(), quint64(10));

        pressAndWait(window, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window, "toss"));
        QCOMPARE(window->state().seed, std::optional<quint64>(421));
        QCOMPARE(window->lastView().run.seed(), quint64(421));
        QCOMPARE(window->lastView().run.n(), quint64(0));
        pressAndWait(window, Qt::Key_Space);
        LabRun expected(421, 50);
        expected.toss(10);
        QCOMPARE(window->lastView().run.now(), expected.now());
    }

    void escapeLeavesTheSeedFieldAsItWas()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nBatch=10\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        auto *seed = child<QLineEdit>(window, "seed");
        seed->setFocus();
        QTest::keyClicks(seed, QStringLiteral("99"));
        press(window, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window, "toss"));
        QCOMPARE(seed->text(), QStringLiteral("5"));
        QVERIFY(window->isVisible()); // Escape in the field does not close the window
        QCOMPARE(window->state().seed, std::optional<quint64>(5));
        QCOMPARE(window->lastView().run.n(), quint64(10));
    }

    void f11ThenEscapeTwice()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        QPointer<LabWindow> guard(window);
        press(window, Qt::Key_F11);
        QVERIFY(window->isProjector());
        QVERIFY(window->windowState() & Qt::WindowFullScreen);
        QVERIFY(child<QPushButton>(window, "projector")->isChecked());
        press(window, Qt::Key_Escape);
        QVERIFY(!window->isProjector());
        QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
        QVERIFY(window->isVisible());
        press(window, Qt::Key_Escape);
        QTRY_VERIFY(!guard); // closed, and deleted with it
    }

    void projectorIsLargeAndContrasted()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nBatch=10000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        for (bool projector : {false, true}) {
            window->setProjector(projector);
            for (QChartView *view : window->charts()->views())
                QCOMPARE(bool(view->renderHints() & QPainter::Antialiasing), !projector);
            if (!projector)
                continue;
            QVERIFY(window->font().pointSizeF() >= 20);
            for (QWidget *control : window->findChildren<QWidget *>())
                QVERIFY2(control->font().pointSizeF() >= 20, qPrintable(control->objectName()));
            const QPalette palette = window->palette();
            QVERIFY(contrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)) >= 7);
            QVERIFY(contrastRatio(palette.color(QPalette::ButtonText), palette.color(QPalette::Button)) >= 7);
            for (QChart *chart : window->charts()->charts()) {
                const QColor paper = chart->backgroundBrush().color();
                QCOMPARE(chart->backgroundBrush().style(), Qt::SolidPattern);
                QVERIFY(contrastRatio(chart->legend()->labelColor(), paper) >= 7);
                QVERIFY(chart->legend()->font().pointSizeF() >= 20);
                for (QAbstractAxis *axis : chart->axes()) {
                    QVERIFY(contrastRatio(axis->labelsBrush().color(), paper) >= 7);
                    QVERIFY(contrastRatio(axis->titleBrush().color(), paper) >= 7);
                    QVERIFY(axis->labelsFont().pointSizeF() >= 20);
                }
                for (QAbstractSeries *series : chart->series()) {
                    if (auto *lineSeries = qobject_cast<QLineSeries *>(series))
                        QVERIFY2(lineSeries->pen().widthF() >= 3, qPrintable(series->objectName()));
                }
            }
        }
    }

    // Series are told apart by colour as well as by dash.
    void seriesDifferInColour()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        for (bool projector : {false, true}) {
            window->setProjector(projector);
            for (QChart *chart : window->charts()->charts()) {
                QList<QRgb> colours;
                for (QAbstractSeries *series : chart->series()) {
                    const QColor colour = qobject_cast<QAreaSeries *>(series)
                        ? qobject_cast<QAreaSeries *>(series)->brush().color()
                        : qobject_cast<QLineSeries *>(series)->pen().color();
                    QVERIFY2(!colours.contains(colour.rgb()), qPrintable(series->objectName()));
                    colours.append(colour.rgb());
                }
            }
        }
    }

    void chartsFollowTheRun()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=11\nBatch=1000000\n");
        LabWindow *window = lab.open();
        QCOMPARE(series(window, "share")->count(), 0);
        pressAndWait(window, Qt::Key_Space);

        // Six decades, about fifty points each (half the engine's hundred),
        // all from n = 1, and every toss of the first ten.
        QLineSeries *share = series(window, "share");
        QVERIFY(share->count() > 200);
        QVERIFY(share->count() <= 6 * 51 + 2);
        // x is log10 n, labelled at every power of ten.
        QCOMPARE(share->at(0).x(), 0.0);
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(share->at(n - 1).x(), std::log10(n));
        QCOMPARE(share->points().constLast().x(), 6.0);
        for (QChart *chart : window->charts()->charts()) {
            auto *x = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
            QCOMPARE(x->min(), 0.0);
            QCOMPARE(x->max(), 6.0);
            QCOMPARE(x->categoriesLabels(), QStringList({QStringLiteral("1"), QStringLiteral("10"),
                                                         QStringLiteral("100"), QStringLiteral("1,000"),
                                                         QStringLiteral("10,000"), QStringLiteral("10\u2075"),
                                                         QStringLiteral("10\u2076")}));
            QCOMPARE(x->endValue(QStringLiteral("10\u2076")), 6.0);
        }
        // The funnel stays between 0 and 100 %.
        for (const char *name : {"funnel"}) {
            auto *area = series<QAreaSeries>(window, name);
            for (const QPointF &point : area->upperSeries()->points())
                QVERIFY(point.y() <= 100);
            for (const QPointF &point : area->lowerSeries()->points())
                QVERIFY(point.y() >= 0);
        }
        // The difference and the runs fit their axes.
        auto *differenceAxis = qobject_cast<QValueAxis *>(window->charts()->charts().at(1)->axes(Qt::Vertical).value(0));
        for (const QPointF &point : series(window, "difference")->points())
            QVERIFY(std::abs(point.y()) <= differenceAxis->max());
        auto *runsAxis = qobject_cast<QValueAxis *>(window->charts()->charts().at(2)->axes(Qt::Vertical).value(0));
        QVERIFY(series(window, "longestRun")->points().constLast().y() <= runsAxis->max());
        QCOMPARE(runsAxis->max(), roundStepAbove(runsAxis->max()));

        // One toss past a million opens the next decade.
        press(window, Qt::Key_1);
        pressAndWait(window, Qt::Key_Space);
        auto *x = qobject_cast<QCategoryAxis *>(window->charts()->charts().at(0)->axes(Qt::Horizontal).value(0));
        QCOMPARE(x->max(), 7.0);
    }

    void plotAreasAreAligned()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=11\nBatch=10000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        for (bool projector : {false, true}) {
            window->setProjector(projector);
            const QList<QChart *> charts = window->charts()->charts();
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(charts.at(0)->plotArea().left() - charts.at(1)->plotArea().left()) <= 1
                                         && std::abs(charts.at(0)->plotArea().left() - charts.at(2)->plotArea().left()) <= 1,
                                     2000);
            for (QChart *chart : charts) {
                QVERIFY(std::abs(chart->plotArea().right() - charts.at(0)->plotArea().right()) <= 1);
                QVERIFY(chart->plotArea().width() > 100);
            }
        }
    }

    void exportsTheCheckpointsAsCsv()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=9\nBatch=10000\n");
        LabWindow *window = lab.open();
        const QString path = lab.game.configHome.filePath(QStringLiteral("run.csv"));
        lab.saveAnswers = {path};
        press(window, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(lab.saveRequests.isEmpty()); // nothing tossed, nothing to export

        pressAndWait(window, Qt::Key_Space);
        press(window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(lab.saveRequests.size(), 1);
        QVERIFY2(lab.saveRequests.first().second.endsWith(QStringLiteral("virolo-seed-9-p-0.5.csv")),
                 qPrintable(lab.saveRequests.first().second));
        LabRun expected(9, 50);
        expected.toss(10000);
        QCOMPARE(readBytes(path), labCsvText(expected));
        QVERIFY(lab.dialogs.messages.isEmpty());
    }

    void exportsTheChartsAsPngAtTwiceTheResolution()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=9\nBatch=10000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        const QString path = lab.game.configHome.filePath(QStringLiteral("charts.png"));
        lab.saveAnswers = {path};
        press(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(lab.saveRequests.size(), 1);
        QImageReader picture(path);
        QCOMPARE(picture.format(), QByteArray("png"));
        const qreal ratio = 2 * window->devicePixelRatioF();
        QCOMPARE(picture.size(), (QSizeF(window->charts()->size()) * ratio).toSize());
    }

    void anExportThatFailsIsReported_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("CSV") << int(Qt::ControlModifier);
        QTest::newRow("PNG") << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void anExportThatFailsIsReported()
    {
        QFETCH(int, modifiers);
        LabFixture lab;
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        const QString path = lab.game.configHome.filePath(QStringLiteral("no such folder/out"));
        lab.saveAnswers = {path};
        press(window, Qt::Key_E, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(lab.dialogs.messages.size(), 1);
        QCOMPARE(lab.dialogs.messages.first().title, QStringLiteral("Law of large numbers"));
        QVERIFY(lab.dialogs.messages.first().text.contains(path));
        QVERIFY(!QFileInfo::exists(path));

        // A cancelled dialog writes and says nothing.
        press(window, Qt::Key_E, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(lab.dialogs.messages.size(), 1);
    }

    void theStateComesBackOnTheNextOpening()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=12345678901234567890\n");
        LabWindow *window = lab.open();
        press(window, Qt::Key_3);
        pressAndWait(window, Qt::Key_Minus);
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

        window = lab.open();
        QCOMPARE(window->state().seed, std::optional<quint64>(12345678901234567890ULL));
        QCOMPARE(window->state().percentFace, 49);
        QCOMPARE(window->state().batchSize, quint64(100));
        QCOMPARE(window->geometry(), where);
        QCOMPARE(window->lastView().run.seed(), 12345678901234567890ULL);
        QCOMPARE(window->lastView().run.percentFace(), 49);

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

    // Three Face drawn, then a Pile guess against the run that was right;
    // later three Pile, then a Pile guess with the run that was wrong.
    void myTossesAnalyseTheGuesses()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=5\nBatch=100\n");
        const QList<PlayedToss> tosses = {
            {1000, CoinSide::Face, CoinSide::Face, true},  {1001, CoinSide::Pile, CoinSide::Face, false},
            {1002, CoinSide::Face, CoinSide::Face, true},  {1003, CoinSide::Pile, CoinSide::Pile, true},
            {1004, CoinSide::Pile, CoinSide::Pile, true},  {1005, CoinSide::Pile, CoinSide::Pile, true},
            {1006, CoinSide::Pile, CoinSide::Face, false}, {1007, CoinSide::Pile, CoinSide::Pile, true}};
        QByteArray history = TossHistoryHeader;
        for (const PlayedToss &toss : tosses)
            history += tossHistoryLine(toss);
        writeBytes(tossHistoryPath(), history);
        const QList<PlayedToss> played = readTossHistory(tossHistoryPath());
        QCOMPARE(played, tosses);

        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        pressAndWait(window, Qt::Key_M);
        QVERIFY(window->showsOwnTosses());
        QCOMPARE(window->lastView().run.n(), quint64(played.size()));
        QVERIFY(!window->lastView().run.isSimulated());
        const HistoryAnalysis analysis = analyseHistory(played);
        QCOMPARE(analysis.all, (HitCount{6, 8}));
        QCOMPARE(analysis.againstRun, (HitCount{1, 1}));
        QCOMPARE(analysis.withRun, (HitCount{0, 1}));
        QCOMPARE(analysis.longestRightStreak, quint64(4));
        QCOMPARE(window->lastView().history->all, analysis.all);
        QCOMPARE(series(window, "rightGuesses")->count(), int(played.size()));
        QVERIFY(series(window, "rightGuesses")->isVisible());

        const QString said = child<QLabel>(window, "history")->text();
        QVERIFY(child<QLabel>(window, "history")->isVisible());
        QVERIFY2(said.contains(QStringLiteral("Right guesses: %1 of %2").arg(analysis.all.right).arg(analysis.all.guesses)),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("you bet against the run 1 time out of 2 (50.0%)")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("too few to judge: 18 more such guesses are needed")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("longest run of right guesses: %1").arg(analysis.longestRightStreak)),
                 qPrintable(said));
        QVERIFY(window->charts()->accessibleDescription().contains(said));

        // The coin's controls rest meanwhile; the simulated run waits as it was.
        QVERIFY(!child<QPushButton>(window, "toss")->isEnabled());
        press(window, Qt::Key_Space);
        press(window, Qt::Key_N);
        QCOMPARE(window->lastView().run.n(), quint64(played.size()));
        pressAndWait(window, Qt::Key_S);
        QVERIFY(!window->showsOwnTosses());
        QCOMPARE(window->lastView().run.n(), quint64(100));
        QCOMPARE(window->lastView().run.seed(), quint64(5));
        QVERIFY(!series(window, "rightGuesses")->isVisible());
        QVERIFY(child<QLabel>(window, "history")->isHidden());
    }

    void anEmptyHistoryIsSaidInWords_data()
    {
        QTest::addColumn<QByteArray>("history");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("only the header") << QByteArray(TossHistoryHeader);
        QTest::newRow("only bad lines") << QByteArray("time,guess,side,right\nyesterday,Face,Pile,0\n");
    }

    void anEmptyHistoryIsSaidInWords()
    {
        QFETCH(QByteArray, history);
        LabFixture lab;
        if (!history.isEmpty())
            writeBytes(tossHistoryPath(), history);
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_M);
        auto *empty = child<QLabel>(window, "empty");
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->text(), LangText(QString::fromLatin1(LabSection), QStringLiteral("HistoVide")));
        QVERIFY(empty->text().startsWith(QStringLiteral("Your toss history is empty")));
        QVERIFY(window->charts()->isHidden());
        QVERIFY(child<QLabel>(window, "summary")->isHidden());
        QCOMPARE(window->charts()->accessibleDescription(), empty->text());
        lab.saveAnswers = {lab.game.configHome.filePath(QStringLiteral("x.png"))};
        press(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        press(window, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(lab.saveRequests.isEmpty());
    }

    void myTossesAreReadAgainWhenTheWindowComesBack()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_M);
        QCOMPARE(window->lastView().run.n(), quint64(0));
        writeBytes(tossHistoryPath(), QByteArray(TossHistoryHeader)
                                          + tossHistoryLine({2000, CoinSide::Face, CoinSide::Pile, false}));
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!window->isActiveWindow());
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(window->lastView().run.n(), quint64(1));
        QVERIFY(window->charts()->isVisible());
    }

    void everyControlHasAName()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        int named = 0;
        for (QWidget *control : window->findChildren<QWidget *>()) {
            // The spin box's own text field is read as the spin box.
            if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window)
                || control->objectName() == u"qt_spinbox_lineedit")
                continue;
            QVERIFY2(!control->accessibleName().isEmpty(),
                     qPrintable(control->objectName() + QLatin1Char(' ') + control->metaObject()->className()));
            ++named;
        }
        QVERIFY(named >= 12);
        QVERIFY(!window->charts()->accessibleName().isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Law of large numbers"));
    }
};

QTEST_MAIN(TestLabWindow)
#include "tst_labwindow.moc"

/*
 * Drives the lab window from the keyboard and checks what it shows and saves: the summary in two
 * locales, batch choice, starting and stopping runs, seeds, projector mode, chart colours and
 * scales, aligned plot areas, and CSV and PNG export. Each test makes a LabFixture and writes a
 * state file before opening the window, so the seed and batch are known, then presses keys.
 * pressAndWait is used where the result is read at once, press where a test checks a run that is
 * still busy. Expected runs are replayed with LabRun from the same seed and p, so the checks
 * follow the engine instead of fixed figures. Save dialogs take answers queued on the fixture, and
 * messages are collected in lab.dialogs.messages.
 */
#include "labfixture.h"

#include "charts/projectorlook.h"
#include "engine/labcsv.h"
#include "engine/recentsides.h"
#include "engine/tosshistory.h"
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

// The summary's words in the active language file.
Wording summaryWords(const QLocale &locale)
{
    // Reads each key from the lab section of the active language, so the summary can be rebuilt as
    // the window builds it.
    return Wording([](const QString &key) { return LangText(QString::fromLatin1(LabSection), key); }, locale);
}

} // namespace

class TestLabWindow : public QObject
{
    Q_OBJECT

private slots:
    // Each test runs between startLabCase and endLabCase.
    void init() { startLabCase(); }
    void cleanup() { endLabCase(); }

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
        // Before any toss the summary is only the count.
        QCOMPARE(window->summary(), QStringLiteral("n = 0"));

        pressAndWait(window, Qt::Key_Space);

        // Seed 1 at 50 percent tossed a million times must give the very checkpoint the window
        // reached, since the run depends only on its seed and p.
        LabRun expected(1, 50);
        expected.toss(1000000);
        QCOMPARE(window->lastView().run.now(), expected.now());
        QVERIFY2(window->summary().startsWith(start), qPrintable(window->summary()));
        QCOMPARE(window->summary(), labSummary(expected, summaryWords(locale)));
        // A screen reader reads the charts as the ear takes the summary, each
        // what it shows.
        QCOMPARE(window->charts()->accessibleDescription(), window->spokenSummary());
        for (QChartView *chart : window->charts()->views())
            QVERIFY(chart->accessibleDescription().startsWith(language == "English" ? "1000000 tosses. "
                                                                                   : "1000000 lancers. "));
        // The summary label must be selectable so its text can be copied.
        QVERIFY(child<QLabel>(window, "summary")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(lab.dialogs.messages.isEmpty());
    }

    void digitKeysChooseTheBatch_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint64>("batch");
        const QList<quint64> sizes = {1, 10, 100, 1000, 10000, 1000000, 1000000000};
        // Digit keys 1 to 7 pick the sizes in order; Key_1 + i relies on Qt's digit key codes
        // being consecutive.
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
        // The batch box shows the size in the default locale's number format.
        QCOMPARE(child<QComboBox>(window, "batch")->currentText(), QLocale().toString(batch));
    }

    void spaceTossesTheChosenBatch()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=7\nBatch=1\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        QCOMPARE(window->lastView().run.n(), quint64(1));
        // Key 3 chooses a batch of 100. Worked: 1 toss, then 100 and 100 more, gives 201, and the
        // seed stays 7.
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
        // Each start key is paired with each stop key, so either key stops either kind of run.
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
        // A plain press leaves the billion running, so the window is still busy when checked.
        press(window, Qt::Key(start));
        QVERIFY(window->isBusy());
        // Waiting for a view that is busy and has tosses makes the stop land in the middle of a
        // run.
        QTRY_VERIFY(window->lastView().busy && window->lastView().run.n() > 0);
        press(window, Qt::Key(stop));
        LabFixture::waitIdle(window);
        const quint64 stoppedAt = window->lastView().run.n();
        QVERIFY(stoppedAt > 0);
        QVERIFY(stoppedAt < 1000000000);
        // After stopping, both buttons show their idle labels again.
        QCOMPARE(child<QPushButton>(window, "toss")->text(), QStringLiteral("Toss (Space)"));
        QCOMPARE(child<QPushButton>(window, "run")->text(), QStringLiteral("Non-stop (R)"));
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
        // N restarts at n = 0 with a new seed, which the state, the run and the seed field must
        // all agree on.
        pressAndWait(window, Qt::Key_N);
        QCOMPARE(window->lastView().run.n(), quint64(0));
        QVERIFY(window->state().seed != std::optional<quint64>(5));
        QCOMPARE(window->lastView().run.seed(), *window->state().seed);
        QCOMPARE(child<QLineEdit>(window, "seed")->text(), QString::number(*window->state().seed));
    }

    void focusStartsOnTheTossControl()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        // The window opens with focus on the toss button, where Space and the digit keys act.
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

        // Return commits the seed, restarts the run at n = 0 and hands focus back to the toss
        // button.
        pressAndWait(window, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(window, "toss"));
        QCOMPARE(window->state().seed, std::optional<quint64>(421));
        QCOMPARE(window->lastView().run.seed(), quint64(421));
        QCOMPARE(window->lastView().run.n(), quint64(0));
        pressAndWait(window, Qt::Key_Space);
        // The next toss must match a fresh replay from seed 421.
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
        // Escape in the field puts back the committed seed, returns focus, keeps the run, and
        // leaves the window open.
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
        // QPointer becomes null once the window is deleted, which the final wait relies on.
        QPointer<LabWindow> guard(window);
        press(window, Qt::Key_F11);
        QVERIFY(window->isProjector());
        QVERIFY(window->windowState() & Qt::WindowFullScreen);
        QVERIFY(child<QPushButton>(window, "projector")->isChecked());
        // The first Escape only leaves the projector and full screen; the second closes the
        // window.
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
            // A thirtieth of the screen's height, 20 points on a projector 800 lines high.
            const qreal points = projectorPointsFor(window->screen()->geometry().height());
            QVERIFY(points >= 12);
            QCOMPARE(window->font().pointSizeF(), points);
            // Every child widget, not just the window, must reach the projector font size; the
            // object name shows which one fails.
            for (QWidget *control : window->findChildren<QWidget *>())
                QVERIFY2(control->font().pointSizeF() >= points, qPrintable(control->objectName()));
            const QPalette palette = window->palette();
            QVERIFY(contrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)) >= 7);
            QVERIFY(contrastRatio(palette.color(QPalette::ButtonText), palette.color(QPalette::Button)) >= 7);
            for (QChart *chart : window->charts()->charts()) {
                const QColor paper = chart->backgroundBrush().color();
                // The background must be a solid colour so contrast can be measured against one
                // paper colour.
                QCOMPARE(chart->backgroundBrush().style(), Qt::SolidPattern);
                QVERIFY(contrastRatio(chart->legend()->labelColor(), paper) >= 7);
                QVERIFY(chart->legend()->font().pointSizeF() >= points);
                for (QAbstractAxis *axis : chart->axes()) {
                    QVERIFY(contrastRatio(axis->labelsBrush().color(), paper) >= 7);
                    QVERIFY(contrastRatio(axis->titleBrush().color(), paper) >= 7);
                    QVERIFY(axis->labelsFont().pointSizeF() >= points);
                }
                for (QAbstractSeries *series : chart->series()) {
                    if (auto *lineSeries = qobject_cast<QLineSeries *>(series))
                        QVERIFY2(lineSeries->pen().widthF() >= 3, qPrintable(series->objectName()));
                }
            }
        }
    }

    // Series are told apart by colour as well as by dash; a line's marks
    // (a small sample's) are of its own colour.
    void seriesDifferInColour()
    {
        LabFixture lab;
        LabWindow *window = lab.open();
        for (bool projector : {false, true}) {
            window->setProjector(projector);
            for (QChart *chart : window->charts()->charts()) {
                QList<QRgb> colours;
                for (QAbstractSeries *series : chart->series()) {
                    // Scatter series are skipped, since their marks share their line's colour.
                    if (series->type() == QAbstractSeries::SeriesTypeScatter)
                        continue;
                    // Area series are told apart by their brush and line series by their pen.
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
        QCOMPARE(series<QLineSeries>(window, "share")->count(), 0);
        pressAndWait(window, Qt::Key_Space);

        // Six decades, about fifty points each (half the engine's hundred),
        // all from n = 1, and every toss of the first ten.
        QLineSeries *share = series<QLineSeries>(window, "share");
        // Worked: a million tosses span six decades of about fifty points each plus the first
        // tosses, so more than 200 and at most 6 times 51 plus 2, that is 308 points.
        QVERIFY(share->count() > 200);
        QVERIFY(share->count() <= 6 * 51 + 2);
        // x is log10 n, labelled at every power of ten; the first toss stands
        // a little clear of the axis.
        QCOMPARE(share->at(0).x(), 0.0);
        // The first ten points are n = 1 to 10 exactly, at x = log10 n, so the first toss sits at
        // x = 0.
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(share->at(n - 1).x(), std::log10(n));
        QCOMPARE(share->points().constLast().x(), 6.0);
        for (QChart *chart : window->charts()->charts()) {
            auto *x = qobject_cast<QCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
            // The axis starts a little below 0, so the first toss stands clear of it, and ends at
            // decade 6.
            QVERIFY(x->min() < 0 && x->min() > -0.5);
            QCOMPARE(x->max(), 6.0);
            // Up to ten thousand the labels are written out with separators; from 10⁵ they are
            // shown as powers of ten.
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
        for (const QPointF &point : series<QLineSeries>(window, "difference")->points())
            QVERIFY(std::abs(point.y()) <= differenceAxis->max());
        auto *runsAxis = qobject_cast<QValueAxis *>(window->charts()->charts().at(2)->axes(Qt::Vertical).value(0));
        QVERIFY(series<QLineSeries>(window, "longestRun")->points().constLast().y() <= runsAxis->max());
        // The runs axis maximum must already be a round step, so rounding it up leaves it
        // unchanged.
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
            // A retry with a 2000 ms limit allows the layout to settle after each projector
            // switch; the three plot areas must line up within one pixel on the left and right,
            // and each must keep a usable width.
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
        // Ctrl+E with nothing tossed must not even ask for a file.
        press(window, Qt::Key_E, Qt::ControlModifier);
        QVERIFY(lab.saveRequests.isEmpty()); // nothing tossed, nothing to export

        pressAndWait(window, Qt::Key_Space);
        // The simple CSV form is chosen by its filter text; the proposed name carries the seed and
        // p as a fraction.
        lab.filterAnswers = {labText("FiltreCsvSimple")};
        press(window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(lab.saveRequests.size(), 1);
        QVERIFY2(lab.saveRequests.first().second.endsWith(QStringLiteral("virolo-seed-9-p-0.5.csv")),
                 qPrintable(lab.saveRequests.first().second));
        LabRun expected(9, 50);
        expected.toss(10000);
        // The file must hold exactly the CSV text of a replay from the same seed and toss count.
        QCOMPARE(readBytes(path), labCsvText(expected));
        QVERIFY(lab.dialogs.messages.isEmpty());

        // The same in the form for spreadsheets in the system's language.
        lab.saveAnswers = {path};
        lab.filterAnswers = {labText("FiltreCsvTableur")};
        press(window, Qt::Key_E, Qt::ControlModifier);
        // The spreadsheet form follows the system locale's style rather than the program's
        // language.
        QCOMPARE(readBytes(path), labCsvText(expected, csvStyle(CsvForm::Spreadsheet, QLocale::system())));
    }

    void exportsTheChartsAsPngAtTwiceTheResolution()
    {
        LabFixture lab;
        lab.writeState("[Virolo v2 - Lab]\nSeed=9\nBatch=10000\n");
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        const QString path = lab.game.configHome.filePath(QStringLiteral("charts.png"));
        lab.saveAnswers = {path};
        // Ctrl+Shift+E exports the charts as a picture.
        press(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(lab.saveRequests.size(), 1);
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage picture = reader.read();
        // The charts, and a line under them that says what they show.
        const qreal ratio = 2 * window->devicePixelRatioF();
        const QSize charts = (QSizeF(window->charts()->size()) * ratio).toSize();
        QCOMPARE(picture.width(), charts.width());
        QVERIFY(picture.height() > charts.height());
        int ink = 0;
        // Below the charts, more than 100 pixels darker than mid-grey show that the caption line
        // was drawn.
        for (int y = charts.height(); y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                ink += qGray(picture.pixel(x, y)) < 128;
        }
        QVERIFY(ink > 100);
    }

    void anExportThatFailsIsReported_data()
    {
        QTest::addColumn<int>("modifiers");
        // Both exports share the same failure handling, so one test covers both by their
        // modifiers.
        QTest::newRow("CSV") << int(Qt::ControlModifier);
        QTest::newRow("PNG") << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void anExportThatFailsIsReported()
    {
        QFETCH(int, modifiers);
        LabFixture lab;
        LabWindow *window = lab.open();
        pressAndWait(window, Qt::Key_Space);
        // A path inside a folder that does not exist makes the write fail.
        const QString path = lab.game.configHome.filePath(QStringLiteral("no such folder/out"));
        lab.saveAnswers = {path};
        press(window, Qt::Key_E, Qt::KeyboardModifiers(modifiers));
        // One message, titled with the window's title and naming the path, and no file left
        // behind.
        QCOMPARE(lab.dialogs.messages.size(), 1);
        QCOMPARE(lab.dialogs.messages.first().title, QStringLiteral("Law of large numbers"));
        QVERIFY(lab.dialogs.messages.first().text.contains(path));
        QVERIFY(!QFileInfo::exists(path));

        // A cancelled dialog writes and says nothing.
        press(window, Qt::Key_E, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(lab.dialogs.messages.size(), 1);
    }

};

// A full application is needed here, since the tests open windows and send keys to them.
QTEST_MAIN(TestLabWindow)
#include "tst_labwindow.moc"
